// The window of the update: the server and edition selectors, the five step
// buttons, progress, the help text, the log and script panes. It shows what
// the shared step logic reports and keeps the buttons in their states.
#pragma once

#include <QWidget>

#include "UpdateWorkflow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTextEdit;

class TMainF : public QWidget {
    Q_OBJECT
public:
    TMainF(const std::string &aDirectory, const TUpdateSettings &aSettings, QWidget *parent = nullptr);
    ~TMainF() override;

    QLineEdit *eServer;
    QComboBox *cbDatabase;
    QLineEdit *eDirectory;
    QPushButton *ConnectBtn, *CompareBtn, *UpdateBtn, *CheckBtn, *btnCheck, *ExitBtn;
    QLabel *lVersion;
    QProgressBar *Gauge1;
    QPlainTextEdit *MemoHelp;
    QTextEdit *MemoExtr;
    QPlainTextEdit *MemoResult;
    QSplitter *Splitter1;
    QStatusBar *aStatusBar;

    TUpdateWorkflow &Workflow() { return *fWorkflow; }

public slots:
    void ConnectBtnClick();
    void CompareBtnClick();
    void UpdateBtnClick();
    void CheckBtnClick();
    void btnCheckClick();
    void ExitBtnClick();
    void cbDatabaseChange();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<TUpdateWorkflow> fWorkflow;
    // Keeps a second step from starting while one runs (the executor lets
    // the window process messages between statements).
    bool fStepRunning = false;
    bool fStepEnabled[4] = {true, false, false, false};

    void FormCreate();
    void FormResize();
    void LogNextLine(const std::string &aLine);
    void ProgressUpdate(int Value, int MaxValue);
    // Runs a step with every step button disabled, then restores the states.
    template <typename F> void RunStep(F aStep);
    void ApplyButtonStates();
    void SetSelectorsEnabled(bool aEnabled);
};

// The version caption's number: major.minor.release.build of the program.
std::string ProgramVersionString();
