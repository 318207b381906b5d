/*
 * Test helpers built on POSIX calls: temporary folders, running a program with fork and exec while
 * capturing what it prints, and feeding scripts to isql-fb through a file in a temporary folder of
 * their own. The private server is started and stopped through scripts/fbserver. Its NAME=value
 * output lines supply the user, password, host and port that DatabaseName and the tests use.
 */
#include "TestDb.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "dbcTypes.h"

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "velmora-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so afterwards pattern holds the
    // path of the folder it created.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot create a temporary folder: " + std::string(std::strerror(errno)));
    fPath = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor; the
    // failure is ignored.
    fs::remove_all(fPath, ec);
}

std::string TempDir::File(const std::string &Name) const {
    return (fs::path(fPath) / Name).string();
}

CommandResult RunCommand(const std::vector<std::string> &Args) {
    CommandResult result;
    int pipeFds[2];
    // With no arguments, or when pipe fails, the result keeps ExitCode -1 and empty output.
    if (Args.empty() || pipe(pipeFds) != 0)
        return result;
    pid_t pid = fork();
    if (pid == 0) {
        // In the child, standard output and standard error both go into the pipe, so Output holds
        // them interleaved as printed; both pipe ends are then closed so only the duplicated
        // descriptors remain.
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char *> argv;
        for (const auto &a : Args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp failed; _exit leaves without running the forked copy's exit
        // handlers or flushing its stream buffers, and 127 marks the failure.
        _exit(127);
    }
    // The parent must close its write end, or read would never return 0 once the child exits.
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    // Reads until end of file; a read interrupted by a signal is retried, and any other error ends
    // the loop with what was read so far.
    while ((n = read(pipeFds[0], buffer, sizeof(buffer))) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            result.Output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    // A failed fork, or a child ended by a signal, leaves ExitCode at -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

namespace {

// isql reads its input from a file written next to nothing else: a
// temporary file of its own.
CommandResult RunIsqlScript(const std::vector<std::string> &Args, const std::string &Script) {
    TempDir scriptDir;
    const std::string scriptFile = scriptDir.File("script.sql");
    {
        std::ofstream out(scriptFile, std::ios::binary);
        out << Script;
        // A final newline is added so that isql gets a complete last line.
        if (!Script.empty() && Script.back() != '\n')
            out << '\n';
    }
    std::vector<std::string> args = Args;
    args.push_back("-i");
    args.push_back(scriptFile);
    return RunCommand(args);
}

} // namespace

void CreateTestDatabase(const std::string &Path, const std::string &CharSet, int PageSize) {
    std::string sql =
        "CREATE DATABASE " + QuoteStrLiteral(Path, dbInterBase) + " USER 'SYSDBA' PAGE_SIZE " + std::to_string(PageSize);
    if (!CharSet.empty())
        sql += " DEFAULT CHARACTER SET " + CharSet;
    sql += ";\n";
    // No database is named on the command line because the script itself creates it. Success needs
    // both exit status 0 and the file being on disk.
    CommandResult r = RunIsqlScript({"isql-fb", "-q", "-b", "-user", "SYSDBA", "-ch", "UTF8"}, sql);
    if (r.ExitCode != 0 || !fs::exists(Path))
        throw std::runtime_error("Cannot create database " + Path + ": " + r.Output);
}

std::string RunIsql(const std::string &DbPath, const std::string &Script, const std::string &CharSet,
                    int *ExitCode) {
    CommandResult r =
        RunIsqlScript({"isql-fb", "-q", "-b", "-user", "SYSDBA", "-ch", CharSet, DbPath}, Script);
    if (ExitCode)
        *ExitCode = r.ExitCode;
    return r.Output;
}

std::string SourcePath(const std::string &Relative) {
#ifdef VELMORA_SOURCE_DIR
    return (fs::path(VELMORA_SOURCE_DIR) / Relative).string();
#else
    return Relative;
#endif
}

// ----------------------------------------------------------- private server

PrivateServer::PrivateServer(const std::string &Dir) : fDir(Dir) {
    CommandResult r = RunCommand({SourcePath("scripts/fbserver"), "start", fDir});
    // The script prints NAME=value lines.
    size_t start = 0;
    while (start < r.Output.size()) {
        size_t end = r.Output.find('\n', start);
        // The last line is parsed even when no newline ends it.
        if (end == std::string::npos)
            end = r.Output.size();
        const std::string line = r.Output.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string::npos) {
            const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
            // Unknown names and lines without '=' are skipped.
            if (name == "ISC_USER")
                fUser = value;
            else if (name == "ISC_PASSWORD")
                fPassword = value;
            else if (name == "FB_HOST")
                fHost = value;
            else if (name == "FB_PORT")
                fPort = std::atoi(value.c_str());
        }
        start = end + 1;
    }
    // A zero exit status alone is not enough: the script must also have reported a port and a
    // user.
    fStarted = r.ExitCode == 0 && fPort > 0 && !fUser.empty();
    if (!fStarted)
        fError = "scripts/fbserver start failed (exit " + std::to_string(r.ExitCode) + "): " + r.Output;
}

PrivateServer::~PrivateServer() {
    // Stop is sent even when the start failed.
    RunCommand({SourcePath("scripts/fbserver"), "stop", fDir});
}

std::string PrivateServer::DatabaseName(const std::string &Path) const {
    return fHost + "/" + std::to_string(fPort) + ":" + Path;
}
