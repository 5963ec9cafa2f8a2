// Measures the start-up's settings step on large files: read, fill in the eight settings and
// write back, as the game does before its window opens. Each file is handled in a fresh process
// (this program run again with --run), so its peak memory is that step's alone. Prints, for
// each file, its size, the time taken, the rate and the peak resident memory over the process's
// own baseline.
#include "cadexa/settings.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The child's part: one start-up on the file; prints the wall-clock and processor seconds and
// the peak and baseline memory in kB.
int Run(const char* path) {
    const long baseline = PeakKilobytes();
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    cadexa::LoadSettingsFile(platform::ToText(path));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.6f %.6f %ld %ld\n", took.count(), CpuSeconds() - cpuStart, PeakKilobytes(),
                baseline);
    return 0;
}

// A file of about `bytes` bytes made of `lines` repeated, numbered wherever they hold '#'.
std::string Repeated(size_t bytes, const std::string& head, const std::string& lines) {
    std::string text = head;
    for (size_t n = 0; text.size() < bytes; ++n) {
        std::string numbered = lines;
        for (size_t mark = numbered.find('#'); mark != std::string::npos;
             mark = numbered.find('#', mark))
            numbered.replace(mark, 1, std::to_string(n));
        text += numbered;
    }
    return text;
}

struct Case {
    const char* name;
    std::string (*make)(size_t bytes);
};

const Case CASES[] = {
    {"one long value",
     [](size_t bytes) { return "[Game]\nString=" + std::string(bytes - 15, '7') + "\n"; }},
    // Quoted, a value's separators and comment marks are its own: none of them ends it.
    {"quoted value",
     [](size_t bytes) {
         std::string value;
         while (value.size() < bytes - 17)
             value += "=;";
         return "[Game]\nString=\"" + value + "\"\n";
     }},
    {"many keys", [](size_t bytes) { return Repeated(bytes, "[Game]\n", "key#=value\n"); }},
    {"many sections", [](size_t bytes) { return Repeated(bytes, "", "[s#]\nk=v\n"); }},
    // As people write them: comments, blank lines, spacing, quotes, CR LF, keys out of order.
    {"mixed",
     [](size_t bytes) {
         return Repeated(bytes, "; settings of every player\r\n",
                         "\r\n[Player #]\r\nName = \"Player #; the best\" ; quoted\r\n"
                         "String = 3.14159265358979323846264338327950288\r\nStart = 3\r\n"
                         "Width = 800\r\nHeight = 600\r\nFullscreen = 0\r\nX = 5\r\n"
                         "Sound Volume = 80 ; percent\r\nPreview Time = 40\r\n");
     }},
};

struct Measure {
    double seconds = 0;       // wall clock, with the file's flush to the disk
    double cpuSeconds = 0;    // this process's own work, whatever else the machine does
    double peakMegabytes = 0; // over the process's baseline
};

// One start-up on the file, in a process of its own.
std::optional<Measure> MeasureStartUp(const fs::path& file) {
    std::string command = "'";
    command += fs::read_symlink("/proc/self/exe").string();
    command += "' --run '";
    command += file.string();
    command += "'";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return std::nullopt;
    Measure measure;
    long peak = 0, baseline = 0;
    const bool read = std::fscanf(child, "%lf %lf %ld %ld", &measure.seconds, &measure.cpuSeconds,
                                  &peak, &baseline) == 4;
    const bool ended = pclose(child) == 0;
    if (!read || !ended) return std::nullopt;
    measure.peakMegabytes = static_cast<double>(peak - baseline) / 1024;
    return measure;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--run") return Run(argv[2]);
    const fs::path folder =
        fs::temp_directory_path() / ("cadexa-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "settings.ini";
    std::printf("%-15s %6s %8s %7s %8s %9s %8s %7s\n", "file", "MB", "wall s", "MB/s", "cpu s",
                "MB/cpu s", "peak MB", "x size");
    int status = 0;
    for (const Case& c : CASES) {
        for (const size_t megabytes : {4, 8, 15}) {
            std::ofstream(file, std::ios::binary) << c.make(megabytes << 20);
            const double size = static_cast<double>(fs::file_size(file)) / (1 << 20);
            const std::optional<Measure> m = MeasureStartUp(file);
            if (!m) {
                std::fprintf(stderr, "the start-up on %s failed\n", c.name);
                status = 1;
                continue;
            }
            std::printf("%-15s %6.1f %8.3f %7.1f %8.3f %9.1f %8.1f %7.1f\n", c.name, size,
                        m->seconds, size / m->seconds, m->cpuSeconds, size / m->cpuSeconds,
                        m->peakMegabytes, m->peakMegabytes / size);
        }
    }
    // Over the limit: refused without being read.
    std::ofstream(file, std::ios::binary) << "[Game]\n";
    fs::resize_file(file, 100u << 20);
    if (const std::optional<Measure> m = MeasureStartUp(file))
        std::printf("%-15s %6.1f %8.3f %7s %8.3f %9s %8.1f %7s\n", "over 16 MB", 100.0, m->seconds,
                    "-", m->cpuSeconds, "-", m->peakMegabytes, "-");
    fs::remove_all(folder);
    return status;
}
