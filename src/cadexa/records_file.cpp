/*
 * Turns the text of the records file into a list of records and back. Load passes the file's bytes
 * through ReadRecords, which takes every section or none; RecordFor then finds or adds a record in
 * that list, and Bytes writes the whole list out again. Load has to come before RecordFor, because
 * a successful read replaces the list and with it any record handed out earlier. The names
 * ReadRecord accepts and those Bytes writes must stay the same set, or the game would refuse its
 * own file.
 */
#include "cadexa/records_file.h"

#include "cadexa/ini.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <type_traits>

namespace cadexa {
namespace {

constexpr size_t OPENING_LENGTH = 24;
constexpr size_t KEY_LENGTH = 16;

// The whole text must be one number that fits the type: "12x", " 12" and a value too large all
// give nullopt, where from_chars alone would accept the 12 of "12x".
template <typename Number> std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Only lower-case digits pass, as SequenceKey writes them: RecordFor compares keys exactly, so a
// name in capitals would never be found.
bool IsKey(const std::string& name) {
    return name.size() == KEY_LENGTH && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The record a section holds, or why it holds none.
std::optional<SequenceRecord> ReadRecord(const TIniSection& section, std::string& why) {
    SequenceRecord record;
    record.key = platform::ToBytes(section.Name);
    const std::string where = "section [" + platform::Printable(record.key) + "]";
    if (!IsKey(record.key)) {
        why = where + " is not named by a sequence's digest";
        return std::nullopt;
    }
    // A name missing from the section leaves its field as a new record has it; an unknown name or
    // an unreadable value refuses the section.
    for (const auto& [name, value] : section.Values) {
        const std::string text = platform::ToBytes(value);
        bool read = true;
        // The number type is taken from the field, so each value is checked against the range of
        // the field it goes into.
        auto number = [&](auto& field) {
            using Number = std::remove_reference_t<decltype(field)>;
            const auto parsed = ParseNumber<Number>(text);
            if (parsed) field = *parsed;
            read = parsed.has_value();
        };
        auto counts = [&](std::vector<uint32_t>& field) {
            auto parsed = DecodeCounts(text);
            if (parsed) field = std::move(*parsed);
            read = parsed.has_value();
        };
        if (name == u"Opening")
            record.opening = value;
        else if (name == u"Best")
            number(record.best);
        else if (name == u"Levels")
            number(record.levels);
        else if (name == u"Fails")
            number(record.fails);
        else if (name == u"Seconds")
            number(record.secondsPlayed);
        else if (name == u"Misses")
            counts(record.misses);
        else if (name == u"Recent")
            counts(record.recent);
        else {
            why = where + " has a key " + platform::Printable(platform::ToBytes(name)) +
                  " the game does not know";
            return std::nullopt;
        }
        if (!read) {
            why = where + " has " + platform::Printable(platform::ToBytes(name)) + "=" +
                  platform::Printable(text.substr(0, 40)) + ", which is no count";
            return std::nullopt;
        }
    }
    return record;
}

// Every record of the file's text, or why the game cannot take all of it in.
std::optional<std::vector<SequenceRecord>> ReadRecords(std::span<const uint8_t> bytes,
                                                       std::string& why) {
    const auto ini = TTarnIni::Create(platform::Text());
    why = ini->LoadBytes(bytes);
    if (!why.empty()) return std::nullopt;
    std::vector<SequenceRecord> records;
    std::set<std::string> keys;
    // One bad section gives up the whole file. Taking only the good ones would lose the others at
    // the next save, which writes nothing but the list.
    for (const TIniSection& section : ini->Sections->_sections) {
        std::optional<SequenceRecord> record = ReadRecord(section, why);
        if (!record) return std::nullopt;
        if (!keys.insert(record->key).second) {
            // The key needs no Printable here, since IsKey has already limited it to hex digits.
            why = "section [" + record->key + "] stands twice";
            return std::nullopt;
        }
        records.push_back(std::move(*record));
    }
    return records;
}

void Append(std::string& out, std::string_view key, std::string_view value) {
    out.append(key).append("=").append(value).append("\r\n");
}

} // namespace

std::string SequenceKey(platform::TextView sequence) {
    uint64_t hash = 14695981039346656037u;
    for (const char16_t unit : sequence) {
        // A whole 16-bit unit goes in at each step, not a byte. Any change to this arithmetic
        // gives every sequence a new key, and the records already in the file would no longer be
        // found.
        hash ^= unit;
        hash *= 1099511628211u;
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string key(KEY_LENGTH, '0');
    // Filled from the last digit back, four bits at a time; all 16 places are written, so leading
    // zeros stay and the length is what IsKey expects.
    for (size_t i = KEY_LENGTH; i-- > 0; hash >>= 4)
        key[i] = HEX[hash & 0xf];
    return key;
}

std::u16string SequenceOpening(platform::TextView sequence) {
    // The text's bytes, one a code unit: a cut falls before a byte that begins a character.
    size_t end = std::min(sequence.size(), OPENING_LENGTH);
    // A byte of the form 10xxxxxx continues a character. If a three-byte character starts at unit
    // 23, the cut at 24 moves back to 23 and leaves it out whole. A sequence that fits entirely is
    // not cut.
    while (end < sequence.size() && end > 0 && (sequence[end] & 0xc0) == 0x80)
        --end;
    std::u16string opening(sequence.substr(0, end));
    for (char16_t& unit : opening)
        if (unit < 0x20 || unit == 0x7f || unit == u';' || unit == u'"' || unit == u'=')
            unit = u'?';
    return opening;
}

// The counts 0 0 0 2 2 1 0 lose their last zero and become "0*3 2*2 1". A list of zeros alone
// becomes the empty text, which DecodeCounts reads as an empty list.
std::string EncodeCounts(std::span<const uint32_t> counts) {
    size_t end = counts.size();
    while (end > 0 && counts[end - 1] == 0)
        --end;
    std::string text;
    for (size_t at = 0; at < end;) {
        size_t run = 1;
        while (at + run < end && counts[at + run] == counts[at])
            ++run;
        if (!text.empty()) text += ' ';
        text += std::to_string(counts[at]);
        if (run > 1) text.append("*").append(std::to_string(run));
        at += run;
    }
    return text;
}

std::optional<std::vector<uint32_t>> DecodeCounts(std::string_view text) {
    std::vector<uint32_t> counts;
    if (text.empty()) return counts;
    // The bound includes the text's size so that a space at the end yields one more, empty item,
    // which is refused. Without such a space, at ends one past the size and the loop stops.
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view item = text.substr(at, end - at);
        at = end + 1;
        // With no star the position is clamped to the item's size, so the count is the whole item
        // and the run is 1. For "0*36" the count is 0 and the run 36; "5*" has an empty run and is
        // refused.
        const size_t star = std::min(item.find('*'), item.size());
        const std::optional<uint32_t> count = ParseNumber<uint32_t>(item.substr(0, star));
        const std::optional<uint32_t> run =
            star == item.size() ? 1u : ParseNumber<uint32_t>(item.substr(star + 1));
        // An empty item (a space at an end, two together) has no count.
        if (!count || !run || *run == 0 || *run > MAX_POSITIONS - counts.size())
            return std::nullopt;
        // The run was checked against the room left before this line, so a huge run in a damaged
        // file is refused before any memory is taken for it.
        counts.insert(counts.end(), *run, *count);
    }
    return counts;
}

void RecordsFile::Load() {
    const platform::FilePlace place = platform::FindOwnFile(path_);
    platform::FileRead file = platform::ReadOwnFile(place, TTarnIni::MAX_FILE_SIZE);
    // Neither bytes nor absent means the file is there but could not be read. This return comes
    // before the leftover temp files are removed, so nothing beside such a file is touched either.
    if (!file.bytes && !file.absent) {
        leftAlone_ = true;
        platform::ReportFileProblem(
            path_, file.problem + "; it is left untouched and this game's records are not kept");
        return;
    }
    platform::RemoveLeftoverTempFiles(place);
    // A missing file is no problem: the list stays empty and leftAlone_ false, so the first save
    // can write the file.
    if (!file.bytes) return;
    std::string why;
    if (auto records = ReadRecords(*file.bytes, why)) {
        records_ = std::move(*records);
        return;
    }
    std::string backupWhy;
    // The backup has to exist before Load ends with leftAlone_ false, since the next save replaces
    // the whole file. If it cannot be written, leftAlone_ is set and the only copy stays as it is.
    const std::optional<std::string> backup =
        platform::WriteBackupFile(path_, *file.bytes, file.mode, backupWhy);
    if (!backup) {
        leftAlone_ = true;
        platform::ReportFileProblem(path_,
                                    why + ", and no backup of it can be written (" + backupWhy +
                                        "), so it is left untouched and no records are kept");
        return;
    }
    platform::ReportFileProblem(path_, why + "; the file as it was is kept as " + *backup +
                                           " and new records are started");
}

// The reference points into the vector, so a later call that adds a record may move the list and
// leave it dangling. A record found keeps the opening it was read with; only the key decides the
// match.
SequenceRecord& RecordsFile::RecordFor(platform::TextView sequence) {
    const std::string key = SequenceKey(sequence);
    const auto found =
        std::find_if(records_.begin(), records_.end(),
                     [&](const SequenceRecord& record) { return record.key == key; });
    if (found != records_.end()) return *found;
    SequenceRecord& record = records_.emplace_back();
    record.key = key;
    record.opening = SequenceOpening(sequence);
    return record;
}

// Records of the other sequences are written too, since these bytes stand for the complete file.
// An empty list of misses gives "Misses=" with nothing after it, which ReadRecord accepts.
platform::Bytes RecordsFile::Bytes() const {
    std::string out;
    for (const SequenceRecord& record : records_) {
        out.append("[").append(record.key).append("]\r\n");
        Append(out, "Opening", platform::ToBytes(record.opening));
        Append(out, "Best", std::to_string(record.best));
        Append(out, "Levels", std::to_string(record.levels));
        Append(out, "Fails", std::to_string(record.fails));
        Append(out, "Seconds", std::to_string(record.secondsPlayed));
        Append(out, "Misses", EncodeCounts(record.misses));
        Append(out, "Recent", EncodeCounts(record.recent));
        out.append("\r\n");
    }
    return platform::Bytes(out.begin(), out.end());
}

} // namespace cadexa
