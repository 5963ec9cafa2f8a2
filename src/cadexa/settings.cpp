#include "cadexa/settings.h"

#include "cadexa/setting_changes.h"
#include "platform/wrapping_int.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

namespace cadexa {

namespace {

using SettingSections = std::array<TIniSection*, SETTING_DEFAULTS.size()>;

// The first section of that name, added at the end when there is none.
TIniSection& FirstOrNewSection(TTarnIni& ini, const Text& name) {
    const SectionPtr found = ini.GetSection(name);
    return found ? *found : *ini.AddSection(name);
}

// Looked at in place: a value may be megabytes long.
void StoreDefaultIfEmpty(TIniSection& section, const Text& key, const Text& def) {
    if (const Text* found = section.FindValue(key); !found || found->empty())
        section.SetValue(key, def);
}

// The section of each setting, as IniLoadDef finds or adds it in table order. The sections are
// walked once for all the names, as a file may hold a million of them; the missing names are then
// added in table order.
SettingSections FindSettingSections(TTarnIni& ini) {
    // The table's section names, each once, and where each first stands in the document.
    std::array<std::u16string_view, SETTING_DEFAULTS.size()> names{};
    std::array<TIniSection*, SETTING_DEFAULTS.size()> firsts{};
    size_t count = 0;
    for (const SettingDefault& setting : SETTING_DEFAULTS)
        if (std::find(names.begin(), names.begin() + count, setting.section) ==
            names.begin() + count)
            names[count++] = setting.section;
    size_t missing = count;
    for (auto section = ini.Sections->_sections.begin();
         missing > 0 && section != ini.Sections->_sections.end(); ++section) {
        for (size_t index = 0; index < count; ++index) {
            if (firsts[index] || section->Name != names[index]) continue;
            firsts[index] = &*section;
            --missing;
        }
    }
    SettingSections sections{};
    for (size_t index = 0; index < sections.size(); ++index) {
        const size_t name = static_cast<size_t>(
            std::find(names.begin(), names.begin() + count, SETTING_DEFAULTS[index].section) -
            names.begin());
        if (!firsts[name]) firsts[name] = ini.AddSection(Text(names[name]));
        sections[index] = firsts[name];
    }
    return sections;
}

void StoreDefaults(const SettingSections& sections) {
    for (size_t index = 0; index < sections.size(); ++index)
        StoreDefaultIfEmpty(*sections[index], SETTING_DEFAULTS[index].key,
                            SETTING_DEFAULTS[index].def);
}

void ApplyChanges(TTarnIni& ini, const SettingSections& sections,
                  std::span<const SettingChange> changes, const Text& filename) {
    for (const SettingChange& change : changes) {
        if (const std::optional<std::string> refusal = SettingChangeRefusal(change)) {
            std::fprintf(stderr, "Cadexa does not write %s into %s: %s\n",
                         SettingAsWritten(change.key, change.value).c_str(),
                         platform::ToBytes(filename).c_str(), refusal->c_str());
            continue;
        }
        // An optional key brings its section only when it is given.
        if (const std::optional<size_t> index = SettingIndex(change.key))
            sections[*index]->SetValue(change.key, change.value);
        else
            FirstOrNewSection(ini, OPTIONAL_SETTINGS[*OptionalIndex(change.key)].section)
                .SetValue(change.key, change.value);
    }
}

SettingTexts CopySettings(const SettingSections& sections) {
    SettingTexts texts;
    for (size_t index = 0; index < sections.size(); ++index)
        texts.*SETTING_DEFAULTS[index].field =
            sections[index]->GetValue(SETTING_DEFAULTS[index].key);
    return texts;
}

// The values taken out of a document that is then dropped: a value megabytes long is not copied.
// StoreDefaults has put every key in.
SettingTexts TakeSettings(const SettingSections& sections) {
    SettingTexts texts;
    for (size_t index = 0; index < sections.size(); ++index)
        texts.*SETTING_DEFAULTS[index].field =
            std::move(*sections[index]->FindValue(SETTING_DEFAULTS[index].key));
    return texts;
}

} // namespace

Text IniLoadDef(TTarnIni& ini, const Text& section, const Text& key, const Text& def) {
    TIniSection& found = FirstOrNewSection(ini, section);
    StoreDefaultIfEmpty(found, key, def);
    return found.GetValue(key);
}

SettingTexts ReadSettings(TTarnIni& ini) {
    const SettingSections sections = FindSettingSections(ini);
    StoreDefaults(sections);
    return CopySettings(sections);
}

std::string SettingAsWritten(const Text& key, const Text& value) {
    static constexpr size_t LONGEST = 40;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text = platform::ToBytes(key) + "=";
    // The file's bytes, one to a code unit; a cut falls before a byte that begins a character.
    size_t end = std::min(value.size(), LONGEST);
    while (end < value.size() && end > 0 && (value[end] & 0xc0) == 0x80)
        --end;
    for (size_t i = 0; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if (byte < 0x20 || byte == 0x7f)
            text += {'\\', 'x', HEX[byte >> 4], HEX[byte & 0xf]};
        else
            text += static_cast<char>(byte);
    }
    if (end < value.size()) text += "...";
    return text;
}

GameSettings ConvertSettings(SettingTexts texts) {
    GameSettings settings;
    // Only a text as short as the names can be one; a long one is not copied to find out.
    const Text choice = texts.string.size() <= 2 ? platform::LowerCase(texts.string) : Text();
    settings.sequence = choice == u"pi"  ? SequenceChoice::Pi
                        : choice == u"h" ? SequenceChoice::Planck
                                         : SequenceChoice::Own;
    settings.sequenceText = std::move(texts.string);
    settings.start = platform::TextToInt(texts.start);
    settings.width = platform::TextToInt(texts.width);
    settings.height = platform::TextToInt(texts.height);
    // A huge Fullscreen value wraps instead of overflowing.
    settings.colourDepth = platform::WrappingMultiply(platform::TextToInt(texts.fullscreen), 32);
    settings.x = platform::TextToInt(texts.x);
    // Single-precision divisors, as the game's pace and volume were tuned with them.
    settings.volume = static_cast<float>(platform::TextToInt(texts.soundVolume)) / 100.0f;
    settings.speedMulti = static_cast<float>(platform::TextToInt(texts.previewTime)) / 33.333332f;
    settings.optional = std::move(texts.optional);
    return settings;
}

SettingTexts DefaultSettingTexts() {
    const auto ini = TTarnIni::Create(Text());
    return ReadSettings(*ini);
}

SettingTexts LoadSettingTexts(const Text& filename, std::span<const SettingChange> changes) {
    const auto ini = TTarnIni::Create(filename);
    ini->Load();
    const SettingSections sections = FindSettingSections(*ini);
    ApplyChanges(*ini, sections, changes, filename);
    StoreDefaults(sections);
    OptionalReading optional = ReadOptionalSettings(*ini);
    for (const std::string& refusal : optional.refusals)
        platform::ReportFileProblem(platform::ToBytes(filename), refusal);
    // Written before the values are taken out of it.
    ini->Save(1);
    SettingTexts texts = TakeSettings(sections);
    texts.optional = std::move(optional.values);
    return texts;
}

GameSettings LoadSettingsFile(const Text& filename, std::span<const SettingChange> changes) {
    return ConvertSettings(LoadSettingTexts(filename, changes));
}

} // namespace cadexa
