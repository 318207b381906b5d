// The window offscreen: captions, the button states after each step, and
// the log lines the steps append.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "MainWindow.h"
#include "TestDb.h"
#include "WorkFolder.h"

namespace {

// One QApplication serves every test; it is created on the first call and never deleted. argc and
// argv are static because QApplication keeps referring to them while it lives.
QApplication *App() {
    static int argc = 1;
    static char name[] = "test_gui";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return app;
}

struct Buttons {
    // Selectors stands for the server field and the database box together.
    bool Connect, Compare, Update, Check, Lists, Selectors;
};

Buttons States(TMainF &f) {
    return {f.ConnectBtn->isEnabled(), f.CompareBtn->isEnabled(), f.UpdateBtn->isEnabled(),
            f.CheckBtn->isEnabled(),   f.btnCheck->isEnabled(),   f.eServer->isEnabled() && f.cbDatabase->isEnabled()};
}

// moment names the point in the test, so a failure says which step left the wrong state.
void ExpectStates(TMainF &f, Buttons e, const char *moment) {
    Buttons s = States(f);
    EXPECT_EQ(s.Connect, e.Connect) << moment;
    EXPECT_EQ(s.Compare, e.Compare) << moment;
    EXPECT_EQ(s.Update, e.Update) << moment;
    EXPECT_EQ(s.Check, e.Check) << moment;
    EXPECT_EQ(s.Lists, e.Lists) << moment;
    EXPECT_EQ(s.Selectors, e.Selectors) << moment;
}

// A trailing newline in the memo would make the last element empty.
std::string LastLogLine(TMainF &f) {
    QStringList lines = f.MemoExtr->toPlainText().split('\n');
    return lines.isEmpty() ? "" : lines.last().toStdString();
}

TEST(MainWindow, CaptionsAndStartState) {
    App();
    TempDir dir;
    TUpdateSettings settings;
    settings.Embedded = true;
    TMainF f(dir.Path(), settings);
    EXPECT_EQ(f.windowTitle().toStdString(), "ВЕЛМОРА Актуализация");
    EXPECT_EQ(f.ConnectBtn->text().toStdString(), "1. Зареди");
    EXPECT_EQ(f.CompareBtn->text().toStdString(), "2. Сравни");
    EXPECT_EQ(f.UpdateBtn->text().toStdString(), "3. Изпълни");
    EXPECT_EQ(f.CheckBtn->text().toStdString(), "4. Провери");
    EXPECT_EQ(f.btnCheck->text().toStdString(), "5. Списъци");
    EXPECT_EQ(f.ExitBtn->text().toStdString(), "Изход");
    // The server field defaults to loopback even in embedded mode.
    EXPECT_EQ(f.eServer->text().toStdString(), "127.0.0.1");
    EXPECT_EQ(f.eDirectory->text().toStdString(), dir.Path());
    // The work folder is shown but cannot be edited.
    EXPECT_FALSE(f.eDirectory->isEnabled());
    EXPECT_EQ(f.cbDatabase->count(), 2);
    // At start, only Connect, Lists and the selectors are enabled.
    ExpectStates(f, {true, false, false, false, true, true}, "after FormCreate");

    // The second database entry switches the workflow to the numbered file pair, while the program
    // name stays the same.
    f.cbDatabase->setCurrentIndex(1);
    EXPECT_EQ(f.Workflow().sSourceDB, "Source3.fdb");
    EXPECT_EQ(f.Workflow().sTargetDB, "Velmora3.fdb");
    EXPECT_EQ(f.Workflow().sProgramName, "Velmora");
}

TEST(MainWindow, ButtonStatesFollowTheSteps) {
    App();
    TempDir dir;
    MakeWorkFolder(dir.Path());
    TUpdateSettings settings;
    settings.Embedded = true;
    TMainF f(dir.Path(), settings);

    f.ConnectBtn->click();
    // Each successful step disables its own button and enables the next one. Lists stays enabled
    // throughout, and the selectors stay locked from a successful load until step 4 is done.
    ExpectStates(f, {false, true, false, false, true, false}, "step 1 succeeded");
    EXPECT_EQ(LastLogLine(f), "< Program backup. >");
    f.CompareBtn->click();
    ExpectStates(f, {false, false, true, false, true, false}, "step 2 succeeded");
    EXPECT_EQ(LastLogLine(f), "< Compare finished. >");
    f.UpdateBtn->click();
    ExpectStates(f, {false, false, false, true, true, false}, "step 3 succeeded");
    f.CheckBtn->click();
    ExpectStates(f, {false, false, false, true, true, true}, "step 4 done");
    EXPECT_EQ(LastLogLine(f), "< Check finished. >");
}

// A load that fails in an empty folder returns the window to its start state and leaves an error
// as the last log line.
TEST(MainWindow, FailedLoadReenablesTheSelectors) {
    App();
    TempDir dir; // no databases here
    TUpdateSettings settings;
    settings.Embedded = true;
    TMainF f(dir.Path(), settings);
    f.ConnectBtn->click();
    ExpectStates(f, {true, false, false, false, true, true}, "step 1 failed");
    EXPECT_FALSE(LastLogLine(f).empty());
}

} // namespace
