#include "cadexa/settings.h"

#include "platform/wrapping_int.h"

namespace cadexa {

Text IniLoadDef(TTarnIni& ini, const Text& section, const Text& key, const Text& def) {
    SectionPtr found = ini.GetSection(section);
    if (!found) found = ini.AddSection(section);
    // Looked at in place: a value may be megabytes long.
    const auto value = found->Values.find(key);
    if (value == found->Values.end() || value->second.empty()) found->SetValue(key, def);
    return ini.GetSectionValue(section, key);
}

SettingTexts ReadSettings(TTarnIni& ini) {
    SettingTexts texts;
    for (const SettingDefault& setting : SETTING_DEFAULTS)
        texts.*setting.field = IniLoadDef(ini, setting.section, setting.key, setting.def);
    return texts;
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
    return settings;
}

GameSettings LoadSettingsFile(const Text& filename) {
    SettingTexts texts;
    {
        const auto ini = TTarnIni::Create(filename);
        ini->Load();
        texts = ReadSettings(*ini);
        ini->Save(1);
    }
    return ConvertSettings(std::move(texts));
}

} // namespace cadexa
