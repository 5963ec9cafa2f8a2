#include "cadexa/settings.h"

#include "platform/wrapping_int.h"

namespace cadexa {

Text IniLoadDef(TTarnIni& ini, const Text& section, const Text& key, const Text& def) {
    if (!ini.GetSection(section)) {
        ini.AddSection(section);
        ini.SetSectionValue(section, key, def);
    } else if (ini.GetSectionValue(section, key).empty()) {
        ini.SetSectionValue(section, key, def);
    }
    return ini.GetSectionValue(section, key);
}

SettingTexts ReadSettings(TTarnIni& ini) {
    SettingTexts texts;
    for (const SettingDefault& setting : SETTING_DEFAULTS)
        texts.*setting.field = IniLoadDef(ini, setting.section, setting.key, setting.def);
    return texts;
}

GameSettings ConvertSettings(const SettingTexts& texts) {
    GameSettings settings;
    const Text choice = platform::LowerCase(texts.string);
    settings.sequence = choice == u"pi"  ? SequenceChoice::Pi
                        : choice == u"h" ? SequenceChoice::Planck
                                         : SequenceChoice::Own;
    settings.sequenceText = texts.string;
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
    const auto ini = TTarnIni::Create(filename);
    ini->Load();
    const SettingTexts texts = ReadSettings(*ini);
    ini->Save(1);
    return ConvertSettings(texts);
}

} // namespace cadexa
