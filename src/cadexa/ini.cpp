#include "cadexa/ini.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>

namespace cadexa {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xef\xbb\xbf";

// A part of a text, by index.
struct Range {
    size_t begin = 0;
    size_t end = 0;
};

// Codes 32 and below, compared as unsigned, so that bytes above 127 are no blanks.
template <class Char> bool IsBlank(Char c) {
    return static_cast<std::make_unsigned_t<Char>>(c) <= 32;
}

template <class Char> Range Trimmed(std::basic_string_view<Char> text, Range range) {
    while (range.begin < range.end && IsBlank(text[range.begin]))
        ++range.begin;
    while (range.end > range.begin && IsBlank(text[range.end - 1]))
        --range.end;
    return range;
}

template <class Char>
std::basic_string_view<Char> Part(std::basic_string_view<Char> text, Range r) {
    return text.substr(r.begin, r.end - r.begin);
}

// The fields of SmartSplit one at a time, untrimmed. A field is a run of the text: it ends at a
// separator outside quotes, which is not part of it, or at the text's last character. What an
// unclosed quote leaves at the end is no field. A value may be megabytes long, so the text is
// searched from quote to quote and separator, never a character at a time, and no part of it
// is searched twice for a quote.
template <class Char> class FieldScanner {
  public:
    FieldScanner(std::basic_string_view<Char> text, std::basic_string_view<Char> separator,
                 Char quote)
        : text_(text), separator_(separator), quote_(quote), quoteAt_(Find(quote, 0)) {}

    // The next field, or nullopt when there is none.
    std::optional<Range> Next() {
        if (position_ >= text_.size()) return std::nullopt;
        // Field n ends at the n-th separator character; the last one serves every later field.
        const std::optional<Char> separator =
            separator_.empty()
                ? std::nullopt
                : std::optional(separator_[std::min(fields_, separator_.size() - 1)]);
        for (;;) {
            if (quoteAt_ < position_) quoteAt_ = Find(quote_, position_);
            if (inQuote_) {
                if (quoteAt_ == text_.size()) return std::nullopt;
                inQuote_ = false;
                position_ = quoteAt_ + 1;
                continue;
            }
            const size_t separatorAt =
                separator
                    ? std::min(text_.substr(0, quoteAt_).find(*separator, position_), quoteAt_)
                    : quoteAt_;
            if (separatorAt < quoteAt_) return EndField(separatorAt, separatorAt + 1);
            if (quoteAt_ == text_.size()) return EndField(text_.size(), text_.size());
            inQuote_ = true;
            position_ = quoteAt_ + 1;
        }
    }

  private:
    size_t Find(Char c, size_t from) const { return std::min(text_.find(c, from), text_.size()); }

    Range EndField(size_t end, size_t next) {
        const Range field{start_, end};
        start_ = position_ = next;
        ++fields_;
        return field;
    }

    std::basic_string_view<Char> text_;
    std::basic_string_view<Char> separator_;
    Char quote_;
    size_t quoteAt_; // the first quote from position_ on, or the text's size
    size_t position_ = 0;
    size_t start_ = 0;
    size_t fields_ = 0;
    bool inQuote_ = false;
};

// cleanVal on any kind of text: the trimmed part before the first unquoted ';' (empty for a
// blank line), or nullopt when a quote that opens before it is never closed.
template <class Char> std::optional<Range> Cleaned(std::basic_string_view<Char> line) {
    const Range trimmed = Trimmed(line, Range{0, line.size()});
    if (trimmed.begin == trimmed.end) return trimmed;
    static constexpr Char SEMICOLON[] = {';'};
    FieldScanner<Char> scanner(Part(line, trimmed), std::basic_string_view<Char>(SEMICOLON, 1),
                               Char{'"'});
    const std::optional<Range> first = scanner.Next();
    if (!first) return std::nullopt;
    const Range inLine{trimmed.begin + first->begin, trimmed.begin + first->end};
    return Trimmed(line, inLine);
}

template <class Char> bool IsHeader(std::basic_string_view<Char> clean) {
    return clean.size() >= 2 && clean.front() == Char{'['} && clean.back() == Char{']'};
}

// The first section of that name, exactly compared; later ones of the same name are shadowed.
template <typename Sections> auto FindFirst(Sections& sections, const Text& name) {
    return std::find_if(sections.begin(), sections.end(),
                        [&](const TIniSection& s) { return s.Name == name; });
}

// Keys under a repeated header go into the first section of its name. The reader gives them to
// the section their header added; this moves them on, from the sections added since `fresh`.
// Equal names are brought together by sorting their hashes, as a file may hold a million
// sections, which a search by name each, or a node each in a hash table, makes slow to read.
void GiveKeysToTheFirstOfTheirName(std::deque<TIniSection>& sections, size_t fresh) {
    if (fresh == sections.size()) return;
    std::vector<std::pair<size_t, size_t>> byName; // a name's hash, and the section's index
    byName.reserve(sections.size());
    const std::hash<std::u16string_view> hash;
    for (size_t index = 0; index < sections.size(); ++index)
        byName.emplace_back(hash(sections[index].Name), index);
    std::sort(byName.begin(), byName.end()); // of equal names, the first section first
    const auto nameAt = [&](const std::pair<size_t, size_t>& entry) -> const Text& {
        return sections[entry.second].Name;
    };
    for (auto run = byName.begin(); run != byName.end();) {
        const auto end = std::find_if(run, byName.end(),
                                      [&](const auto& entry) { return entry.first != run->first; });
        for (auto later = run + 1; later != end; ++later) {
            if (later->second < fresh) continue;
            const auto first = std::find_if(
                run, later, [&](const auto& entry) { return nameAt(entry) == nameAt(*later); });
            if (first == later) continue;
            std::map<Text, Text>& from = sections[later->second].Values;
            for (auto& [key, value] : from)
                sections[first->second].Values.insert_or_assign(key, std::move(value));
            from.clear();
        }
        run = end;
    }
}

// Gathers text into pieces of bytes, one per character, for a sink, so that a large file is
// never held whole. Once the sink has refused a piece, it takes no more.
class PieceWriter {
  public:
    explicit PieceWriter(const platform::ByteSink& sink) : sink_(sink) {}

    void Put(std::u16string_view text) {
        while (!text.empty() && ok_) {
            if (used_ == piece_.size()) Flush();
            const size_t count = std::min(text.size(), piece_.size() - used_);
            // In one pass the compiler can vectorise; a loop indexing the member array by used_
            // cannot be, as each byte stored might, for all the compiler knows, change used_.
            std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count),
                           piece_.data() + used_,
                           [](char16_t code) { return static_cast<uint8_t>(code & 0xFF); });
            used_ += count;
            text.remove_prefix(count);
        }
    }

    // Hands on what was gathered; false once the sink has refused a piece.
    bool Flush() {
        if (ok_ && used_ > 0) ok_ = sink_(std::span(piece_.data(), used_));
        used_ = 0;
        return ok_;
    }

  private:
    const platform::ByteSink& sink_;
    std::array<uint8_t, 1 << 16> piece_;
    size_t used_ = 0;
    bool ok_ = true;
};

// The section's file text, handed piece by piece to `put`.
template <class Put> void PutSectionText(const TIniSection& section, Put put) {
    put(u"[");
    put(section.Name);
    put(u"]\r\n");
    for (const auto& [key, value] : section.Values) {
        put(key);
        put(u"=");
        put(value);
        if (!key.empty() && key.front() == u'[' && !value.empty() && value.back() == u']')
            put(u"=");
        put(u"\r\n");
    }
    put(u"\r\n");
}

} // namespace

Text Trim(const Text& text) {
    const std::u16string_view view(text);
    return Text(Part(view, Trimmed(view, Range{0, view.size()})));
}

std::optional<std::vector<Text>> SplitString(const Text& text, const Text& separator) {
    if (separator.empty()) return std::nullopt;
    std::vector<Text> fields;
    Text field;
    for (const char16_t c : Trim(text)) {
        if (separator.size() == 1 && c == separator.front()) {
            fields.push_back(field);
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    fields.push_back(field);
    return fields;
}

Text cleanVal(const Text& line) {
    const std::u16string_view view(line);
    const std::optional<Range> clean = Cleaned(view);
    return clean ? Text(Part(view, *clean)) : Text();
}

std::vector<Text> SmartSplit(const Text& text, const Text& separator, char16_t quote) {
    const std::u16string_view view(text);
    FieldScanner<char16_t> scanner(view, separator, quote);
    std::vector<Text> fields;
    while (const std::optional<Range> field = scanner.Next())
        fields.emplace_back(Part(view, Trimmed(view, *field)));
    if (fields.empty()) fields.emplace_back();
    return fields;
}

int32_t TIniSection::SetValue(const Text& key, const Text& value) {
    Values.insert_or_assign(key, value);
    return 0;
}

Text TIniSection::GetValue(const Text& key) const {
    const auto found = Values.find(key);
    return found == Values.end() ? Text() : found->second;
}

Text* TIniSection::FindValue(const Text& key) {
    const auto found = Values.find(key);
    return found == Values.end() ? nullptr : &found->second;
}

int32_t TIniSection::DeleteValue(const Text& key) {
    Values.erase(key);
    return 0;
}

Text TIniSection::GetSectionText() const {
    Text text;
    PutSectionText(*this, [&](std::u16string_view piece) { text += piece; });
    return text;
}

TIniSection TIniSection::Create(const Text& name) {
    TIniSection section;
    section.Name = name;
    return section;
}

SectionPtr TSectionList::GetSection(const Text& name) {
    const auto found = FindFirst(_sections, name);
    return found == _sections.end() ? nullptr : &*found;
}

SectionPtr TSectionList::AddSection(const Text& name) {
    return &_sections.emplace_back(TIniSection::Create(name));
}

int32_t TSectionList::RemoveSection(const Text& name) {
    const auto found = FindFirst(_sections, name);
    if (found == _sections.end()) return 0;
    _sections.erase(found);
    return 1;
}

std::shared_ptr<TSectionList> TSectionList::Create() {
    return std::make_shared<TSectionList>();
}

int32_t TTarnIni::Load() {
    const std::string path = platform::ToBytes(Filename);
    // Found once: Save writes where this read, whatever is put under the path meanwhile.
    _place = platform::FindOwnFile(path);
    platform::FileRead file = platform::ReadOwnFile(*_place, MAX_FILE_SIZE);
    if (!file.bytes && !file.absent) {
        _filestate = FileState::LeftAlone;
        platform::ReportFileProblem(path, file.problem + "; it is left untouched");
        return 0;
    }
    platform::RemoveLeftoverTempFiles(*_place);
    if (!file.bytes) {
        _filestate = FileState::Free;
        return 0;
    }
    _loss = LoadBytes(*file.bytes);
    _filestate = _loss.empty() ? FileState::Whole : FileState::Partial;
    _original = _loss.empty() ? platform::Bytes() : std::move(*file.bytes);
    _mode = file.mode;
    return 0;
}

std::string TTarnIni::LoadBytes(std::span<const uint8_t> bytes) {
    std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Editors put the mark before the first line; it is not part of it.
    if (file.starts_with(BYTE_ORDER_MARK)) file.remove_prefix(BYTE_ORDER_MARK.size());
    const size_t fresh = Sections->_sections.size();
    TIniSection* current = nullptr; // where the keys under the last header go
    // Where the key after the last one most likely goes: keys tend to come in order, though
    // numbered ones in their own ("k9" before "k10") rather than the map's.
    std::map<Text, Text>::iterator next;

    std::string loss;
    size_t number = 0;
    auto lose = [&](const char* what) {
        if (loss.empty()) loss = "line " + std::to_string(number) + " " + what;
    };
    std::string withoutReturns;
    for (size_t position = 0; position < file.size();) {
        ++number;
        size_t end = file.find('\n', position);
        if (end == std::string_view::npos) end = file.size();
        const size_t zero = file.substr(0, end).find('\0', position);
        if (zero != std::string_view::npos) {
            end = zero;
            lose("has a zero byte in it, which ends it");
        }
        std::string_view line = file.substr(position, end - position);
        position = end + 1;
        // The game ends its lines in CR LF: a return only at the end is cut off without a copy.
        while (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.find('\r') != std::string_view::npos) {
            withoutReturns.assign(line);
            std::erase(withoutReturns, '\r');
            line = withoutReturns;
        }

        const std::optional<Range> cleaned = Cleaned(line);
        if (!cleaned) {
            lose("has a double quote that is never closed, so it is dropped");
            continue;
        }
        const std::string_view clean = Part(line, *cleaned);
        if (clean.empty()) continue;
        if (IsHeader(clean)) {
            current = AddSection(platform::ToText(clean.substr(1, clean.size() - 2)));
            if (current->Name.empty()) current = nullptr;
            if (current) next = current->Values.end();
            continue;
        }
        if (!current) {
            lose("has a key outside any section, so the rest is not read");
            break;
        }
        FieldScanner<char> fields(clean, "=", '"');
        const std::optional<Range> key = fields.Next();
        const std::optional<Range> value = fields.Next();
        if (fields.Next()) lose("has a second '=' outside quotes, and what follows it is dropped");
        auto text = [&](const std::optional<Range>& field) {
            return field ? Part(clean, Trimmed(clean, *field)) : std::string_view();
        };
        next = std::next(current->Values.insert_or_assign(next, platform::ToText(text(key)),
                                                          platform::ToText(text(value))));
    }
    GiveKeysToTheFirstOfTheirName(Sections->_sections, fresh);
    return loss;
}

int32_t TTarnIni::Save(int32_t replace) {
    if (_filestate == FileState::LeftAlone) return 0;
    const std::string path = platform::ToBytes(Filename);
    if (!_place) _place = platform::FindOwnFile(path);
    const platform::FileType type = platform::GetFileType(*_place);
    if (type == platform::FileType::Directory) return 0;
    if (type == platform::FileType::File && replace != 1) return 0;
    // Written, it would be refused at the next start: the rewrite can grow a file to twice its
    // size ("k" becomes "k=" and each line ends in CR LF).
    uint64_t size = 0;
    for (const TIniSection& section : Sections->_sections)
        PutSectionText(section, [&size](std::u16string_view piece) { size += piece.size(); });
    if (size > MAX_FILE_SIZE) {
        platform::ReportFileProblem(path, "would be " + std::to_string(size) +
                                              " bytes rewritten, more than the " +
                                              std::to_string(MAX_FILE_SIZE >> 20) +
                                              " MB read at a start; it is left as it was");
        return 0;
    }
    std::string why;
    if (type == platform::FileType::File && _filestate == FileState::Partial) {
        const std::optional<std::string> backup =
            platform::WriteBackupFile(*_place, _original, _mode, why);
        if (!backup) {
            platform::ReportFileProblem(path, _loss + ", and no backup of it can be written (" +
                                                  why + "), so it is left untouched");
            return 0;
        }
        platform::ReportFileProblem(path, _loss + "; the file as it was is kept as " + *backup);
    }
    // Replaced atomically: a full disk or an unwritable folder leaves the old file whole, and
    // the caller goes on with the values it already has.
    const auto produce = [this](const platform::ByteSink& sink) { return WriteIniBytes(sink); };
    if (!platform::WriteFileAtomic(*_place, produce, &why)) {
        platform::ReportFileProblem(path, "cannot be written (" + why + "); it is left as it was");
        return 0;
    }
    _filestate = FileState::Whole;
    _original.clear();
    return 0;
}

SectionPtr TTarnIni::AddSection(const Text& name) {
    return Sections->AddSection(name);
}

SectionPtr TTarnIni::GetSection(const Text& name) const {
    return Sections->GetSection(name);
}

int32_t TTarnIni::SetSectionValue(const Text& section, const Text& key, const Text& value) {
    if (const auto found = GetSection(section)) found->SetValue(key, value);
    return 0;
}

int32_t TTarnIni::DeleteSectionValue(const Text& section, const Text& key) {
    if (const auto found = GetSection(section)) found->DeleteValue(key);
    return 0;
}

Text TTarnIni::GetSectionValue(const Text& section, const Text& key) const {
    const auto found = GetSection(section);
    return found ? found->GetValue(key) : Text();
}

Text TTarnIni::GetIniText() const {
    Text text;
    for (const TIniSection& section : Sections->_sections)
        text += section.GetSectionText();
    return text;
}

bool TTarnIni::WriteIniBytes(const platform::ByteSink& sink) const {
    PieceWriter writer(sink);
    for (const TIniSection& section : Sections->_sections)
        PutSectionText(section, [&](std::u16string_view piece) { writer.Put(piece); });
    return writer.Flush();
}

platform::Bytes TTarnIni::GetIniBytes() const {
    platform::Bytes bytes;
    WriteIniBytes([&](std::span<const uint8_t> piece) {
        bytes.insert(bytes.end(), piece.begin(), piece.end());
        return true;
    });
    return bytes;
}

std::shared_ptr<TTarnIni> TTarnIni::Create(const Text& filename) {
    auto ini = std::make_shared<TTarnIni>();
    ini->Filename = filename;
    ini->Sections = TSectionList::Create();
    return ini;
}

} // namespace cadexa
