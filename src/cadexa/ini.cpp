#include "cadexa/ini.h"

#include "platform/files.h"

#include <algorithm>
#include <string>

namespace cadexa {
namespace {

constexpr char16_t QUOTE = u'"';

bool IsBlank(char16_t c) {
    return c <= 32;
}

// Reads one line up to a line feed, a zero byte or the end of the data, dropping every CR.
// Returns false when the data ran out, so a file that shrank while open cannot loop forever.
bool ReadLine(platform::ReadStream& stream, Text& line) {
    for (;;) {
        const int byte = stream.ReadByte();
        if (byte < 0) return false;
        if (byte == 10 || byte == 0) return true;
        if (byte != 13) line.push_back(static_cast<char16_t>(byte));
    }
}

bool IsHeader(const Text& clean) {
    return clean.size() >= 2 && clean.front() == u'[' && clean.back() == u']';
}

// The first section of that name, exactly compared; later ones of the same name are shadowed.
template <typename Sections> auto FindFirst(Sections& sections, const Text& name) {
    return std::find_if(sections.begin(), sections.end(),
                        [&](const SectionPtr& s) { return s->Name == name; });
}

} // namespace

Text Trim(const Text& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    return first < last ? Text(first, last) : Text();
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
    if (line.empty()) return Text();
    return SmartSplit(Trim(line), u";", QUOTE).front();
}

std::vector<Text> SmartSplit(const Text& text, const Text& separator, char16_t quote) {
    std::vector<Text> fields;
    Text buffer;
    bool inQuote = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Field n ends at the n-th separator character; the last one serves every later field.
        const bool isSeparator =
            !separator.empty() && c == separator[std::min(fields.size(), separator.size() - 1)];
        if (c == quote) inQuote = !inQuote;
        if (!isSeparator || inQuote) buffer.push_back(c);
        if ((isSeparator || i + 1 == text.size()) && !inQuote) {
            fields.push_back(Trim(buffer));
            buffer.clear();
        }
    }
    if (fields.empty()) fields.emplace_back();
    return fields;
}

int32_t TIniSection::SetValue(const Text& key, const Text& value) {
    Values[key] = value;
    return 0;
}

Text TIniSection::GetValue(const Text& key) const {
    const auto found = Values.find(key);
    return found == Values.end() ? Text() : found->second;
}

int32_t TIniSection::DeleteValue(const Text& key) {
    Values.erase(key);
    return 0;
}

Text TIniSection::GetSectionText() const {
    Text text = u"[" + Name + u"]\r\n";
    for (const auto& [key, value] : Values)
        text += key + u"=" + value + u"\r\n";
    return text + u"\r\n";
}

std::shared_ptr<TIniSection> TIniSection::Create(const Text& name) {
    auto section = std::make_shared<TIniSection>();
    section->Name = name;
    return section;
}

SectionPtr TSectionList::GetSection(const Text& name) const {
    const auto found = FindFirst(_Sections, name);
    return found == _Sections.end() ? nullptr : *found;
}

SectionPtr TSectionList::AddSection(const Text& name) {
    return _Sections.emplace_back(TIniSection::Create(name));
}

int32_t TSectionList::RemoveSection(const Text& name) {
    const auto found = FindFirst(_Sections, name);
    if (found == _Sections.end()) return 0;
    _Sections.erase(found);
    return 1;
}

std::shared_ptr<TSectionList> TSectionList::Create() {
    return std::make_shared<TSectionList>();
}

int32_t TTarnIni::Load() {
    const std::string path = platform::ToBytes(Filename);
    if (platform::GetFileType(path) != platform::FileType::File) return 0;
    const auto stream = platform::OpenRead(path);
    if (!stream) return 0;
    Text sectionName;
    bool more = true;
    while (more && !stream->Eof()) {
        Text line;
        more = ReadLine(*stream, line);
        const Text clean = cleanVal(line);
        if (clean.empty()) continue;
        if (IsHeader(clean)) {
            sectionName = clean.substr(1, clean.size() - 2);
            AddSection(sectionName);
            continue;
        }
        // A key with no section to hold it ends the reading; what came before stays.
        if (sectionName.empty()) break;
        const auto fields = SmartSplit(clean, u"=", QUOTE);
        SetSectionValue(sectionName, Trim(fields[0]),
                        fields.size() >= 2 ? Trim(fields[1]) : Text());
    }
    return 0;
}

int32_t TTarnIni::Save(int32_t replace) {
    const std::string path = platform::ToBytes(Filename);
    const platform::FileType type = platform::GetFileType(path);
    if (type == platform::FileType::Directory) return 0;
    if (type == platform::FileType::File && replace != 1) return 0;
    // Replaced atomically: a full disk or an unwritable folder leaves the old file whole, and
    // the caller goes on with the values it already has.
    const std::string bytes = platform::ToBytes(GetIniText());
    platform::WriteFileAtomic(path, platform::Bytes(bytes.begin(), bytes.end()));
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
    for (const SectionPtr& section : Sections->_Sections)
        text += section->GetSectionText();
    return text;
}

std::shared_ptr<TTarnIni> TTarnIni::Create(const Text& filename) {
    auto ini = std::make_shared<TTarnIni>();
    ini->Filename = filename;
    ini->Sections = TSectionList::Create();
    return ini;
}

} // namespace cadexa
