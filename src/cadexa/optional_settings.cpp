#include "cadexa/optional_settings.h"

#include <algorithm>
#include <limits>

namespace cadexa {
namespace {

// A refused value is shown no longer than this: it may be a whole sequence pasted by mistake.
constexpr size_t SHOWN_VALUE = 40;

// Plain decimal digits of a number from `least` up that fits in 32 bits.
bool IsNumberFrom(const Text& value, int64_t least) {
    if (value.empty() || value.size() > 10) return false;
    int64_t number = 0;
    for (const char16_t c : value) {
        if (c < u'0' || c > u'9') return false;
        number = number * 10 + (c - u'0');
    }
    return number >= least && number <= std::numeric_limits<int32_t>::max();
}

std::string Shown(const Text& value) {
    const std::string bytes = platform::ToBytes(value.substr(0, SHOWN_VALUE));
    return "\"" + platform::Printable(bytes) + (value.size() > SHOWN_VALUE ? "...\"" : "\"");
}

} // namespace

bool IsSwitch(const Text& value) {
    return value == u"0" || value == u"1";
}

bool IsCount(const Text& value) {
    return IsNumberFrom(value, 0);
}

bool IsPosition(const Text& value) {
    return IsNumberFrom(value, 1);
}

OptionalValues::OptionalValues(std::span<const OptionalSetting> table) {
    values_.reserve(table.size());
    for (const OptionalSetting& setting : table)
        values_.emplace_back(setting.def);
}

int32_t OptionalValues::Number(size_t index) const {
    return platform::TextToInt(values_[index]);
}

OptionalReading ReadOptionalSettings(const TTarnIni& ini, std::span<const OptionalSetting> table) {
    OptionalReading reading{OptionalValues(table), {}};
    for (size_t index = 0; index < table.size(); ++index) {
        const OptionalSetting& setting = table[index];
        Text value = ini.GetSectionValue(setting.section, setting.key);
        if (value.empty()) continue;
        if (setting.check(value)) {
            reading.values.Set(index, std::move(value));
            continue;
        }
        reading.refusals.push_back("[" + platform::ToBytes(setting.section) + "] " +
                                   platform::ToBytes(setting.key) + "=" + Shown(value) +
                                   " is not " + setting.accepts + "; the default " +
                                   platform::ToBytes(setting.def) + " is used");
    }
    return reading;
}

} // namespace cadexa
