// Velmora Update: the window, or with --batch the same steps without a
// display, printing every log line.
#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <filesystem>
#include <iostream>

#include "BatchMode.h"
#include "MainWindow.h"

namespace {
// Segoe UI 9 as the application font where it is installed, unless
// Tahoma.txt in the working directory asks to keep the toolkit's default.
void ChooseFont(const std::string &aDirectory) {
    if (std::filesystem::exists(std::filesystem::path(aDirectory) / "Tahoma.txt"))
        return;
    if (QFontDatabase::families().contains("Segoe UI"))
        QApplication::setFont(QFont("Segoe UI", 9));
}
} // namespace

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--batch")
            return RunBatch(argc, argv, std::cout, std::cerr);

    QApplication app(argc, argv);
    std::string dir = std::filesystem::current_path().string();
    TUpdateSettings settings = LoadUpdateSettings(dir);
    ChooseFont(dir);
    dbcSetShowMessageHook([](const std::string &text) {
        QMessageBox::information(nullptr, "ВЕЛМОРА Актуализация", QString::fromStdString(text));
    });
    dbcSetProcessMessagesHook([] { QCoreApplication::processEvents(); });
    TMainF window(dir, settings);
    window.showMaximized();
    return app.exec();
}
