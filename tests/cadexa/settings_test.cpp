/*
 * Checks the way from the bytes of a settings file to the values the game plays with, and back to
 * the bytes written. The first cases look up single keys in an ini object in memory, the next run
 * LoadSettingsFile on real paths, and the later ones hand texts straight to ConvertSettings or
 * SettingAsWritten. Documents are compared byte for byte with \r\n line ends, so a change in the
 * order of keys or sections fails here. Each test that touches the disk has a TempFolder object of
 * its own, so no test depends on files another one left.
 */
#include "cadexa/settings.h"
#include "cadexa/temp_folder.h"
#include "support/first_run_settings.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace cadexa {
namespace {

using namespace std::string_literals;

// One text serves both as input and output of the round trip and as the file a first run must
// create, so the two tests cannot drift apart.
const std::string& FIRST_RUN_FILE = testing_support::FirstRunSettings();

// The file is what lies on disk before the lookup, the result what the lookup returns, and the
// document the whole ini text afterwards, other sections included.
struct LoadDefCase {
    const char* name;
    std::string file;
    const char16_t* section;
    const char16_t* key;
    const char16_t* def;
    const char16_t* result;
    std::string document;
};

// GoogleTest finds this function through the namespace of its argument and then prints the case's
// name instead of the raw bytes of the struct. It has to stay in the same namespace as the type.
void PrintTo(const LoadDefCase& c, std::ostream* os) {
    *os << c.name;
}

class IniLoadDefTest : public testing::TestWithParam<LoadDefCase> {
  protected:
    // GoogleTest builds a new fixture for every case, so test.ini is written into a folder object
    // that no other case shares.
    testing_support::TempFolder folder;
};

TEST_P(IniLoadDefTest, ReturnsTheStoredValueOrStoresTheDefault) {
    const LoadDefCase& c = GetParam();
    folder.Write("test.ini", c.file);
    auto ini = TTarnIni::Create(folder.TextPathOf("test.ini"));
    ini->Load();
    // The lookup has to come before GetIniText, because it may change the object: a missing or
    // empty key gets the default stored. The document checked below is the one in memory.
    EXPECT_EQ(IniLoadDef(*ini, c.section, c.key, c.def), Text(c.result));
    EXPECT_EQ(platform::ToBytes(ini->GetIniText()), c.document);
}

// Keys come out sorted within their section, so the added j=d stands before the k=1 that was there
// first. A section not found is appended at the end, and names must match in letter case. Blanks
// around a value are dropped, but its text is not converted: " 12px " gives 12px, not 12. With an
// empty default the key is still written, as k= with nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniLoadDefTest,
    testing::Values(LoadDefCase{"AMissingSectionIsAppendedWithTheDefault", "[A]\nk=1\n", u"B", u"k",
                                u"d", u"d", "[A]\r\nk=1\r\n\r\n[B]\r\nk=d\r\n\r\n"},
                    LoadDefCase{"AMissingKeyGetsTheDefault", "[A]\nk=1\n", u"A", u"j", u"d", u"d",
                                "[A]\r\nj=d\r\nk=1\r\n\r\n"},
                    LoadDefCase{"AnEmptyValueIsReplacedByTheDefault", "[A]\nk=\n", u"A", u"k", u"d",
                                u"d", "[A]\r\nk=d\r\n\r\n"},
                    LoadDefCase{"AStoredValueIsReturnedUnconverted", "[A]\nk= 12px \n", u"A", u"k",
                                u"d", u"12px", "[A]\r\nk=12px\r\n\r\n"},
                    LoadDefCase{"AnEmptyDefaultLeavesTheKeyEmpty", "", u"A", u"k", u"", u"",
                                "[A]\r\nk=\r\n\r\n"},
                    LoadDefCase{"LetterCaseMakesAnotherSection", "[settings]\nWidth=800\n",
                                u"Settings", u"Width", u"500", u"500",
                                "[settings]\r\nWidth=800\r\n\r\n[Settings]\r\nWidth=500\r\n\r\n"},
                    LoadDefCase{"TheFirstSectionOfTheNameIsUsed", "[A]\n[A]\n", u"A", u"k", u"d",
                                u"d", "[A]\r\nk=d\r\n\r\n[A]\r\n\r\n"}),
    [](const testing::TestParamInfo<LoadDefCase>& test) { return std::string(test.param.name); });

struct StartUpCase {
    const char* name;
    std::string file;
    std::string saved;
};

void PrintTo(const StartUpCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsStartUp : public testing::TestWithParam<StartUpCase> {
  protected:
    testing_support::TempFolder folder;
};

TEST_P(SettingsStartUp, CompletesTheFileAndWritesItOnce) {
    folder.Write("settings.ini", GetParam().file);
    // The returned settings are dropped here, as these cases judge only the bytes left on disk.
    LoadSettingsFile(folder.TextPathOf("settings.ini"));
    EXPECT_EQ(folder.Read("settings.ini"), GetParam().saved);
}

// Sections keep the order of the file and missing ones follow, Game before Settings when both are
// new. Keys are sorted, so a lone Width=800 ends up between Sound Volume and X. When [Settings]
// appears twice, the Width=800 of the second moves into the first, which also takes the defaults,
// and the second stays behind as an empty header. Start=0 is a stored value and is kept; only an
// empty Start counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStartUp,
    testing::Values(
        StartUpCase{"AFileItWroteStaysByteForByte", FIRST_RUN_FILE, FIRST_RUN_FILE},
        StartUpCase{"MissingKeysAreAddedAfterTheExistingOnes", "[Settings]\nWidth=800\n",
                    "[Settings]\r\nFullscreen=0\r\nHeight=400\r\nPreview Time=40\r\n"
                    "Sound Volume=100\r\nWidth=800\r\nX=5\r\n\r\n"
                    "[Game]\r\nStart=3\r\nString=pi\r\n\r\n"},
        StartUpCase{
            "AnEmptyStartIsReplaced", "[Game]\nStart=\n",
            "[Game]\r\nStart=3\r\nString=pi\r\n\r\n[Settings]\r\nFullscreen=0\r\n"
            "Height=400\r\nPreview Time=40\r\nSound Volume=100\r\nWidth=500\r\nX=5\r\n\r\n"},
        StartUpCase{
            "AStartOfZeroStays", "[Game]\nStart=0\n",
            "[Game]\r\nStart=0\r\nString=pi\r\n\r\n[Settings]\r\nFullscreen=0\r\n"
            "Height=400\r\nPreview Time=40\r\nSound Volume=100\r\nWidth=500\r\nX=5\r\n\r\n"},
        StartUpCase{"UnknownSectionsAndKeysAreKeptButCommentsAreNot",
                    "; mine\n[Extra]\nz = 1 ; note\n[Game]\nString = Pi day\nSpare=x\n",
                    "[Extra]\r\nz=1\r\n\r\n[Game]\r\nSpare=x\r\nStart=3\r\nString=Pi day\r\n\r\n"
                    "[Settings]\r\nFullscreen=0\r\nHeight=400\r\nPreview Time=40\r\n"
                    "Sound Volume=100\r\nWidth=500\r\nX=5\r\n\r\n"},
        StartUpCase{"TheFirstOfARepeatedSectionTakesTheDefaults",
                    "[Settings]\n[Game]\nString=e\n[Settings]\nWidth=800\n",
                    "[Settings]\r\nFullscreen=0\r\nHeight=400\r\nPreview Time=40\r\n"
                    "Sound Volume=100\r\nWidth=800\r\nX=5\r\n\r\n"
                    "[Game]\r\nStart=3\r\nString=e\r\n\r\n[Settings]\r\n\r\n"},
        StartUpCase{"ALowerCaseSectionStaysUnusedBesideTheRealOne", "[settings]\nWidth=800\n",
                    "[settings]\r\nWidth=800\r\n\r\n[Game]\r\nStart=3\r\nString=pi\r\n\r\n"
                    "[Settings]\r\nFullscreen=0\r\nHeight=400\r\nPreview Time=40\r\n"
                    "Sound Volume=100\r\nWidth=500\r\nX=5\r\n\r\n"}),
    [](const testing::TestParamInfo<StartUpCase>& test) { return std::string(test.param.name); });

TEST(SettingsFirstRun, CreatesTheTwelveLineFileAndStartsWithTheDefaults) {
    testing_support::TempFolder folder;
    const GameSettings settings = LoadSettingsFile(folder.TextPathOf("settings.ini"));
    const std::string file = folder.Read("settings.ini");
    // With two-byte line ends, the [Game] part with its blank line takes 30 bytes and the
    // [Settings] part 91, which makes 121.
    EXPECT_EQ(file.size(), 121u);
    EXPECT_EQ(file, FIRST_RUN_FILE);
    EXPECT_EQ(settings.sequence, SequenceChoice::Pi);
    EXPECT_EQ(settings.start, 3);
    EXPECT_EQ(settings.width, 500);
    EXPECT_EQ(settings.height, 400);
    EXPECT_EQ(settings.colourDepth, 0);
    EXPECT_EQ(settings.x, 5);
    EXPECT_EQ(settings.volume, 1.0f);
    // 1.0 comes out exactly, but the pace is Preview Time divided by a rounded constant, 40 /
    // 33.333332f, so it is compared with a tolerance.
    EXPECT_FLOAT_EQ(settings.speedMulti, 1.2f);
}

TEST(SettingsValues, ADirectoryAtThePathIsNeitherReadNorWrittenAndTheDefaultsApply) {
    testing_support::TempFolder folder;
    // A directory of that name takes up the path, so the load can neither open it as a file nor
    // put one in its place.
    std::filesystem::create_directory(folder.Path() / "settings.ini");
    const GameSettings settings = LoadSettingsFile(folder.TextPathOf("settings.ini"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / "settings.ini"));
    EXPECT_EQ(folder.EntryCount(), 1u);
    EXPECT_EQ(settings.width, 500);
    EXPECT_EQ(settings.start, 3);
}

TEST(SettingsValues, AFolderThatCannotBeWrittenStillGivesTheValuesRead) {
    testing_support::TempFolder folder;
    // The folder named missing is never made, so there is nowhere to write. The count of 0 also
    // shows that LoadSettingsFile does not create folders; ReadPlayerSettings is the one that
    // does.
    const GameSettings settings = LoadSettingsFile(folder.TextPathOf("missing/settings.ini"));
    EXPECT_EQ(folder.EntryCount(), 0u);
    EXPECT_EQ(settings.height, 400);
    EXPECT_EQ(settings.x, 5);
}

TEST(SettingsValues, ReadsTheStoredValuesOfEveryKey) {
    testing_support::TempFolder folder;
    // Every value differs from its default, so a key that was skipped and fell back to the default
    // would fail its check. Start=0 also shows that zero is taken as given.
    folder.Write("settings.ini", "[Game]\nString=h\nStart=0\n[Settings]\nWidth=800\n"
                                 "Height=600\nFullscreen=1\nX=-7\nSound Volume=50\n"
                                 "Preview Time=100\n");
    const GameSettings settings = LoadSettingsFile(folder.TextPathOf("settings.ini"));
    EXPECT_EQ(settings.sequence, SequenceChoice::Planck);
    EXPECT_EQ(settings.start, 0);
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
    EXPECT_EQ(settings.colourDepth, 32);
    EXPECT_EQ(settings.x, -7);
    EXPECT_EQ(settings.volume, 0.5f);
    EXPECT_FLOAT_EQ(settings.speedMulti, 3.0f);
}

struct SequenceCase {
    const char16_t* string;
    SequenceChoice expected;
};

class SequenceChoiceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceChoiceTest, IgnoresLetterCaseForTheBuiltInNamesOnly) {
    SettingTexts texts;
    // The other texts stay as SettingTexts constructs them, since only the sequence is checked.
    texts.string = GetParam().string;
    const GameSettings settings = ConvertSettings(texts);
    EXPECT_EQ(settings.sequence, GetParam().expected);
    // The player's own spelling must survive even when the choice ignores letter case.
    EXPECT_EQ(settings.sequenceText, Text(GetParam().string));
}

// The whole text has to match a built-in name: "Pi day" begins with one and is still an own
// sequence, and so is " pi", because ConvertSettings does not trim. In a file the ini reading has
// already dropped such blanks.
INSTANTIATE_TEST_SUITE_P(Cases, SequenceChoiceTest,
                         testing::Values(SequenceCase{u"pi", SequenceChoice::Pi},
                                         SequenceCase{u"PI", SequenceChoice::Pi},
                                         SequenceCase{u"Pi", SequenceChoice::Pi},
                                         SequenceCase{u"h", SequenceChoice::Planck},
                                         SequenceCase{u"H", SequenceChoice::Planck},
                                         SequenceCase{u"Pi day", SequenceChoice::Own},
                                         SequenceCase{u"141", SequenceChoice::Own},
                                         SequenceCase{u" pi", SequenceChoice::Own},
                                         SequenceCase{u"", SequenceChoice::Own}));

struct NumberCase {
    const char16_t* text;
    int32_t integer;     // Start, Width, Height and X
    int32_t colourDepth; // Fullscreen
    float volume;        // Sound Volume
    float speedMulti;    // Preview Time
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << platform::ToBytes(c.text);
}

class NumberConversionTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberConversionTest, ConvertsEveryNumericSetting) {
    const Text text = GetParam().text;
    // The list fills the fields by position: String first, then Start, Width, Height, Fullscreen,
    // X, Sound Volume and Preview Time. A field inserted among them would shift the texts after it
    // without a compile error.
    const SettingTexts texts{u"pi", text, text, text, text, text, text, text};
    const GameSettings settings = ConvertSettings(texts);
    EXPECT_EQ(settings.start, GetParam().integer);
    EXPECT_EQ(settings.width, GetParam().integer);
    EXPECT_EQ(settings.height, GetParam().integer);
    EXPECT_EQ(settings.x, GetParam().integer);
    EXPECT_EQ(settings.colourDepth, GetParam().colourDepth);
    EXPECT_FLOAT_EQ(settings.volume, GetParam().volume);
    EXPECT_FLOAT_EQ(settings.speedMulti, GetParam().speedMulti);
}

// Fullscreen is the number times 32, the volume the number / 100 and the pace the number /
// 33.333332f: "12px" reads as 12 and gives 384, 0.12 and 0.36. A leading $ means hexadecimal, so
// $1F is 31. The volume is not limited at this stage, as -10 gives -0.1.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberConversionTest,
    testing::Values(NumberCase{u"0", 0, 0, 0.0f, 0.0f}, NumberCase{u"1", 1, 32, 0.01f, 0.03f},
                    NumberCase{u"40", 40, 1280, 0.4f, 1.2f},
                    NumberCase{u"50", 50, 1600, 0.5f, 1.5f},
                    NumberCase{u"100", 100, 3200, 1.0f, 3.0f},
                    NumberCase{u"12px", 12, 384, 0.12f, 0.36f},
                    NumberCase{u"$1F", 31, 992, 0.31f, 0.93f}, NumberCase{u"abc", 0, 0, 0.0f, 0.0f},
                    NumberCase{u"-10", -10, -320, -0.1f, -0.3f},
                    // Fullscreen wraps at 32 bits instead of overflowing.
                    NumberCase{u"$8000000", 0x8000000, 0, 1342177.28f, 4026532.0f}));

struct AsWrittenCase {
    const char* name;
    // Key and value own their text because some cases build it at run time, as Text(41, u'1')
    // does; a bare pointer to such a temporary would dangle by the time the test runs.
    Text key;
    Text value;
    std::string said;
};

void PrintTo(const AsWrittenCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingAsWrittenTest : public testing::TestWithParam<AsWrittenCase> {};

// What a message shows of a setting: the player's own text, unless it would garble the line.
TEST_P(SettingAsWrittenTest, showsTheKeyAndValueAsWrittenAndNothingThatGarblesTheLine) {
    EXPECT_EQ(SettingAsWritten(GetParam().key, GetParam().value), GetParam().said);
}

// The limit of 40 bytes counts the value alone, without the key. In the last case 39 ones are
// followed by a two-byte character, so byte 40 is only its first half and the cut moves back to
// 39. The "2" there is a separate literal because a hex escape would swallow it as another digit.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingAsWrittenTest,
    testing::Values(
        AsWrittenCase{"AsWritten", u"Fullscreen", u"2", "Fullscreen=2"},
        AsWrittenCase{"Empty", u"Width", u"", "Width="},
        AsWrittenCase{"BlanksAndUnitsKept", u"Sound Volume", u"50 %", "Sound Volume=50 %"},
        // UTF-8 bytes, one to a code unit as the file is read, come out as the same bytes.
        AsWrittenCase{"Utf8Kept", u"String", platform::ToText("\xcf\x80"), "String=\xcf\x80"},
        AsWrittenCase{"ControlsEscaped", u"Start", u"9\r\n\x1b[2J\x7f",
                      "Start=9\\x0d\\x0a\\x1b[2J\\x7f"},
        AsWrittenCase{"FortyBytesWhole", u"String", Text(40, u'1'),
                      "String=" + std::string(40, '1')},
        AsWrittenCase{"LongerCut", u"String", Text(41, u'1'),
                      "String=" + std::string(40, '1') + "..."},
        // The cut would fall inside a two-byte character: it falls before it.
        AsWrittenCase{"CutBeforeACharacter", u"String",
                      platform::ToText(std::string(39, '1') + "\xcf\x80" + "2"),
                      "String=" + std::string(39, '1') + "..."}),
    [](const testing::TestParamInfo<AsWrittenCase>& test) { return test.param.name; });

} // namespace
} // namespace cadexa
