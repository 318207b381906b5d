// Builds the large benchmark database, or prints its DDL script.
//
//   bench_make_large_schema [--tables N] PATH      creates the database file PATH
//   bench_make_large_schema [--tables N] --script  prints the script that builds the schema
//
// --tables N builds the same shape with N tables (the default is 2000) and
// every other kind in proportion, to see how a reader scales.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "LargeSchema.h"

namespace {
int Usage(const char *aProgram) {
    std::cerr << "Usage: " << aProgram << " [--tables N] PATH | [--tables N] --script\n";
    return 2;
}
} // namespace

int main(int argc, char **argv) {
    LargeSchemaCounts counts;
    int arg = 1;
    if (arg + 1 < argc && std::strcmp(argv[arg], "--tables") == 0) {
        const int tables = std::atoi(argv[arg + 1]);
        if (tables <= 0)
            return Usage(argv[0]);
        counts = counts.Scaled(tables);
        arg += 2;
    }
    if (arg + 1 != argc || std::strcmp(argv[arg], "--help") == 0)
        return Usage(argv[0]);
    if (std::strcmp(argv[arg], "--script") == 0) {
        std::cout << LargeSchemaScript(counts);
        return 0;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        CreateLargeSchemaDatabase(argv[arg], counts);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << "Created " << argv[arg] << " in " << seconds << " s: " << counts.Tables << " tables ("
                  << counts.Columns() << " columns), " << counts.Domains << " domains, " << counts.Generators
                  << " generators, " << counts.Exceptions << " exceptions, " << counts.Indexes << " indexes, "
                  << counts.Views << " views, " << counts.ForeignKeys << " foreign keys, " << counts.Uniques
                  << " unique constraints, " << counts.Checks << " checks\n";
    } catch (const std::exception &e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
