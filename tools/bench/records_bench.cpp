// The records' save with a record of 10,000 positions, each missed: what a level's end or a fail
// costs the frame (the record brought up to date, the file's bytes made and handed to the writer)
// and, apart, the atomic write itself, which the writer's thread does while the frames go on.
#include "cadexa/record_keeper.h"
#include "cadexa/records_file.h"
#include "platform/files/files.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr size_t POSITIONS = 10000;

// A folder of the benchmark's own, removed at its end.
struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("cadexa-records-bench-" + std::to_string(getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() { std::filesystem::remove_all(path); }
};

// A sequence of POSITIONS digits.
platform::Text Sequence() {
    platform::Text sequence;
    for (size_t i = 0; i < POSITIONS; ++i)
        sequence += static_cast<char16_t>(u'0' + (i * 7) % 10);
    return sequence;
}

// The records file with the sequence's record missed at every position, 1 to 3 times.
std::string WriteRecords(const Folder& folder) {
    const std::string path = (folder.path / "records.ini").string();
    cadexa::RecordsFile file(path);
    cadexa::SequenceRecord& record = file.RecordFor(Sequence());
    for (size_t position = 0; position < POSITIONS; ++position) {
        record.misses.push_back(static_cast<uint32_t>(1 + position % 3));
        record.recent.push_back(static_cast<uint32_t>(position % 5 * 2));
    }
    if (!platform::WriteFileAtomic(path, file.Bytes())) std::abort();
    return path;
}

// A fail as the frame sees it: the miss counted, the bytes made and handed on.
void SaveAtAFail(benchmark::State& state) {
    Folder folder;
    cadexa::RecordKeeper keeper(WriteRecords(folder), Sequence(), 0);
    size_t position = 0;
    for (auto _ : state) {
        keeper.Missed(position, 0);
        position = (position + 1) % POSITIONS;
    }
    keeper.Finish();
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(folder.path / "records.ini"));
}
BENCHMARK(SaveAtAFail)->Unit(benchmark::kMicrosecond);

// The bytes alone.
void MakeTheBytes(benchmark::State& state) {
    Folder folder;
    cadexa::RecordsFile file(WriteRecords(folder));
    file.Load();
    for (auto _ : state)
        benchmark::DoNotOptimize(file.Bytes());
}
BENCHMARK(MakeTheBytes)->Unit(benchmark::kMicrosecond);

// The writer thread's part: the file replaced atomically, flushed to the disk.
void WriteTheFile(benchmark::State& state) {
    Folder folder;
    const std::string path = WriteRecords(folder);
    cadexa::RecordsFile file(path);
    file.Load();
    const platform::Bytes bytes = file.Bytes();
    for (auto _ : state)
        if (!platform::WriteFileAtomic(path, bytes)) state.SkipWithError("the write failed");
}
BENCHMARK(WriteTheFile)->Unit(benchmark::kMicrosecond);

// The start's part: the file read and understood.
void LoadTheFile(benchmark::State& state) {
    Folder folder;
    const std::string path = WriteRecords(folder);
    for (auto _ : state) {
        cadexa::RecordsFile file(path);
        file.Load();
        benchmark::DoNotOptimize(file.Records().size());
    }
}
BENCHMARK(LoadTheFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
