#pragma once
// Which stretch of the sequence the coach has the player review: the REVIEW_STRETCH characters
// with the most misses, recent misses counting more. Each miss adds 1 to its character's count
// for ever and RECENT_MISS_WEIGHT to its recent weight; every start of the game first halves the
// recent weights (rounding down), so a miss counts 1 + 4 at the next start, 1 + 2 at the one
// after, then 1 + 1, then 1. A stretch scores the sum over its characters; the highest score
// wins, the earliest stretch among equals, and with no miss at all there is none to review.
#include "cadexa/sequence_record.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace cadexa {

inline constexpr size_t REVIEW_STRETCH = 10;
inline constexpr uint32_t RECENT_MISS_WEIGHT = 8;

// A miss at the character (0 the sequence's first) into both counts.
void CountMiss(SequenceRecord& record, size_t position);

// The halving of a new start.
void AgeRecentMisses(SequenceRecord& record);

// The first character (0 the sequence's first) of the stretch to review in a sequence of that
// length; nullopt when no character of it was ever missed.
std::optional<size_t> ReviewStart(const SequenceRecord& record, size_t sequenceLength);

} // namespace cadexa
