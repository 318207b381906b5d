/*
 * Builds the window around one TUpdateWorkflow. The server field and database selector feed its
 * fields, the step buttons call its steps, and its callbacks write log lines to the left pane,
 * progress to the gauge and messages to a dialog. RunStep blocks the step buttons while a step
 * runs, and each click handler then updates fStepEnabled so that steps 1 to 4 unlock one after
 * another. Step 5 and Exit sit outside that scheme.
 */
#include "MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
const char *const HelpLines[] = {
    "Актуализация ВЕЛМОРА",
    "",
    "1.Актуализацията се прави на СЪРВЪРА при затворена от всички работни места програма.",
    "2. Преди актуализацията ЗАДЪЛЖИТЕЛНО направете АРХИВ на цялата папка.",
    "3. Изпълнете последователно стъпки 1-4",
    "",
};

QString Q(const std::string &s) { return QString::fromStdString(s); }
} // namespace

std::string ProgramVersionString() {
    // The project version, padded to four numbers as a file-version block has.
    std::string v = VELMORA_VERSION;
    int dots = 0;
    for (char c : v)
        dots += c == '.';
    for (; dots < 3; ++dots)
        v += ".0";
    return v;
}

TMainF::TMainF(const std::string &aDirectory, const TUpdateSettings &aSettings, QWidget *parent)
    : QWidget(parent), fWorkflow(std::make_unique<TUpdateWorkflow>(aDirectory, aSettings)) {
    setObjectName("MainF");
    setWindowTitle("ВЕЛМОРА Актуализация");
    resize(784, 540);

    // The initial text matches the workflow's default ServerText; the textChanged connection below
    // fires only on later edits.
    eServer = new QLineEdit("127.0.0.1");
    cbDatabase = new QComboBox;
    // The item texts are the names that SelectDatabase and the edition rules expect.
    cbDatabase->addItems({"Velmora.fdb", "Velmora3.fdb"});
    eDirectory = new QLineEdit;
    eDirectory->setEnabled(false);
    auto *topRow = new QHBoxLayout;
    topRow->addWidget(eServer);
    topRow->addWidget(cbDatabase);
    topRow->addWidget(eDirectory, 1);

    ConnectBtn = new QPushButton("1. Зареди");
    CompareBtn = new QPushButton("2. Сравни");
    UpdateBtn = new QPushButton("3. Изпълни");
    CheckBtn = new QPushButton("4. Провери");
    btnCheck = new QPushButton("5. Списъци");
    ExitBtn = new QPushButton("Изход");
    lVersion = new QLabel;
    lVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *buttonRow = new QHBoxLayout;
    for (QPushButton *b : {ConnectBtn, CompareBtn, UpdateBtn, CheckBtn, btnCheck})
        buttonRow->addWidget(b);
    buttonRow->addStretch(1);
    buttonRow->addWidget(lVersion);
    buttonRow->addWidget(ExitBtn);

    Gauge1 = new QProgressBar;
    Gauge1->setTextVisible(false);
    Gauge1->setMaximumHeight(8);

    MemoHelp = new QPlainTextEdit;
    MemoHelp->setReadOnly(true);
    for (const char *line : HelpLines)
        MemoHelp->appendPlainText(line);
    MemoHelp->setMaximumHeight(110);

    MemoExtr = new QTextEdit;
    MemoExtr->setReadOnly(true);
    MemoExtr->setLineWrapMode(QTextEdit::NoWrap);
    MemoExtr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoResult = new QPlainTextEdit;
    MemoResult->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->addWidget(MemoExtr);
    Splitter1->addWidget(MemoResult);

    aStatusBar = new QStatusBar;

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topRow);
    layout->addLayout(buttonRow);
    layout->addWidget(Gauge1);
    layout->addWidget(MemoHelp);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(aStatusBar);

    connect(ConnectBtn, &QPushButton::clicked, this, &TMainF::ConnectBtnClick);
    connect(CompareBtn, &QPushButton::clicked, this, &TMainF::CompareBtnClick);
    connect(UpdateBtn, &QPushButton::clicked, this, &TMainF::UpdateBtnClick);
    connect(CheckBtn, &QPushButton::clicked, this, &TMainF::CheckBtnClick);
    connect(btnCheck, &QPushButton::clicked, this, &TMainF::btnCheckClick);
    connect(ExitBtn, &QPushButton::clicked, this, &TMainF::ExitBtnClick);
    connect(cbDatabase, &QComboBox::currentIndexChanged, this, &TMainF::cbDatabaseChange);
    // Keeps ServerText in step with every edit, so the next connect uses the field's current text.
    connect(eServer, &QLineEdit::textChanged, this, [this](const QString &t) {
        fWorkflow->ServerText = t.toStdString();
    });

    TUpdateWorkflow &w = *fWorkflow;
    w.OnLogLine = [this](const std::string &line) { LogNextLine(line); };
    w.OnClearLog = [this] { MemoExtr->clear(); };
    w.OnProgress = [this](int v, int m) { ProgressUpdate(v, m); };
    // The message text is shown as it comes, carriage return included.
    w.OnShowMessage = [this](const std::string &text) { QMessageBox::information(this, windowTitle(), Q(text)); };
    FormCreate();
}

TMainF::~TMainF() = default;

void TMainF::FormCreate() {
    MemoExtr->clear();
    MemoResult->clear();
    // Signals are blocked so that setting the first item does not call cbDatabaseChange; the
    // workflow's defaults already name Velmora.fdb.
    cbDatabase->blockSignals(true);
    cbDatabase->setCurrentIndex(0);
    cbDatabase->blockSignals(false);
    fWorkflow->HasSelection = true;
    eDirectory->setText(Q(fWorkflow->Directory()));
    lVersion->setText("ВЕЛМОРА Актуализация. Версия: " + Q(ProgramVersionString()));
    ApplyButtonStates();
}

void TMainF::FormResize() {
    // Splits the panes roughly in half: at width 784 the log pane gets 387 pixels and the script
    // pane 397.
    int logWidth = (width() - 10) / 2;
    Splitter1->setSizes({logWidth, width() - logWidth});
}

void TMainF::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TMainF::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    FormResize();
}

void TMainF::LogNextLine(const std::string &aLine) {
    MemoExtr->append(Q(aLine));
    // Scrolls to the newest line after each append.
    MemoExtr->verticalScrollBar()->setValue(MemoExtr->verticalScrollBar()->maximum());
}

void TMainF::ProgressUpdate(int Value, int MaxValue) {
    // The maximum is set first, so the new value is not clamped to the old range.
    Gauge1->setMaximum(MaxValue);
    Gauge1->setValue(Value);
}

void TMainF::ApplyButtonStates() {
    // Only steps 1 to 4 are governed here; the step 5 and Exit buttons are never disabled.
    bool idle = !fStepRunning;
    ConnectBtn->setEnabled(idle && fStepEnabled[0]);
    CompareBtn->setEnabled(idle && fStepEnabled[1]);
    UpdateBtn->setEnabled(idle && fStepEnabled[2]);
    CheckBtn->setEnabled(idle && fStepEnabled[3]);
}

void TMainF::SetSelectorsEnabled(bool aEnabled) {
    eServer->setEnabled(aEnabled);
    cbDatabase->setEnabled(aEnabled);
}

template <typename F> void TMainF::RunStep(F aStep) {
    // A click that arrives while aStep is still running is ignored, so two steps never overlap.
    if (fStepRunning)
        return;
    fStepRunning = true;
    ApplyButtonStates();
    aStep();
    fStepRunning = false;
    ApplyButtonStates();
}

void TMainF::ConnectBtnClick() {
    RunStep([this] {
        // Server and database are locked during the connect and stay locked on success, so the
        // names used for the backups and later steps cannot change.
        SetSelectorsEnabled(false);
        if (fWorkflow->Step1Load()) {
            fStepEnabled[1] = true;
            fStepEnabled[0] = false;
        } else
            SetSelectorsEnabled(true);
    });
}

void TMainF::CompareBtnClick() {
    RunStep([this] {
        // The script pane is cleared before the compare; step 3 unlocks only when the compare
        // succeeds.
        MemoResult->clear();
        if (fWorkflow->Step2Compare()) {
            fStepEnabled[1] = false;
            fStepEnabled[2] = true;
        }
    });
}

void TMainF::UpdateBtnClick() {
    RunStep([this] {
        if (fWorkflow->Step3Execute()) {
            fStepEnabled[2] = false;
            fStepEnabled[3] = true;
        }
    });
}

void TMainF::CheckBtnClick() {
    RunStep([this] {
        // Step 4 stays enabled after it runs, so the check can be repeated; step 3 is always
        // closed and the selectors are freed.
        MemoResult->clear();
        fWorkflow->Step4Check();
        // Step 2 is closed only when the check's compare worked; after a failed compare it keeps
        // its previous state.
        if (fWorkflow->LastCompareSucceeded())
            fStepEnabled[1] = false;
        fStepEnabled[2] = false;
        SetSelectorsEnabled(true);
    });
}

// Runs outside RunStep, so it neither waits for a running step nor blocks the step buttons.
void TMainF::btnCheckClick() { fWorkflow->Step5Lists(); }

void TMainF::ExitBtnClick() { close(); }

void TMainF::cbDatabaseChange() {
    // currentIndex is -1 when nothing is selected, which makes the connection rules fall back to
    // the local default server.
    fWorkflow->HasSelection = cbDatabase->currentIndex() >= 0;
    fWorkflow->SelectDatabase(cbDatabase->currentText().toStdString());
}
