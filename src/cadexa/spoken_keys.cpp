/*
 * Looks words up in KEY_WORDS front to back, so the table alone decides what can be said.
 */
#include "cadexa/spoken_keys.h"

namespace cadexa {

std::vector<std::string_view> KeyWordList() {
    std::vector<std::string_view> words;
    words.reserve(KEY_WORDS.size());
    for (const KeyWord& keyWord : KEY_WORDS)
        words.push_back(keyWord.word);
    return words;
}

std::optional<int32_t> KeyOfWord(std::string_view word) {
    // The match is exact, case included.
    for (const KeyWord& keyWord : KEY_WORDS)
        if (keyWord.word == word) return keyWord.key;
    return std::nullopt;
}

} // namespace cadexa
