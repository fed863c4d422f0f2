// Build tool: turns the authors' localisation CSV into the data file "ld.bin" that ships with the game.
#include <cstdio>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "data/CsvReader.h"
#include "data/LocalTable.h"
#include "data/SaveCodec.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace {

// The data file's base name; the game loads "<package data folder>/ld.bin".
constexpr const char* kBinFileName = "ld";

// Returns 2 for a wrong command line, apart from the 1 that main returns when the build itself
// fails.
int Usage() {
    std::fprintf(stderr,
                 "usage: CsvToBin [--data-test FOLDER] SOURCE.csv OUTPUT_FOLDER\n"
                 "  writes OUTPUT_FOLDER/ld.bin; with --data-test the CSV is read from FOLDER and ld.bin written there\n");
    return 2;
}

}  // namespace

// Reads and checks the whole source before it touches the output folder, so a bad CSV leaves an
// existing ld.bin as it was. Each failure returns 1.
int main(int argc, char** argv) {
    std::string dataTest;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data-test" && i + 1 < argc) {
            dataTest = argv[++i];
        } else if (a == "-h" || a == "--help") {
            return Usage();
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != 2) return Usage();
    const std::string& source = args[0];
    // With --data-test the second argument must still be given, but the file goes to the test
    // folder.
    const std::string folder = dataTest.empty() ? args[1] : dataTest;

    // Set before ResolvePath and Read, since both are given only the source name and look it up
    // through this folder.
    CsvReader::dataTestFolder = dataTest;
    const std::string path = CsvReader::ResolvePath(source);
    if (!engine::FileExists(path)) {
        engine::Log::Error("CsvToBin: source not found -> " + path);
        return 1;
    }
    // Read returns rows and no status, so trouble is noticed by comparing the log's counts. They
    // are taken before reading, so warnings from both Read and RowsFromCsv count.
    const int errorsBefore = engine::Log::Count(engine::LogType::Error);
    const int warningsBefore = engine::Log::Count(engine::LogType::Warning);
    const std::vector<CsvRow> maps = CsvReader::Read(source, "utf-8");
    if (engine::Log::Count(engine::LogType::Error) != errorsBefore) return 1;

    LocalTextList rows;
    std::string error;
    if (!LocalTable::RowsFromCsv(maps, rows, &error)) return 1;  // the reason is already in the log
    if (rows.Empty()) {
        engine::Log::Error("CsvToBin: no rows in " + path);
        return 1;
    }
    // A too-long line loses fields silently at run time; the authors must fix it, so refuse to build.
    if (engine::Log::Count(engine::LogType::Warning) != warningsBefore) {
        engine::Log::Error("CsvToBin: the source has malformed lines (see above); nothing written");
        return 1;
    }
    // Runs after the warning check above, so a repeated key is reported but does not stop the
    // build.
    std::set<std::string> keys;
    for (const auto& row : rows) {
        if (!keys.insert(row.key).second)
            engine::Log::Warning("CsvToBin: key \"" + row.key + "\" appears again; the first row wins");
    }

    if (!engine::Paths::EnsureDir(folder)) {
        engine::Log::Error("CsvToBin: cannot create the folder -> " + folder);
        return 1;
    }
    const std::string out = folder + "/" + kBinFileName + ".bin";
    try {
        SaveCodec::BinarySerialize(rows, out);
        // Reads the file back at once to prove that it can be decoded. Only the number of rows is
        // compared, not their text.
        const auto back = SaveCodec::BinaryDeserialize<LocalTextList>(out);
        if (back.Count() != rows.Count()) throw SaveError("read back " + std::to_string(back.Count()) + " rows");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("CsvToBin: writing failed -> ") + out + ": " + e.what());
        return 1;
    }
    std::printf("CsvToBin: %zu rows -> %s\n", rows.Count(), out.c_str());
    return 0;
}
