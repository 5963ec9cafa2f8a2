// The records kept while a game runs: what a level and a miss change, the time played from the
// clock readings handed in, and the file written with each, read back as a later start reads it.
#include "cadexa/record_keeper.h"
#include "cadexa/review_stretch.h"
#include "temp_folder.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace cadexa {
namespace {

using Counts = std::vector<uint32_t>;

class KeptRecords : public testing::Test {
  protected:
    // Declared before path, whose initializer calls it: members are initialized in the order they
    // are declared.
    testing_support::TempFolder folder;
    std::string path = folder.PathOf("records.ini");

    // The record of the sequence as a later start finds it in the file.
    SequenceRecord InFile(platform::TextView sequence) {
        // A fresh RecordsFile takes its data from the disk alone, so a change that stayed in the
        // keeper's memory fails the test.
        RecordsFile file(path);
        file.Load();
        return file.RecordFor(sequence);
    }
};

// The last level, 3, is below the best: it raises the count to 4 but leaves the best at 5.
TEST_F(KeptRecords, levelsRaiseTheBestAndAreWrittenAtOnce) {
    RecordKeeper keeper(path, u"3.14159", 0);
    for (const int32_t level : {3, 4, 5, 3})
        keeper.LevelCompleted(level, 0);
    keeper.Finish();
    for (const SequenceRecord& record : {keeper.Record(), InFile(u"3.14159")}) {
        EXPECT_EQ(record.best, 5u);
        EXPECT_EQ(record.levels, 4u);
        EXPECT_EQ(record.fails, 0u);
    }
    EXPECT_EQ(InFile(u"2.71828").levels, 0u) << "another sequence's record is apart";
}

// The miss at SIZE_MAX adds to the fails only, so there are four fails but three counted misses,
// and the lists end at place 2, the last one missed.
TEST_F(KeptRecords, missesCountAtTheirPositionAndEveryFailCounts) {
    RecordKeeper keeper(path, u"3.14159", 0);
    keeper.Missed(2, 0);
    keeper.Missed(2, 0);
    keeper.Missed(0, 0);
    keeper.Missed(SIZE_MAX, 0); // past the sequence's end: a fail at no character
    keeper.Finish();
    const SequenceRecord record = InFile(u"3.14159");
    EXPECT_EQ(record.fails, 4u);
    EXPECT_EQ(record.misses, (Counts{1, 0, 2}));
    EXPECT_EQ(record.recent, (Counts{RECENT_MISS_WEIGHT, 0, 2 * RECENT_MISS_WEIGHT}));
}

struct TimeCase {
    const char* name;
    int32_t start;
    std::vector<int32_t> saves; // clock readings
    uint64_t seconds;
};

class TimePlayed : public KeptRecords, public testing::WithParamInterface<TimeCase> {};

// The inner block ends the keeper's life before the file is read. Finish is not called here, so
// the time has to be on disk once the destructor has run.
TEST_P(TimePlayed, addsUpBetweenSavesWithoutLosingPartSeconds) {
    const TimeCase& c = GetParam();
    {
        RecordKeeper keeper(path, u"3.14", c.start);
        for (const int32_t now : c.saves)
            keeper.Save(now);
        EXPECT_EQ(keeper.Record().secondsPlayed, c.seconds);
    }
    EXPECT_EQ(InFile(u"3.14").secondsPlayed, c.seconds) << "written by the time it is gone";
}

// Part seconds add up: 600 + 600 + 300 ms give 1 second, though no single step reaches one. Across
// the wrap, 499 + 1 + 1500 ms make 2. A clock going back from 5000 to 3000 adds nothing but
// becomes the new base, so the step to 4500 counts 1500 ms.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimePlayed,
    testing::Values(TimeCase{"underASecond", 1000, {1999}, 0},
                    TimeCase{"partSecondsCarried", 1000, {1600, 2200, 2500}, 1},
                    TimeCase{"minutes", 0, {60000, 150000}, 150},
                    TimeCase{"acrossTheClocksWrap", INT32_MAX - 499, {INT32_MIN + 1500}, 2},
                    TimeCase{"clockGoneBackAddsNothing", 5000, {3000, 4500}, 1}),
    [](const testing::TestParamInfo<TimeCase>& tested) { return tested.param.name; });

// The first keeper must be gone before the second loads the file. Its miss came after its own
// start, so only the second start halves the recent weight; best and misses stay as they were.
TEST_F(KeptRecords, aNewStartAgesTheRecentMissesAndKeepsTheRest) {
    {
        RecordKeeper keeper(path, u"3.14159", 0);
        keeper.LevelCompleted(4, 0);
        keeper.Missed(1, 0);
    }
    RecordKeeper again(path, u"3.14159", 0);
    EXPECT_EQ(again.Record().best, 4u);
    EXPECT_EQ(again.Record().misses, (Counts{0, 1}));
    EXPECT_EQ(again.Record().recent, (Counts{0, RECENT_MISS_WEIGHT / 2}));
}

TEST_F(KeptRecords, aFileLeftAloneIsNeverWritten) {
    // A directory in the file's place makes it unreadable as records.
    std::filesystem::create_directory(path);
    // Capture begins before the keeper is made, so that what loading says stays out of the test's
    // output.
    testing::internal::CaptureStderr();
    RecordKeeper keeper(path, u"3.14159", 0);
    keeper.LevelCompleted(4, 0);
    keeper.Finish();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(keeper.Record().best, 4u) << "kept for the game all the same";
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // The directory is the only entry: no backup or other file was put beside it.
    EXPECT_EQ(folder.EntryCount(), 1u);
}

} // namespace
} // namespace cadexa
