#pragma once
// What the coach remembers of one sequence between games: how far the player got, how long they
// played and where they missed. The records file holds one of these a sequence; the picture of
// misses and the choice of the stretch to review read it.
#include <cstdint>
#include <string>
#include <vector>

namespace cadexa {

struct SequenceRecord {
    std::string key;        // a short digest of the whole sequence, which may be megabytes long
    std::u16string opening; // its first characters, for a person reading the file
    uint32_t best = 0;      // the highest level completed
    uint32_t levels = 0;    // levels completed, all games together
    uint32_t fails = 0;     // wrong answers, all games together
    uint64_t secondsPlayed = 0;
    std::vector<uint32_t> misses; // wrong answers at each character, 0 the sequence's first
    // The same misses weighted by how recent they are (review_stretch.h): each adds a weight
    // that halves at every start of the game.
    std::vector<uint32_t> recent;
};

} // namespace cadexa
