// Helpers for tests that need real Firebird databases: a temporary folder
// that cleans up after itself, database creation and script runs through
// isql-fb on the embedded engine (no server), and a private server.
#pragma once

#include <string>
#include <vector>

// A fresh folder under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &Path() const { return fPath; }
    // Path of a file inside the folder.
    std::string File(const std::string &Name) const;

private:
    std::string fPath;
};

// What a program printed (standard output and error together) and its exit
// status.
struct CommandResult {
    int ExitCode = -1;
    std::string Output;
};

// Runs a program with arguments (no shell involved) and collects its output.
CommandResult RunCommand(const std::vector<std::string> &Args);

// Creates an empty dialect-3 database file through the embedded engine.
// CharSet is the default character set ("" declares none); PageSize in bytes.
// Throws std::runtime_error with isql's output when it fails.
void CreateTestDatabase(const std::string &Path, const std::string &CharSet = "UTF8", int PageSize = 8192);

// Runs a script with isql-fb against a database through the embedded engine
// as SYSDBA, the script text taken as CharSet (UTF-8 by default). Returns
// what isql printed; ExitCode (when given) receives its exit status, which is
// not 0 when a statement failed (isql stops at the first error).
std::string RunIsql(const std::string &DbPath, const std::string &Script, const std::string &CharSet = "UTF8",
                    int *ExitCode = nullptr);

// Path of a file of the source tree ("scripts/fbserver").
std::string SourcePath(const std::string &Relative);

// A private Firebird server on loopback (scripts/fbserver), started in Dir
// when created and stopped when the object goes. Started() tells whether it
// runs; Error() says why not.
class PrivateServer {
public:
    explicit PrivateServer(const std::string &Dir);
    ~PrivateServer();
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    bool Started() const { return fStarted; }
    const std::string &Error() const { return fError; }
    const std::string &Host() const { return fHost; }
    int Port() const { return fPort; }
    const std::string &User() const { return fUser; }
    const std::string &Password() const { return fPassword; }
    // "host/port:path", the name of a database file on this server.
    std::string DatabaseName(const std::string &Path) const;

private:
    std::string fDir, fError, fHost, fUser, fPassword;
    int fPort = 0;
    bool fStarted = false;
};
