#pragma once
// The words a player says for the keypad's keys when the game listens: the digits' names, "oh"
// for zero as many recite it, and "point".
#include "cadexa/numpad.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace cadexa {

struct KeyWord {
    std::string_view word;
    int32_t key; // 0 to 9, or cxNumpad::POINT_KEY
};

inline constexpr std::array<KeyWord, 12> KEY_WORDS = {{
    {"zero", 0},
    {"oh", 0},
    {"one", 1},
    {"two", 2},
    {"three", 3},
    {"four", 4},
    {"five", 5},
    {"six", 6},
    {"seven", 7},
    {"eight", 8},
    {"nine", 9},
    {"point", cxNumpad::POINT_KEY},
}};

// The words alone, as the listener takes them.
std::vector<std::string_view> KeyWordList();

// The key the word presses; none for a word that names no key.
std::optional<int32_t> KeyOfWord(std::string_view word);

} // namespace cadexa
