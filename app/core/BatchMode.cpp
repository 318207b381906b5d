/*
 * Runs the update steps without a window. ParseArguments turns the command line into
 * TBatchOptions. RunBatch then loads the directory's settings and builds a TUpdateWorkflow whose
 * log and message callbacks print to the output stream. RunStep dispatches each character of the
 * steps string in order, and the first failing step stops the run, so no later step starts after a
 * failed one.
 */
#include "BatchMode.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "UpdateWorkflow.h"

namespace {
const char *const Usage =
    "usage: velmora-update --batch [--dir DIR] [--server TEXT] [--database Velmora.fdb|Velmora3.fdb]\n"
    "                      [--embedded] [--steps 1234]\n";

// Defaults for any option not given; Directory is the process's current directory at the time of
// parsing.
struct TBatchOptions {
    std::string Directory = std::filesystem::current_path().string();
    std::string Server = "127.0.0.1";
    std::string Database = "Velmora.fdb";
    bool Embedded = false;
    std::string Steps = "1234";
};

std::optional<TBatchOptions> ParseArguments(int argc, char **argv, std::string &aError) {
    TBatchOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the current one by advancing i, so the loop skips it; at the
        // end of the list it sets the error instead.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                aError = a + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--batch")
            continue;
        if (a == "--embedded") {
            o.Embedded = true;
            continue;
        }
        std::optional<std::string> v;
        // Only the four value options get past this test; "--batch" and "--embedded" were handled
        // above and anything else is rejected.
        if (a != "--dir" && a != "--server" && a != "--database" && a != "--steps") {
            aError = "unknown argument " + a;
            return std::nullopt;
        }
        if (!(v = value()))
            return std::nullopt;
        // The folder is made absolute and lexically normalized, so relative paths and ".." parts
        // resolve against the current directory.
        if (a == "--dir")
            o.Directory = std::filesystem::absolute(*v).lexically_normal().string();
        else if (a == "--server")
            o.Server = *v;
        else if (a == "--database") {
            if (*v != "Velmora.fdb" && *v != "Velmora3.fdb") {
                aError = "--database must be Velmora.fdb or Velmora3.fdb";
                return std::nullopt;
            }
            o.Database = *v;
        } else {
            // Any non-empty mix of the digits 1 to 5 is accepted, in any order and with repeats:
            // "24" runs compare and then check.
            if (v->empty() || v->find_first_not_of("12345") != std::string::npos) {
                aError = "--steps takes step numbers 1 to 5";
                return std::nullopt;
            }
            o.Steps = *v;
        }
    }
    // Tested after all arguments are read, so it also covers the default current directory.
    if (!std::filesystem::is_directory(o.Directory)) {
        aError = "no such folder: " + o.Directory;
        return std::nullopt;
    }
    // Trailing slashes are dropped to meet the no-trailing-"/" rule of the database names, but a
    // lone "/" stays: "/srv/v/" becomes "/srv/v".
    while (!o.Directory.empty() && o.Directory.size() > 1 && o.Directory.back() == '/')
        o.Directory.pop_back();
    return o;
}

bool RunStep(TUpdateWorkflow &w, char aStep) {
    switch (aStep) {
    case '1':
        return w.Step1Load();
    case '2':
        return w.Step2Compare();
    case '3':
        // Step 3 counts as failed when the script run throws or when it counted any statement
        // error.
        return w.Step3Execute() && w.LastExecuteErrors() == 0;
    case '4':
        return w.Step4Check() == crCheckFinished;
    // Only '5' reaches here, as the parser admits no other digit; step 5 swallows its failures and
    // always counts as success.
    default:
        w.Step5Lists();
        return true;
    }
}
} // namespace

int RunBatch(int argc, char **argv, std::ostream &aOut, std::ostream &aErr) {
    std::string error;
    std::optional<TBatchOptions> o = ParseArguments(argc, argv, error);
    if (!o) {
        aErr << "velmora-update: " << error << "\n" << Usage;
        return 2;
    }
    TUpdateSettings settings = LoadUpdateSettings(o->Directory);
    // The option can only turn the embedded engine on; a settings file that enables it cannot be
    // overridden from here.
    if (o->Embedded)
        settings.Embedded = true;
    // Messages the engine library shows through its hook go to the same output as the log lines.
    dbcSetShowMessageHook([&aOut](const std::string &text) { aOut << text << std::endl; });

    TUpdateWorkflow w(o->Directory, settings);
    w.ServerText = o->Server;
    // Sets the edition's source, target and program names before any step connects.
    w.SelectDatabase(o->Database);
    w.OnLogLine = [&aOut](const std::string &line) { aOut << line << std::endl; };
    // The message box joins its two lines with a carriage return; a terminal needs a line feed.
    w.OnShowMessage = [&aOut](const std::string &text) { aOut << ReplaceAll(text, "\r", "\n") << std::endl; };

    bool ok = true;
    // Steps run in the given order; the first false stops the loop and gives exit status 1.
    for (char step : o->Steps)
        if (!RunStep(w, step)) {
            ok = false;
            break;
        }
    return ok ? 0 : 1;
}
