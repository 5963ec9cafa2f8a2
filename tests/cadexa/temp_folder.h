/*
 * Ties one directory's life to one object: the constructor makes it, the destructor deletes it,
 * and the helpers in between resolve names against it. Paths handed out lead nowhere once the
 * object is gone.
 */
#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in
// it when the test ends. Files are written and read back as raw bytes.
#include "platform/text.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace testing_support {

class TempFolder {
  public:
    TempFolder() {
        // The process id keeps test programs running side by side apart, the counter keeps
        // instances within one program apart: the second in process 4711 gets cadexa-test-4711-1.
        static std::atomic<unsigned> counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("cadexa-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // Process ids come round again, so a killed run may have left this name behind; its files
        // would otherwise show up in EntryCount().
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // Takes the failure that would otherwise be thrown, which in a destructor ends the
        // program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string PathOf(const std::string& name) const { return (path_ / name).string(); }
    platform::Text TextPathOf(const std::string& name) const {
        return platform::ToText(PathOf(name));
    }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool IsFile(const std::string& name) const {
        return std::filesystem::is_regular_file(path_ / name);
    }
    size_t EntryCount() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(path_),
                                                 std::filesystem::directory_iterator()));
    }

  private:
    std::filesystem::path path_;
};

} // namespace testing_support
