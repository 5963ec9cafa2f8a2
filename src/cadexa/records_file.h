#pragma once
// records.ini: what the coach keeps of each sequence played (sequence_record.h), one section a
// sequence, named by a digest of its whole text and holding its opening characters for a person
// to read. The misses at each position are written as counts with runs of zeros folded, so that a
// record of ten thousand positions stays a line of a few kilobytes.
// The file is read once at the start with the settings' rules (platform/files/files.h): one that
// is not the player's own or cannot be read is left untouched and never written; one the game
// cannot fully understand is kept as a backup, with one line on stderr, and a new one started.
// Writing hands the whole file's bytes to the caller, which replaces the file atomically.
#include "cadexa/sequence_record.h"
#include "platform/files/files.h"
#include "platform/text.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cadexa {

inline constexpr char16_t RECORDS_FILE[] = u"records.ini";

// Sixteen hex digits of a 64-bit FNV-1a digest of the sequence's code units.
std::string SequenceKey(platform::TextView sequence);
// Its first characters, without what would end or break a line of the file.
std::u16string SequenceOpening(platform::TextView sequence);

// "0*36 2 1 0*4 7": each count, a run of equal counts as "count*run", trailing zeros left out.
std::string EncodeCounts(std::span<const uint32_t> counts);
// nullopt for anything EncodeCounts does not write, or for more than MAX_POSITIONS counts.
std::optional<std::vector<uint32_t>> DecodeCounts(std::string_view text);
inline constexpr size_t MAX_POSITIONS = size_t{1} << 24;

class RecordsFile {
  public:
    explicit RecordsFile(std::string path) : path_(std::move(path)) {}

    // Reads the file as said above; a missing one holds no records.
    void Load();
    // Whether Load left the file alone, so that it must not be written.
    bool LeftAlone() const { return leftAlone_; }
    const std::string& Path() const { return path_; }

    // The record of the sequence, made empty when there is none.
    SequenceRecord& RecordFor(platform::TextView sequence);
    const std::vector<SequenceRecord>& Records() const { return records_; }

    // The whole file as it is to be written.
    platform::Bytes Bytes() const;

  private:
    std::string path_;
    bool leftAlone_ = false;
    std::vector<SequenceRecord> records_;
};

} // namespace cadexa
