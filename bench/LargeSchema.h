// A large, deterministic Firebird schema for the extraction benchmarks: two
// thousand tables of twenty columns with domains, generators, exceptions,
// keys, indexes and views, built through the embedded engine with isql-fb.
#pragma once

#include <string>
#include <vector>

// How many objects of each kind the schema holds.
struct LargeSchemaCounts {
    int Domains = 100;
    int Generators = 200;
    int Exceptions = 100;
    int Tables = 2000;
    int ColumnsPerTable = 20;
    int Indexes = 1000;    // one on every second table
    int Views = 200;       // one on every tenth table
    int ForeignKeys = 500; // every fourth table refers to the one before it
    int Uniques = 100;     // every twentieth table
    int Checks = 200;      // every tenth table

    int Columns() const { return Tables * ColumnsPerTable; }
    // The same shape with aTables tables: every other count in proportion
    // (at least one of each), the columns per table unchanged.
    LargeSchemaCounts Scaled(int aTables) const;
};

// The DDL script that builds the schema into an empty WIN1251 database: one
// statement per line group, a COMMIT after every aCommitEvery statements and
// after every kind, so objects a statement refers to are always committed.
std::string LargeSchemaScript(const LargeSchemaCounts &aCounts = LargeSchemaCounts(), int aCommitEvery = 300);

// Creates the database file aPath (which must not exist) through the
// embedded engine and builds the schema into it. Raises std::runtime_error
// with the tool's output when a step fails.
void CreateLargeSchemaDatabase(const std::string &aPath,
                               const LargeSchemaCounts &aCounts = LargeSchemaCounts());

// What a program printed (standard output and error together), its exit
// status and the seconds it ran.
struct ProgramRun {
    int ExitCode = -1;
    std::string Output;
    double Seconds = 0;
};

// Runs a program (no shell involved). With aKeepOutput false the output is
// counted in OutputBytes but not kept.
ProgramRun RunProgram(const std::vector<std::string> &aArgs, bool aKeepOutput = true,
                      long long *aOutputBytes = nullptr);
