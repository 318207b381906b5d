// Reading a large schema: our Firebird extractor (every table-side kind into
// a structure, as the update application reads a database) against
// `isql-fb -x` (extract metadata as a script) on the same database file, both
// through the embedded engine. The two times are printed side by side after
// the benchmarks.
//
// The database is VELMORA_BENCH_DB when set; otherwise it is built once in
// the temporary folder and kept there for later runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "IBDatabase.h"
#include "LargeSchema.h"
#include "dbcComp_Ctr.h"
#include "dbcComp_Tbl.h"
#include "dbcConnection_IBX.h"
#include "dbcDBStructure.h"
#include "dbcIBDatabaseExtract.h"

namespace fs = std::filesystem;

namespace {

// Bumped whenever the generated schema changes, so a kept database of an
// older shape is not reused.
const char *const kSchemaVersion = "1";

std::string BuildKeptDatabase() {
    const fs::path folder =
        fs::temp_directory_path() / (std::string("velmora-bench-schema-v") + kSchemaVersion);
    const fs::path database = folder / "large_schema.fdb", done = folder / "complete";
    if (fs::exists(done) && fs::exists(database))
        return database.string();
    // A folder without the mark is a build that did not finish.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::cerr << "Building the benchmark database " << database << " (well under a minute)..." << std::endl;
    const auto start = std::chrono::steady_clock::now();
    CreateLargeSchemaDatabase(database.string());
    std::ofstream(done) << "built\n";
    std::cerr << "Built in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s"
              << std::endl;
    return database.string();
}

const std::string &BenchDatabase() {
    static const std::string path = [] {
        const char *given = std::getenv("VELMORA_BENCH_DB");
        return given && *given ? std::string(given) : BuildKeptDatabase();
    }();
    return path;
}

// One database read the way the application reads it: an attachment, the
// engine's connection over it, the extractor and the structure it fills.
class ExtractRun {
public:
    TIBDatabase Database;
    TDBCConnectionIBX Connection;
    TIBDBExtract Extractor;
    TDBStructure Structure;
    std::vector<std::string> Errors;
    // Seconds per phase: each phase opens with an "Extracting ..." log line
    // and lasts until the next one or the end of the run.
    std::vector<std::pair<std::string, double>> Phases;
    std::chrono::steady_clock::time_point PhaseStart;

    explicit ExtractRun(const std::string &aPath) {
        Database.DatabaseName = aPath;
        Database.Params.Add("user_name=SYSDBA");
        Database.Params.Add("lc_ctype=UTF8");
        Connection.SetDatabase(&Database);
        Connection.IBServerOptions->SQLServerVersion = st_Firebird_30;
        Connection.OnErrorMessage = [this](TObject *, const std::string &aText) { Errors.push_back(aText); };
        Structure.Metadata()->SetDatabaseType(dbInterBase);
        Structure.Metadata()->IBServerOptions->SQLServerVersion = st_Firebird_30;
        Extractor.SetDBCConnection(&Connection);
        Extractor.SetDBStructure(&Structure);
        Extractor.OnErrorMessage = [this](TObject *, const std::string &aText) { Errors.push_back(aText); };
        Extractor.OnLogNextLine = [this](TObject *, const std::string &aLine) {
            if (aLine.rfind("Extracting ", 0) == 0)
                StartPhase(aLine.substr(11, aLine.find("...") - 11));
        };
        Extractor.OnProgressUpdate = [](TObject *, int, int) {};
    }

    bool Run() {
        Phases.clear();
        StartPhase("attach and probe");
        const bool ok = Extractor.ExtractDatabase() && Errors.empty();
        StartPhase("");
        return ok;
    }

private:
    void StartPhase(const std::string &aName) {
        const auto now = std::chrono::steady_clock::now();
        if (!Phases.empty())
            Phases.back().second = std::chrono::duration<double>(now - PhaseStart).count();
        if (!aName.empty())
            Phases.emplace_back(aName, 0.0);
        PhaseStart = now;
    }
};

// What one side of the comparison measured.
struct Timings {
    std::vector<double> Seconds;
    void Add(double aSeconds) { Seconds.push_back(aSeconds); }
    double Mean() const {
        return Seconds.empty() ? 0 : std::accumulate(Seconds.begin(), Seconds.end(), 0.0) / Seconds.size();
    }
    double Min() const { return Seconds.empty() ? 0 : *std::min_element(Seconds.begin(), Seconds.end()); }
};

Timings gExtractTimes, gIsqlTimes;
// Seconds per extraction phase, summed over the rounds, in phase order.
std::vector<std::pair<std::string, double>> gPhaseSeconds;

void AddPhases(const std::vector<std::pair<std::string, double>> &aPhases) {
    if (gPhaseSeconds.empty())
        for (const auto &phase : aPhases)
            gPhaseSeconds.emplace_back(phase.first, 0.0);
    for (size_t i = 0; i < aPhases.size() && i < gPhaseSeconds.size(); ++i)
        gPhaseSeconds[i].second += aPhases[i].second;
}

// Object counts of the last extraction.
struct ObjectCounts {
    int Domains = 0, Tables = 0, Columns = 0, Views = 0, Generators = 0, Exceptions = 0, Indexes = 0,
        PrimaryKeys = 0, ForeignKeys = 0, Uniques = 0, Checks = 0;
};
ObjectCounts gCounts;
long long gIsqlBytes = 0;

ObjectCounts CountObjects(const TObjs &o) {
    ObjectCounts c;
    c.Domains = o.Dmn.Count();
    c.Tables = o.Tbl.Count();
    for (int i = 0; i < o.Tbl.Count(); ++i)
        c.Columns += o.Tbl.ObjectAs<TTblData>(i)->Flds.Count();
    c.Views = o.Viw.Count();
    c.Generators = o.Gnr.Count();
    c.Exceptions = o.Exc.Count();
    c.Indexes = o.Idx.Count();
    // Every constraint is filed in one list; its type tells the kind.
    for (int i = 0; i < o.Ctr.Count(); ++i)
        switch (o.Ctr.ObjectAs<TCtrData>(i)->GetctType()) {
        case ctPKey:
            ++c.PrimaryKeys;
            break;
        case ctFKey:
            ++c.ForeignKeys;
            break;
        case ctUnique:
            ++c.Uniques;
            break;
        case ctCheck:
            ++c.Checks;
            break;
        default:
            break;
        }
    return c;
}

void BM_ExtractTableSide(benchmark::State &state) {
    const std::string &path = BenchDatabase();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto run = std::make_unique<ExtractRun>(path);
        const bool ok = run->Run();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok) {
            state.SkipWithError(
                ("extraction failed: " + (run->Errors.empty() ? "" : run->Errors.front())).c_str());
            break;
        }
        gExtractTimes.Add(seconds);
        state.PauseTiming();
        gCounts = CountObjects(*run->Structure.Metadata());
        AddPhases(run->Phases);
        run.reset(); // detaches before the next round
        state.ResumeTiming();
    }
    state.counters["tables"] = gCounts.Tables;
    state.counters["columns"] = gCounts.Columns;
    state.counters["indexes"] = gCounts.Indexes;
    state.counters["views"] = gCounts.Views;
}

void BM_IsqlExtractMetadata(benchmark::State &state) {
    const std::string &path = BenchDatabase();
    for (auto _ : state) {
        // The output is counted, not kept: isql writes it to a pipe we drain.
        long long bytes = 0;
        const ProgramRun run =
            RunProgram({"isql-fb", "-x", "-user", "SYSDBA", "-ch", "UTF8", path}, false, &bytes);
        if (run.ExitCode != 0) {
            state.SkipWithError(("isql-fb -x exited with " + std::to_string(run.ExitCode)).c_str());
            break;
        }
        gIsqlTimes.Add(run.Seconds);
        gIsqlBytes = bytes;
    }
    state.counters["output_MB"] = static_cast<double>(gIsqlBytes) / (1024.0 * 1024.0);
}

BENCHMARK(BM_ExtractTableSide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// isql-fb -x needs minutes on this schema: one round is enough to compare.
BENCHMARK(BM_IsqlExtractMetadata)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void PrintComparison() {
    if (gExtractTimes.Seconds.empty() && gIsqlTimes.Seconds.empty())
        return;
    std::printf("\nDatabase: %s\n", BenchDatabase().c_str());
    std::printf("%-34s %10s %10s %6s\n", "Reading the schema", "mean ms", "min ms", "runs");
    auto row = [](const char *aName, const Timings &t) {
        std::printf("%-34s %10.1f %10.1f %6zu\n", aName, t.Mean() * 1000, t.Min() * 1000, t.Seconds.size());
    };
    row("TIBDBExtract (table side)", gExtractTimes);
    row("isql-fb -x (extract metadata)", gIsqlTimes);
    if (gExtractTimes.Mean() > 0 && gIsqlTimes.Mean() > 0)
        std::printf("%-34s %10.1f\n", "isql-fb -x time / extractor time",
                    gIsqlTimes.Mean() / gExtractTimes.Mean());
    if (!gExtractTimes.Seconds.empty()) {
        std::printf("\nExtractor phases (mean ms):");
        for (const auto &[name, seconds] : gPhaseSeconds)
            std::printf(" %s %.0f;", name.c_str(), seconds * 1000 / gExtractTimes.Seconds.size());
        std::printf("\n");
        const ObjectCounts &c = gCounts;
        std::printf(
            "\nObjects read: %d tables (%d columns), %d domains, %d views, %d generators, %d exceptions,\n"
            "%d indexes, %d primary keys, %d foreign keys, %d unique constraints, %d checks\n",
            c.Tables, c.Columns, c.Domains, c.Views, c.Generators, c.Exceptions, c.Indexes, c.PrimaryKeys,
            c.ForeignKeys, c.Uniques, c.Checks);
    }
    if (!gIsqlTimes.Seconds.empty())
        std::printf("isql-fb -x wrote %.1f MB of DDL\n", static_cast<double>(gIsqlBytes) / (1024.0 * 1024.0));
}

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        BenchDatabase(); // built before any timing starts
    } catch (const std::exception &e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintComparison();
    return 0;
}
