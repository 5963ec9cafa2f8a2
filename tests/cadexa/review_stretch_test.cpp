// The stretch the coach has the player review: the ten characters with the most misses, recent
// ones weighing more, the earliest among equals; and how a miss and a new start change weights.
#include "cadexa/review_stretch.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace cadexa {
namespace {

using Counts = std::vector<uint32_t>;

struct StretchCase {
    const char* name;
    Counts misses;
    Counts recent;
    size_t length;
    std::optional<size_t> start;
};

class ReviewedStretch : public testing::TestWithParam<StretchCase> {};

TEST_P(ReviewedStretch, startsWhereTheMostWeightLies) {
    const StretchCase& c = GetParam();
    SequenceRecord record;
    record.misses = c.misses;
    record.recent = c.recent;
    EXPECT_EQ(ReviewStart(record, c.length), c.start);
}

// Ten zeros, to place a weight at the tenth character and beyond.
Counts After(size_t zeros, Counts tail) {
    Counts counts(zeros, 0);
    counts.insert(counts.end(), tail.begin(), tail.end());
    return counts;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewedStretch,
    testing::Values(
        StretchCase{"noMisses", {}, {}, 401, std::nullopt},
        StretchCase{"onlyZeros", {0, 0, 0}, {0, 0}, 401, std::nullopt},
        StretchCase{"oneMissEarly", {0, 0, 1}, {}, 401, 0},
        // The stretch ends on the missed character: the earliest of the equal stretches.
        StretchCase{"oneMissLate", After(30, {1}), {}, 401, 21},
        StretchCase{
            "twoMissesInOneStretch", After(20, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}), {}, 401, 20},
        StretchCase{"theDenserOfTwo", After(5, {2}), After(25, {1, 1, 1}), 401, 18},
        StretchCase{"recentOutweighsOld", After(5, {3}), After(40, {4}), 401, 31},
        StretchCase{"oldAndRecentAddUp", After(5, {3}), After(5, {1}), 401, 0},
        StretchCase{"nearTheEndStaysInside", After(398, {0, 0, 5}), {}, 401, 391},
        StretchCase{"shorterThanAStretch", {0, 0, 0, 2}, {}, 6, 0},
        StretchCase{"missesPastTheEndIgnored", After(8, {0, 0, 9}), {}, 9, std::nullopt}),
    [](const testing::TestParamInfo<StretchCase>& tested) { return tested.param.name; });

TEST(ReviewWeights, aMissCountsOnceForEverAndMoreWhileRecent) {
    SequenceRecord record;
    CountMiss(record, 3);
    CountMiss(record, 3);
    CountMiss(record, 1);
    EXPECT_EQ(record.misses, (Counts{0, 1, 0, 2}));
    EXPECT_EQ(record.recent, (Counts{0, RECENT_MISS_WEIGHT, 0, 2 * RECENT_MISS_WEIGHT}));

    std::vector<uint32_t> seen;
    for (int start = 0; start < 5; ++start) {
        AgeRecentMisses(record);
        seen.push_back(record.recent[1]);
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{4, 2, 1, 0, 0}));
    EXPECT_EQ(record.misses, (Counts{0, 1, 0, 2})) << "ageing leaves the counts";
}

TEST(ReviewWeights, aCountAtItsLargestStaysThere) {
    SequenceRecord record;
    record.misses = {UINT32_MAX};
    record.recent = {UINT32_MAX - 1};
    CountMiss(record, 0);
    EXPECT_EQ(record.misses[0], UINT32_MAX);
    EXPECT_EQ(record.recent[0], UINT32_MAX);
}

} // namespace
} // namespace cadexa
