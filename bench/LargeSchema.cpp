/*
 * Generates the benchmark schema as a Firebird DDL script and builds it into a new database by
 * running isql-fb and gfix as child processes. Small builders turn an object number into one
 * statement, cycling through a few fixed shapes by that number. LargeSchemaScript emits the kinds
 * in dependency order (domains, sequences and exceptions, tables, foreign keys, indexes, views)
 * through ScriptWriter, which inserts the COMMITs. CreateLargeSchemaDatabase writes a CREATE
 * DATABASE script and then the schema script to the same .sql file beside the database, and
 * RunProgram captures each tool's combined output for the error text.
 */
#include "LargeSchema.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "dbcTypes.h"

namespace fs = std::filesystem;

namespace {

// "T_0042": object names carry a four-digit number so they sort as created.
std::string Name(const char *aPrefix, int aNumber) {
    // Example: Name("FK_T", 8) gives "FK_T_0008"; snprintf truncates to the buffer rather than
    // overflowing it.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s_%04d", aPrefix, aNumber);
    return buffer;
}

// Collects statements and commits every few hundred of them, so that no
// transaction holds the deferred work of thousands of DDL statements.
class ScriptWriter {
public:
    // fCommitEvery is the number of statements between automatic COMMITs; SET AUTODDL OFF makes
    // isql leave DDL uncommitted until those COMMITs.
    explicit ScriptWriter(int aCommitEvery) : fCommitEvery(aCommitEvery) {
        // Each kind is committed before the next one refers to it.
        fText << "SET AUTODDL OFF;\n";
    }
    void Add(const std::string &aStatement) {
        fText << aStatement << ";\n";
        // With aCommitEvery 300, the 300th, 600th and so on added statement is followed by a
        // COMMIT, and the counter starts over.
        if (++fPending >= fCommitEvery)
            Commit();
    }
    void Commit() {
        // A kind that just ended on a multiple of fCommitEvery has nothing pending, so the
        // explicit Commit calls never write two COMMITs in a row.
        if (fPending == 0)
            return;
        fText << "COMMIT;\n";
        fPending = 0;
    }
    std::string Text() {
        // Flushes the last partial batch so the script never ends with uncommitted statements.
        Commit();
        return fText.str();
    }

private:
    std::ostringstream fText;
    int fCommitEvery;
    int fPending = 0;
};

// Five domain shapes in turn; every domain has a default and a check.
std::string DomainStatement(int n) {
    static const char *const shapes[] = {
        "INTEGER DEFAULT 0 NOT NULL CHECK (VALUE >= 0)",
        "VARCHAR(60) CHARACTER SET WIN1251 DEFAULT 'няма' CHECK (VALUE <> '')",
        "NUMERIC(15,2) DEFAULT 0 CHECK (VALUE BETWEEN -1000000 AND 1000000)",
        "DATE DEFAULT CURRENT_DATE CHECK (VALUE >= DATE '2000-01-01')",
        "SMALLINT DEFAULT 0 CHECK (VALUE IN (0, 1))",
    };
    // (n - 1) % 5 cycles the shapes from the first: DM_0001 gets the INTEGER shape, DM_0006 gets
    // it again and DM_0007 gets the VARCHAR one.
    return "CREATE DOMAIN " + Name("DM", n) + " AS " + shapes[(n - 1) % 5];
}

// The fifteen columns of their own type every table has; five columns on
// domains follow them.
const char *const kOwnColumns[] = {
    "ID INTEGER NOT NULL",
    "PARENT_ID INTEGER",
    "CODE VARCHAR(20) CHARACTER SET WIN1251",
    "NAME VARCHAR(100) CHARACTER SET WIN1251 COLLATE PXW_CYRL",
    "AMOUNT NUMERIC(15,2) DEFAULT 0",
    "PRICE NUMERIC(15,2)",
    "QTY INTEGER DEFAULT 1",
    "BIG_VALUE BIGINT",
    "EXTRA_ID BIGINT DEFAULT 0",
    "DOC_DATE DATE",
    "CREATED_AT TIMESTAMP DEFAULT CURRENT_TIMESTAMP",
    "CHANGED_AT TIMESTAMP",
    "NOTE BLOB SUB_TYPE TEXT CHARACTER SET WIN1251",
    "COMMENT_TEXT VARCHAR(250) CHARACTER SET WIN1251",
    "STATE INTEGER DEFAULT 0 NOT NULL",
};
// Fifteen; column positions at or past this index take their type from a domain.
constexpr int kOwnColumnCount = static_cast<int>(sizeof kOwnColumns / sizeof kOwnColumns[0]);

std::string TableStatement(const LargeSchemaCounts &c, int t) {
    const std::string table = Name("T", t);
    std::string sql = "CREATE TABLE " + table + " (\n";
    // With ColumnsPerTable below fifteen a table gets only the first entries of kOwnColumns and no
    // domain columns.
    for (int i = 0; i < c.ColumnsPerTable; ++i) {
        if (i < kOwnColumnCount)
            sql += std::string("  ") + kOwnColumns[i];
        else {
            // Consecutive domains, so each table uses every domain shape.
            const int domain = ((t - 1) * 5 + (i - kOwnColumnCount)) % c.Domains + 1;
            // Example: in table 3, column index 17 is DV_3 on ((3 - 1) * 5 + 2) % 100 + 1 =
            // DM_0013 with the default 100 domains; table 21 wraps round so its DV_1 uses DM_0001.
            sql += "  DV_" + std::to_string(i - kOwnColumnCount + 1) + " " + Name("DM", domain);
        }
        // Every column line ends with a comma because the primary key constraint always closes the
        // list.
        sql += ",\n";
    }
    // Table 20 gets both the UNIQUE constraint and the CHECK, table 10 only the CHECK; 2000 tables
    // give 100 and 200 of them.
    if (t % 20 == 0)
        sql += "  CONSTRAINT " + Name("UQ_T", t) + " UNIQUE (CODE),\n";
    if (t % 10 == 0)
        sql += "  CONSTRAINT " + Name("CK_T", t) + " CHECK (QTY >= 0),\n";
    sql += "  CONSTRAINT " + Name("PK_T", t) + " PRIMARY KEY (ID)\n)";
    return sql;
}

std::string ForeignKeyStatement(int t) {
    // The rule cycles with t / 4: table 4 gets ON DELETE CASCADE, table 8 the SET NULL and UPDATE
    // rules, table 12 none and table 16 cascade again.
    static const char *const rules[] = {"", " ON DELETE CASCADE", " ON DELETE SET NULL ON UPDATE CASCADE"};
    return "ALTER TABLE " + Name("T", t) + " ADD CONSTRAINT " + Name("FK_T", t) +
           " FOREIGN KEY (PARENT_ID) REFERENCES " + Name("T", t - 1) + " (ID)" + rules[(t / 4) % 3];
}

// Five index shapes in turn: plain, descending, two columns, unique and
// computed.
std::string IndexStatement(int n, int t) {
    const std::string index = Name("IX_T", t), table = Name("T", t);
    // Index names carry the table number, so each one is unique as long as a table gets at most
    // one index, which the caller's odd table numbers give.
    switch ((n - 1) % 5) {
    case 0:
        return "CREATE INDEX " + index + " ON " + table + " (CODE)";
    case 1:
        return "CREATE DESC INDEX " + index + " ON " + table + " (DOC_DATE)";
    case 2:
        return "CREATE INDEX " + index + " ON " + table + " (DOC_DATE, AMOUNT)";
    case 3:
        return "CREATE UNIQUE INDEX " + index + " ON " + table + " (CODE, ID)";
    default:
        return "CREATE INDEX " + index + " ON " + table + " COMPUTED BY (UPPER(NAME))";
    }
}

// Odd views filter one table (some with a check option); even ones join a
// table to its parent and compute a column.
std::string ViewStatement(int v, int t) {
    const std::string view = Name("V", v), table = Name("T", t);
    // The check option goes only on views 1, 11, 21 and so on; the even views join table t - 1,
    // which exists for the caller's t = 10 * v.
    if (v % 2 == 1)
        return "CREATE VIEW " + view +
               " (ID, CODE, NAME, AMOUNT, DOC_DATE) AS\n  SELECT ID, CODE, NAME, AMOUNT, " +
               "DOC_DATE FROM " + table + " WHERE STATE = 0" + (v % 10 == 1 ? " WITH CHECK OPTION" : "");
    return "CREATE VIEW " + view + " (ID, CODE, PARENT_CODE, TOTAL) AS\n  SELECT C.ID, C.CODE, P.CODE, " +
           "C.AMOUNT * C.QTY FROM " + table + " C LEFT JOIN " + Name("T", t - 1) + " P ON P.ID = C.PARENT_ID";
}

// The scripts run with -b, where isql stops at the first failing statement and exits nonzero; the
// collected output carries the error text.
void Check(const ProgramRun &aRun, const std::string &aWhat) {
    if (aRun.ExitCode != 0)
        throw std::runtime_error(aWhat + " failed (exit " + std::to_string(aRun.ExitCode) + "):\n" +
                                 aRun.Output);
}

} // namespace

LargeSchemaCounts LargeSchemaCounts::Scaled(int aTables) const {
    LargeSchemaCounts c = *this;
    // Each count becomes count * aTables / Tables, computed in long long so the product cannot
    // overflow int, truncated and raised to at least 1. Example: Scaled(500) from the defaults
    // gives 25 domains, 250 indexes and 50 views; Scaled(10) gives 1 unique constraint instead of
    // 0.
    auto scale = [&](int aCount) {
        return std::max(1, static_cast<int>(static_cast<long long>(aCount) * aTables / Tables));
    };
    c.Domains = scale(Domains);
    c.Generators = scale(Generators);
    c.Exceptions = scale(Exceptions);
    c.Indexes = scale(Indexes);
    c.Views = scale(Views);
    c.ForeignKeys = scale(ForeignKeys);
    c.Uniques = scale(Uniques);
    c.Checks = scale(Checks);
    // Tables is replaced last because scale divides by the original Tables.
    c.Tables = aTables;
    return c;
}

std::string LargeSchemaScript(const LargeSchemaCounts &c, int aCommitEvery) {
    ScriptWriter script(aCommitEvery);
    for (int n = 1; n <= c.Domains; ++n)
        script.Add(DomainStatement(n));
    script.Commit();
    for (int n = 1; n <= c.Generators; ++n)
        script.Add("CREATE SEQUENCE " + Name("G", n) + " START WITH " + std::to_string(n * 10) +
                   " INCREMENT BY " + std::to_string(n % 5 + 1));
    for (int n = 1; n <= c.Exceptions; ++n)
        script.Add("CREATE EXCEPTION " + Name("E", n) + " 'Запис " + std::to_string(n) +
                   " не може да бъде променен (record " + std::to_string(n) + " cannot be changed)'");
    script.Commit();
    for (int t = 1; t <= c.Tables; ++t) {
        script.Add(TableStatement(c, t));
        // Every fiftieth table also gets a comment, 40 of them for 2000 tables.
        if (t % 50 == 0)
            script.Add("COMMENT ON TABLE " + Name("T", t) + " IS 'Таблица " + std::to_string(t) + "'");
    }
    script.Commit();
    // Tables 4, 8, 12 and so on each refer to the table before; t / 4 counts the keys so far, so
    // the loop stops at ForeignKeys keys or at the last table, whichever comes first, and the
    // default 500 keys end at T_2000.
    for (int t = 4; t <= c.Tables && t / 4 <= c.ForeignKeys; t += 4)
        script.Add(ForeignKeyStatement(t));
    script.Commit();
    // Index n goes on odd table 2n - 1 and its shape cycles with n: T_0001 gets a plain index on
    // CODE, T_0003 a descending one on DOC_DATE.
    for (int n = 1; n <= c.Indexes && 2 * n - 1 <= c.Tables; ++n)
        script.Add(IndexStatement(n, 2 * n - 1));
    script.Commit();
    // View v reads table 10v, so with 2000 tables the 200th view lands on T_2000 and any further
    // views are dropped.
    for (int v = 1; v <= c.Views && 10 * v <= c.Tables; ++v)
        script.Add(ViewStatement(v, 10 * v));
    return script.Text();
}

void CreateLargeSchemaDatabase(const std::string &aPath, const LargeSchemaCounts &aCounts) {
    // An existing file is never overwritten.
    if (fs::exists(aPath))
        throw std::runtime_error("The database file " + aPath + " exists already");
    // The script sits beside the database with the .sql extension, for example large_schema.fdb
    // uses large_schema.sql, and is written twice.
    const fs::path scriptFile = fs::path(aPath).replace_extension(".sql");
    {
        std::ofstream out(scriptFile, std::ios::binary);
        // The file name travels inside CREATE DATABASE, so isql runs this first script without a
        // database argument.
        out << "CREATE DATABASE " << QuoteStrLiteral(aPath, dbInterBase)
            << " USER 'SYSDBA' PAGE_SIZE 16384 DEFAULT CHARACTER SET WIN1251;\n";
        if (!out)
            throw std::runtime_error("Cannot write " + scriptFile.string());
    }
    // -ch UTF8 is the connection character set isql uses for the script text, while the new
    // database defaults to WIN1251.
    Check(RunProgram({"isql-fb", "-q", "-b", "-user", "SYSDBA", "-ch", "UTF8", "-i", scriptFile.string()}),
          "CREATE DATABASE");
    // Thousands of DDL statements write many pages; the file is a throwaway.
    Check(RunProgram({"gfix", "-write", "async", "-user", "SYSDBA", aPath}), "gfix -write async");
    {
        // Truncates the CREATE DATABASE script and replaces it with the schema.
        std::ofstream out(scriptFile, std::ios::binary | std::ios::trunc);
        out << LargeSchemaScript(aCounts);
        if (!out)
            throw std::runtime_error("Cannot write " + scriptFile.string());
    }
    // The database path is passed now so the script runs attached to the new file.
    Check(RunProgram(
              {"isql-fb", "-q", "-b", "-user", "SYSDBA", "-ch", "UTF8", "-i", scriptFile.string(), aPath}),
          "The schema script " + scriptFile.string());
    // Reached only after both isql runs succeed, so a failed build leaves the .sql file behind.
    fs::remove(scriptFile);
}

// An empty argument list or a failed pipe returns the default ProgramRun with ExitCode -1 and no
// output.
ProgramRun RunProgram(const std::vector<std::string> &aArgs, bool aKeepOutput, long long *aOutputBytes) {
    ProgramRun run;
    int pipeFds[2];
    if (aArgs.empty() || pipe(pipeFds) != 0)
        return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    // In the child both standard output and standard error go into the pipe's write end, so the
    // two streams arrive interleaved in one Output.
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        // The child keeps only the duplicated descriptors; execvp searches PATH for argv[0], and
        // exit status 127 reports that the exec itself failed.
        close(pipeFds[1]);
        std::vector<char *> argv;
        for (const std::string &a : aArgs)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The parent closes its write end, otherwise read would never see end of file after the child
    // exits.
    close(pipeFds[1]);
    long long bytes = 0;
    char buffer[65536];
    ssize_t n;
    // Reads until end of file or a real error; an interrupted read (EINTR) is retried instead of
    // ending the loop.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n <= 0)
            continue;
        bytes += n;
        if (aKeepOutput)
            run.Output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    // A child that ended on a signal reports -1, as does one that could not be waited for.
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Seconds spans from before fork to after the child is reaped, so it includes start-up and
    // draining the pipe.
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (aOutputBytes)
        *aOutputBytes = bytes;
    return run;
}
