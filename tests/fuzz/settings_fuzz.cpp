// The settings reader and writer under any bytes. What the reader takes from the input is
// written, read back and written again: the second reading must take in the whole file, hold the
// same sections, keys and values, and the second writing must give the very same bytes. The same
// holds after the game's eight settings are filled in, as start-up does before it saves.
#include "cadexa/ini.h"
#include "cadexa/settings.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace {

using cadexa::TTarnIni;

std::vector<std::pair<cadexa::Text, std::map<cadexa::Text, cadexa::Text>>>
Contents(const TTarnIni& ini) {
    std::vector<std::pair<cadexa::Text, std::map<cadexa::Text, cadexa::Text>>> contents;
    for (const cadexa::TIniSection& section : ini.Sections->_sections)
        contents.emplace_back(section.Name, std::map<cadexa::Text, cadexa::Text>(
                                                section.Values.begin(), section.Values.end()));
    return contents;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "round trip broken: %s\n", what);
    std::abort();
}

void CheckRoundTrip(const TTarnIni& first) {
    const platform::Bytes saved = first.GetIniBytes();
    const auto second = TTarnIni::Create(u"second.ini");
    const std::string loss = second->LoadBytes(saved);
    if (!loss.empty()) Fail(("what it wrote is not read whole: " + loss).c_str());
    if (Contents(*second) != Contents(first)) Fail("the keys read back differ");
    if (second->GetIniBytes() != saved) Fail("the second save differs from the first");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto ini = TTarnIni::Create(u"first.ini");
    ini->LoadBytes({data, size});
    CheckRoundTrip(*ini);
    cadexa::ConvertSettings(cadexa::ReadSettings(*ini));
    CheckRoundTrip(*ini);
    return 0;
}
