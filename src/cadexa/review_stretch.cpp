#include "cadexa/review_stretch.h"

#include <algorithm>
#include <vector>

namespace cadexa {
namespace {

// Saturating: a count a player could never reach is better stuck than wrapped to nothing.
void Add(std::vector<uint32_t>& counts, size_t position, uint32_t amount) {
    if (counts.size() <= position) counts.resize(position + 1);
    const uint32_t room = UINT32_MAX - counts[position];
    counts[position] += std::min(amount, room);
}

uint64_t Weight(const SequenceRecord& record, size_t position) {
    uint64_t weight = 0;
    if (position < record.misses.size()) weight += record.misses[position];
    if (position < record.recent.size()) weight += record.recent[position];
    return weight;
}

} // namespace

void CountMiss(SequenceRecord& record, size_t position) {
    Add(record.misses, position, 1);
    Add(record.recent, position, RECENT_MISS_WEIGHT);
}

void AgeRecentMisses(SequenceRecord& record) {
    for (uint32_t& weight : record.recent)
        weight /= 2;
}

std::optional<size_t> ReviewStart(const SequenceRecord& record, size_t sequenceLength) {
    // Only characters with a weight can raise a score, and none lies past the longer list.
    const size_t weighed =
        std::min(std::max(record.misses.size(), record.recent.size()), sequenceLength);
    const size_t lastStart = sequenceLength > REVIEW_STRETCH ? sequenceLength - REVIEW_STRETCH : 0;
    uint64_t score = 0;
    for (size_t position = 0; position < std::min(REVIEW_STRETCH, weighed); ++position)
        score += Weight(record, position);
    uint64_t best = score;
    size_t bestStart = 0;
    // The window slides one character at a time: in comes its last, out goes the one before.
    for (size_t start = 1; start <= std::min(lastStart, weighed); ++start) {
        score += Weight(record, start + REVIEW_STRETCH - 1);
        score -= Weight(record, start - 1);
        if (score > best) {
            best = score;
            bestStart = start;
        }
    }
    if (best == 0) return std::nullopt;
    return bestStart;
}

} // namespace cadexa
