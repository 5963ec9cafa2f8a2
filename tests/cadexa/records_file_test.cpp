// The records file: the counts' short form, the sequence's digest and opening, records read
// back as written, and a file the game cannot fully take in kept as a backup with one line.
#include "cadexa/records_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace cadexa {
namespace {

using Counts = std::vector<uint32_t>;

struct CountsCase {
    const char* name;
    Counts counts;
    const char* text;
};

class CountsText : public testing::TestWithParam<CountsCase> {};

// Zeros at the end are not written, so they cannot come back: {1, 0, 0, 0} becomes "1" and reads
// back as {1}. The expected list is trimmed the same way before it is compared.
TEST_P(CountsText, foldsRunsAndReadsBack) {
    const CountsCase& c = GetParam();
    EXPECT_EQ(EncodeCounts(c.counts), c.text);
    Counts trimmed = c.counts;
    while (!trimmed.empty() && trimmed.back() == 0)
        trimmed.pop_back();
    EXPECT_EQ(DecodeCounts(c.text), trimmed);
}

// A run is written as value*length, so {3, 3, 0, 7, 7, 7} gives "3*2 0 7*3"; a zero standing alone
// stays a plain 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountsText,
    testing::Values(CountsCase{"none", {}, ""}, CountsCase{"onlyZeros", {0, 0, 0}, ""},
                    CountsCase{"single", {4}, "4"},
                    CountsCase{"zerosFolded", {0, 0, 0, 0, 2, 1}, "0*4 2 1"},
                    CountsCase{"trailingZerosLeftOut", {1, 0, 0, 0}, "1"},
                    CountsCase{"equalCountsFolded", {3, 3, 0, 7, 7, 7}, "3*2 0 7*3"},
                    CountsCase{"largest", {4294967295u}, "4294967295"}),
    [](const testing::TestParamInfo<CountsCase>& tested) { return tested.param.name; });

class RefusedCounts : public testing::TestWithParam<const char*> {};

// Refused text gives nullopt, which differs from an empty list of counts: a caller can tell damage
// from a record without misses.
TEST_P(RefusedCounts, areNoCounts) {
    EXPECT_EQ(DecodeCounts(GetParam()), std::nullopt) << GetParam();
}

// Counts are plain digits parted by exactly one space, with at most one star and a run length
// above zero. 4294967296 is one more than a uint32_t holds. The last two runs pass the limit of
// 16777216 places, one by its own length and the other by the count that follows it.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedCounts,
                         testing::Values("1 ", " 1", "1  2", "a", "-1", "+1", "1*0", "1*", "*2",
                                         "1*2*3", "4294967296", "0*16777217", "0*16777216 1",
                                         "1,2"));

// 16777215 zeros and the 9 make exactly MAX_POSITIONS places, the longest list accepted; one more
// is refused above.
TEST(RecordsFile, decodesTheLargestRecordItKeeps) {
    const auto counts = DecodeCounts("0*16777215 9");
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->size(), MAX_POSITIONS);
    EXPECT_EQ(counts->back(), 9u);
}

// The sequences include the same characters in another order and one that differs only by a
// trailing space, so the key must depend on order and on every character here.
TEST(SequenceKey, isSixteenHexDigitsThatTellSequencesApart) {
    const std::vector<platform::Text> sequences = {u"", u"3.14", u"3.15", u"4.13", u"3.14 "};
    std::vector<std::string> keys;
    for (const platform::Text& sequence : sequences) {
        const std::string key = SequenceKey(sequence);
        EXPECT_EQ(key.size(), 16u);
        EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
        // Counted before the key is added, or it would find itself.
        EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << key;
        keys.push_back(key);
    }
    // The same sequence must give the same key on a second call, as a record is looked up by it.
    EXPECT_EQ(SequenceKey(u"3.14"), keys[1]);
}

struct OpeningCase {
    const char* name;
    platform::Text sequence;
    platform::Text opening;
};

class Opening : public testing::TestWithParam<OpeningCase> {};

TEST_P(Opening, keepsTheFirstCharactersOnOneLine) {
    EXPECT_EQ(SequenceOpening(GetParam().sequence), GetParam().opening);
}

// The cut comes after 24 code units: "3." and 22 digits. Characters are replaced one for one, so
// the carriage return and line feed become two question marks and the length stays. In the last
// case a cut at 24 would keep only the first byte of a pair, so the opening ends at 23.
INSTANTIATE_TEST_SUITE_P(
    Cases, Opening,
    testing::Values(OpeningCase{"short", u"6.62606824", u"6.62606824"},
                    OpeningCase{"cutAt24", u"3.1415926535897932384626433832",
                                u"3.1415926535897932384626"},
                    OpeningCase{"lineBreakingCharacters", u"1;2\"3=4\r\n5\x7f", u"1?2?3?4??5?"},
                    // "é" as its two bytes, one a code unit, starting at the 24th.
                    OpeningCase{"notInsideACharacter", u"12345678901234567890123\xc3\xa9",
                                u"12345678901234567890123"}),
    [](const testing::TestParamInfo<OpeningCase>& tested) { return tested.param.name; });

// The numbers differ from field to field, so two fields swapped in the file would show: a best of
// 7 gives 21 levels and 8 fails. The seconds exceed 32 bits, which catches a narrowing on the way.
// Both lists end in a count other than zero, because trailing zeros would not be read back.
SequenceRecord Filled(platform::TextView sequence, uint32_t best) {
    SequenceRecord record;
    record.key = SequenceKey(sequence);
    record.opening = SequenceOpening(sequence);
    record.best = best;
    record.levels = best * 3;
    record.fails = best + 1;
    record.secondsPlayed = 5000000000u + best;
    record.misses = {0, 0, best, 1, 1};
    record.recent = {0, 8, 0, 4};
    return record;
}

// Compares field by field so that a failure names the field. A field added to SequenceRecord has
// to be added here and in Filled, or its round trip goes unchecked.
void ExpectSame(const SequenceRecord& a, const SequenceRecord& b) {
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.opening, b.opening);
    EXPECT_EQ(a.best, b.best);
    EXPECT_EQ(a.levels, b.levels);
    EXPECT_EQ(a.fails, b.fails);
    EXPECT_EQ(a.secondsPlayed, b.secondsPlayed);
    EXPECT_EQ(a.misses, b.misses);
    EXPECT_EQ(a.recent, b.recent);
}

class RecordsFileOnDisk : public testing::Test {
  protected:
    // Must stay above path, which is made from it.
    testing_support::TempFolder folder;
    std::string path = folder.PathOf("records.ini");

    // Loads the file, and what it says on stderr: one line, naming the file.
    std::string LoadSaying(RecordsFile& records) {
        testing::internal::CaptureStderr();
        records.Load();
        const std::string said = testing::internal::GetCapturedStderr();
        // These checks are EXPECTs because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns a string.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(path), std::string::npos) << said;
        return said;
    }

    // Puts the serialized bytes on disk through the test's own folder, so the round trip checks
    // Bytes and Load without the game's own way of saving.
    void WriteRecords(const RecordsFile& records) {
        const platform::Bytes bytes = records.Bytes();
        folder.Write("records.ini", std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(RecordsFileOnDisk, readsBackEveryRecordAsWritten) {
    RecordsFile written(path);
    // RecordFor adds a record for a sequence it does not know and returns a reference to it, which
    // the assignment fills.
    written.RecordFor(u"3.14159") = Filled(u"3.14159", 7);
    written.RecordFor(u"6.62606824") = Filled(u"6.62606824", 12);
    WriteRecords(written);

    RecordsFile read(path);
    testing::internal::CaptureStderr();
    read.Load();
    // A sound file loads without a word; only trouble is reported on stderr.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // An ASSERT, since the loop below indexes both records and would read past the end of a
    // shorter list.
    ASSERT_EQ(read.Records().size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        ExpectSame(read.Records()[i], written.Records()[i]);
    EXPECT_EQ(read.RecordFor(u"6.62606824").best, 12u) << "found, not made anew";
    // Had the lookup missed, RecordFor would have added a third record.
    EXPECT_EQ(read.Records().size(), 2u);
}

// No file exists at the path here. That counts as a fresh start, not as a file to leave alone, so
// LeftAlone stays false.
TEST_F(RecordsFileOnDisk, startsAnEmptyRecordForANewSequence) {
    RecordsFile records(path);
    records.Load();
    const SequenceRecord& record = records.RecordFor(u"2.71828");
    EXPECT_EQ(record.key, SequenceKey(u"2.71828"));
    EXPECT_EQ(record.opening, u"2.71828");
    EXPECT_EQ(record.best, 0u);
    EXPECT_TRUE(record.misses.empty());
    EXPECT_FALSE(records.LeftAlone());
}

struct DamageCase {
    const char* name;
    const char* text;
    const char* cause; // in the line
};

class DamagedRecords : public RecordsFileOnDisk, public testing::WithParamInterface<DamageCase> {};

// The file is set aside as a whole, even when part of it could be read: in unknownKey a valid
// Best=3 comes before the bad key, yet no record is kept. The backup must match the old text
// exactly, line endings included. LeftAlone is false because the old content now lives in the
// backup.
TEST_P(DamagedRecords, areKeptAsABackupWithOneLineBeforeNewOnesStart) {
    const DamageCase& c = GetParam();
    folder.Write("records.ini", c.text);
    RecordsFile records(path);
    const std::string said = LoadSaying(records);
    EXPECT_NE(said.find(c.cause), std::string::npos) << said;
    EXPECT_NE(said.find("records.ini.bak"), std::string::npos) << said;
    EXPECT_EQ(folder.Read("records.ini.bak"), c.text);
    EXPECT_TRUE(records.Records().empty());
    EXPECT_FALSE(records.LeftAlone());
}

// Each cause is a piece of the message that points to the trouble: the offending line, key or
// section, or a phrase for what is wrong. The digest used is sixteen hex digits, so in those cases
// only the intended damage is at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecords,
    testing::Values(
        DamageCase{"keyOutsideASection", "Best=3\r\n", "outside any section"},
        DamageCase{"notACount", "[0123456789abcdef]\r\nBest=three\r\n", "Best=three"},
        DamageCase{"negative", "[0123456789abcdef]\r\nFails=-1\r\n", "Fails=-1"},
        DamageCase{"badMisses", "[0123456789abcdef]\r\nMisses=1,2\r\n", "Misses=1,2"},
        DamageCase{"unknownKey", "[0123456789abcdef]\r\nBest=3\r\nStreak=4\r\n", "Streak"},
        DamageCase{"notADigest", "[pi]\r\nBest=3\r\n", "[pi]"},
        DamageCase{"twice", "[0123456789abcdef]\r\nBest=3\r\n[0123456789abcdef]\r\nBest=4\r\n",
                   "twice"}),
    [](const testing::TestParamInfo<DamageCase>& tested) { return tested.param.name; });

// Unlike a damaged file, one that cannot be read at all gets no backup and is marked as left
// alone. LoadSaying still checks that exactly one line was said and that it names the path, though
// its result is not used here.
TEST_F(RecordsFileOnDisk, leavesAloneWhatItCannotRead) {
    std::filesystem::create_directory(path);
    RecordsFile records(path);
    LoadSaying(records);
    EXPECT_TRUE(records.LeftAlone());
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(folder.IsFile("records.ini.bak"));
}

} // namespace
} // namespace cadexa
