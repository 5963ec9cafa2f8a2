/*
 * Checks ini documents from text to memory and back: files or byte strings are loaded into a
 * TTarnIni, and its contents are compared with hand-written expectations, with a model built
 * alongside, or with a second load of the bytes it wrote. Tables of cases pin down the parsing
 * rules, and generated inputs repeat them over thousands of headers and keys. Fixture tests then
 * edit sections directly and look at lookup, removal and order. The last group covers Save: when
 * it may replace a file, and what remains on disk and in memory when writing fails. Tests that
 * touch the disk do so in a temporary folder of their own.
 */
#include "cadexa/ini.h"
#include "cadexa/temp_folder.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <sys/resource.h>

namespace cadexa {
namespace {

using namespace std::string_literals;

// `name` becomes the suffix of the test's name, so it must be unique within the table and hold
// only characters GoogleTest accepts. `saved` is expected twice, from the document in memory and
// from the file written back.
struct LoadCase {
    const char* name;
    std::string file;
    std::string saved;
};

// GoogleTest finds this by the argument's type, so it has to stay in the type's namespace. Without
// it a failing case would be printed by the library's fallback instead of by name.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class IniLoad : public testing::TestWithParam<LoadCase> {
  protected:
    testing_support::TempFolder folder;
};

// The text is compared before Save, so a parsing error shows up separately from a writing error.
// Save needs the argument 1 here because the file already exists; with 0 the input would stay on
// disk.
TEST_P(IniLoad, ReadsTheFileAndWritesItBackNormalised) {
    folder.Write("test.ini", GetParam().file);
    auto ini = TTarnIni::Create(folder.TextPathOf("test.ini"));
    ini->Load();
    EXPECT_EQ(platform::ToBytes(ini->GetIniText()), GetParam().saved);
    ini->Save(1);
    EXPECT_EQ(folder.Read("test.ini"), GetParam().saved);
}

// KeyLinesOfEveryShape shows most of the rules at once. "a=b=c" keeps only "b", while the quotes
// in a2 protect the second equals sign. "[A] x" and "[" do not end in a bracket pair's close, so
// they are keys with empty values. The output is sorted by code: the empty key, then "Flag",
// "Sound Volume", "[", "[A] x", "a", "a2". The cases with zero bytes need the `s` suffix, since a
// plain literal would end at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniLoad,
    testing::Values(
        LoadCase{"CommentsAndSpacingAreDropped", "; settings\n[S]\n  k = v  ; note\n",
                 "[S]\r\nk=v\r\n\r\n"},
        LoadCase{"KeysAreSortedAndTheLastValueWins", "[S]\nb=2\na=1\na=3\n",
                 "[S]\r\na=3\r\nb=2\r\n\r\n"},
        LoadCase{"AKeyBeforeTheFirstHeaderEndsTheReading", "k=v\n[S]\nx=1\n", ""},
        LoadCase{"ARepeatedHeaderAddsAnEmptySection", "[A]\nx=1\n[A]\ny=2\n",
                 "[A]\r\nx=1\r\ny=2\r\n\r\n[A]\r\n\r\n"},
        LoadCase{"BlankLinesAreSkippedAndTheLastLineNeedsNoLineFeed", "\n \t \n[S]\n\t \nk=v",
                 "[S]\r\nk=v\r\n\r\n"},
        LoadCase{"AHeaderKeepsTheSpacesInItsName", "[ A ]\nk=v\n", "[ A ]\r\nk=v\r\n\r\n"},
        LoadCase{"CarriageReturnsAloneDoNotEndALine", "[S]\rk=v\r", ""},
        LoadCase{"CarriageReturnsBeforeLineFeedsAreDropped", "[S]\r\nk=v\r\n",
                 "[S]\r\nk=v\r\n\r\n"},
        LoadCase{"EveryCarriageReturnInALineIsDropped", "[S]\r\r\nk=\ra\rb\r\r\nx=1\r\n",
                 "[S]\r\nk=ab\r\nx=1\r\n\r\n"},
        LoadCase{"AZeroByteEndsALine", "[S]\0k=v\0"s, "[S]\r\nk=v\r\n\r\n"},
        LoadCase{"AnEmptyFileGivesAnEmptyDocument", "", ""},
        LoadCase{"AnEmptyHeaderMakesTheNextKeyLineEndTheReading", "[]\nk=v\n[S]\nx=1\n",
                 "[]\r\n\r\n"},
        LoadCase{"KeyLinesOfEveryShape",
                 "[S]\nSound Volume = 100\nFlag\n=v\na=b=c\na2=\"b=c\"\n[A] x\n[\n",
                 "[S]\r\n=v\r\nFlag=\r\nSound Volume=100\r\n[=\r\n[A] x=\r\na=b\r\n"
                 "a2=\"b=c\"\r\n\r\n"},
        LoadCase{"KeysSortByUnsignedCodeCaseSensitively",
                 "[S]\nalpha=1\nZeta=2\nString=a\nStart=b\n\xe9=3\nz=4\n",
                 "[S]\r\nStart=b\r\nString=a\r\nZeta=2\r\nalpha=1\r\nz=4\r\n\xe9=3\r\n\r\n"},
        LoadCase{"ALineWithAnUnclosedQuoteIsSkipped", "[S]\nk=\"v;\nx=1\n", "[S]\r\nx=1\r\n\r\n"},
        LoadCase{"CommentsAfterHeadersAndValuesAreDropped", "[S] ; c\nk=v;c\n",
                 "[S]\r\nk=v\r\n\r\n"},
        LoadCase{"AnEmptyValueIsKept", "[S]\nk=\n", "[S]\r\nk=\r\n\r\n"}),
    [](const testing::TestParamInfo<LoadCase>& test) { return std::string(test.param.name); });

// Sections in order, each with its keys and values: everything a document holds.
std::vector<std::pair<Text, std::map<Text, Text>>> Contents(const TTarnIni& ini) {
    // Values are copied into a std::map, so comparing two results ignores whatever order a section
    // keeps its keys in. Key order is checked through the written text instead. The order of the
    // sections does count.
    std::vector<std::pair<Text, std::map<Text, Text>>> contents;
    for (const TIniSection& section : ini.Sections->_sections)
        contents.emplace_back(section.Name,
                              std::map<Text, Text>(section.Values.begin(), section.Values.end()));
    return contents;
}

// The span only points into `text`, so the string must outlive its use; callers pass named
// strings, not temporaries.
std::span<const uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct RoundTripCase {
    const char* name;
    std::string file;
    std::string saved;
    bool whole; // nothing of the file is lost in the first load
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class IniRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Load, save, load, save: the second load holds what the first did, reads its file whole, and
// the second save writes the very bytes of the first.
TEST_P(IniRoundTrip, KeepsEveryKeyAndValueAndWritesTheSameBytesTwice) {
    // Neither document calls Load or Save here, so the file names are only labels and the round
    // trip stays in memory.
    const RoundTripCase& c = GetParam();
    auto first = TTarnIni::Create(u"first.ini");
    // LoadBytes returns an empty string when it could use everything, and a non-empty one when
    // something was lost. "String=27=18" loses "18" and so is not whole; "a=b=" has nothing after
    // its second equals sign and is.
    EXPECT_EQ(first->LoadBytes(BytesOf(c.file)).empty(), c.whole);
    const platform::Bytes saved = first->GetIniBytes();
    EXPECT_EQ(std::string(saved.begin(), saved.end()), c.saved);

    auto second = TTarnIni::Create(u"second.ini");
    // This must be empty even for cases whose first load lost something: the written form no
    // longer holds the part that was dropped.
    EXPECT_EQ(second->LoadBytes(saved), "");
    EXPECT_EQ(Contents(*second), Contents(*first));
    EXPECT_EQ(second->GetIniBytes(), saved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniRoundTrip,
    testing::Values(
        // Read back, "[note=keep]" would be a header; the closing "=" keeps it a key line.
        RoundTripCase{"AKeyLineThatWouldReadBackAsAHeader", "[S]\n[note=keep]=me\n",
                      "[S]\r\n[note=keep]=\r\n\r\n", false},
        RoundTripCase{"ItsWrittenFormIsReadWhole", "[S]\n  [k  =  v]=\n", "[S]\r\n[k=v]=\r\n\r\n",
                      true},
        RoundTripCase{"ASecondEqualsAtTheEndDropsNothing", "[S]\na=b=\nc==\n",
                      "[S]\r\na=b\r\nc=\r\n\r\n", true},
        RoundTripCase{"ASecondEqualsBeforeMoreText", "[S]\nString=27=18\n",
                      "[S]\r\nString=27\r\n\r\n", false},
        RoundTripCase{"QuotesShieldEqualsAndSemicolons", "[S]\n\"a=b\"=\"c;d=e\" ; note\n",
                      "[S]\r\n\"a=b\"=\"c;d=e\"\r\n\r\n", true},
        RoundTripCase{"AZeroByteSplitsALine", "[S]\nab\0cd=1\n"s, "[S]\r\nab=\r\ncd=1\r\n\r\n",
                      false},
        RoundTripCase{"AByteOrderMarkIsSkipped", "\xef\xbb\xbf[S]\r\nk=v\r\n", "[S]\r\nk=v\r\n\r\n",
                      true},
        RoundTripCase{"OnlyAtTheVeryStart", "[S]\n\xef\xbb\xbfk=v\n",
                      "[S]\r\n\xef\xbb\xbfk=v\r\n\r\n", true},
        RoundTripCase{"RepeatedKeysAndHeadersAreUnderstood", "[S]\nk=1\n[S]\nk=2\n",
                      "[S]\r\nk=2\r\n\r\n[S]\r\n\r\n", true},
        RoundTripCase{"AnEmptySectionNameAlone", "[]\n[S]\nk=v\n", "[]\r\n\r\n[S]\r\nk=v\r\n\r\n",
                      true}),
    [](const testing::TestParamInfo<RoundTripCase>& test) { return std::string(test.param.name); });

// Thousands of headers, some names repeating among unique ones, after sections the document
// already held, two of them of one name: every key read goes into the first section of its
// name, the last value winning, and the second of the held sections keeps its own.
TEST(IniManyHeaders, KeysGoIntoTheFirstSectionOfTheirName) {
    // Two sections named r3 exist before the load, so the test can tell a lookup by first name
    // from one that picks the latest section or one added by this load.
    auto ini = TTarnIni::Create(u"many.ini");
    ini->AddSection(u"r3")->SetValue(u"held", u"1");
    ini->AddSection(u"r3")->SetValue(u"mine", u"2");
    // Taken before the load, as the starting point of the model that the loop extends by the rules
    // expected of the parser.
    std::vector<std::pair<Text, std::map<Text, Text>>> expected = Contents(*ini);
    std::map<Text, size_t> first = {{u"r3", 0}};
    std::string file;
    for (int n = 0; n < 4000; ++n) {
        // Every third header is one of r0 to r6; the others are unique. Header 3 is r3 with the
        // line k3=3, and header 108 is r3 again with k3=108, which replaces it.
        const std::string name = n % 3 == 0 ? "r" + std::to_string(n % 7) : "u" + std::to_string(n);
        const std::string key = "k" + std::to_string(n % 5);
        file += "[" + name + "]\n" + key + "=" + std::to_string(n) + "\n";
        // A header adds a section even if its name is known already; that section then stays empty
        // because its keys go elsewhere.
        expected.emplace_back(platform::ToText(name), std::map<Text, Text>());
        // try_emplace leaves an existing entry alone, so `target` is the index of the first
        // section of the name. For header 3 that is 0, the held r3, although a new section was
        // just appended; for header 0 it is 2, the new r0.
        const size_t target =
            first.try_emplace(platform::ToText(name), expected.size() - 1).first->second;
        expected[target].second[platform::ToText(key)] = platform::ToText(std::to_string(n));
    }
    EXPECT_EQ(ini->LoadBytes(BytesOf(file)), "");
    EXPECT_EQ(Contents(*ini), expected);
}

struct KeyShapeCase {
    const char* name;
    // The n-th key line's key and value.
    std::function<std::pair<std::string, std::string>(size_t n)> pair;
};

void PrintTo(const KeyShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class IniManyKeys : public testing::TestWithParam<KeyShapeCase> {};

// Thousands of key lines under one header: read back in code unit order, each key once with the
// value of its last line.
TEST_P(IniManyKeys, AreOrderedWithTheLastValueOfEachKey) {
    // The map plays the part of the section: insert_or_assign keeps the last value of a repeated
    // key, and iterating it gives the order in which the keys must be written.
    std::string file = "[S]\n";
    std::map<Text, Text> model;
    for (size_t n = 0; n < 5000; ++n) {
        const auto [key, value] = GetParam().pair(n);
        file += key + "=" + value + "\n";
        model.insert_or_assign(platform::ToText(key), platform::ToText(value));
    }
    auto ini = TTarnIni::Create(u"many.ini");
    // A repeated key is not counted as lost text, so the result is empty even where most lines are
    // overwritten.
    EXPECT_EQ(ini->LoadBytes(BytesOf(file)), "");
    EXPECT_EQ(Contents(*ini), (std::vector<std::pair<Text, std::map<Text, Text>>>{{u"S", model}}));
    std::string written = "[S]\r\n";
    for (const auto& [key, value] : model)
        written += platform::ToBytes(key) + "=" + platform::ToBytes(value) + "\r\n";
    const platform::Bytes saved = ini->GetIniBytes();
    EXPECT_EQ(std::string(saved.begin(), saved.end()), written + "\r\n");
}

// Scatters the numbers in a repeatable way: 1, 2 and 3 give 56132, 12261 and 68393. The modulus is
// prime and does not divide the multiplier, so with a 64-bit size_t all n below 5000 give
// different results.
std::string Shuffled(size_t n) {
    return std::to_string(n * 2654435761u % 100003);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, IniManyKeys,
    testing::Values(
        KeyShapeCase{"NumberedKeysOutOfOrder",
                     [](size_t n) { return std::pair("key" + Shuffled(n), std::to_string(n)); }},
        KeyShapeCase{"FewKeysRepeatedOften",
                     [](size_t n) { return std::pair("k" + std::to_string(n % 37), Shuffled(n)); }},
        KeyShapeCase{"KeysThatArePrefixesOfOthers",
                     [](size_t n) { return std::pair(std::string(n % 300, 'a'), Shuffled(n)); }},
        KeyShapeCase{"BytesAboveTheSignedRange",
                     [](size_t n) {
                         // The first byte runs from 0x7E to 0x82 and the second from 0xFD to 0xFF,
                         // so keys fall on both sides of 0x80. A comparison of signed chars would
                         // put them in the wrong order.
                         return std::pair(std::string{static_cast<char>(0x7E + n % 5),
                                                      static_cast<char>(0xFF - n % 3)} +
                                              Shuffled(n),
                                          std::string(n % 3, '\xe9'));
                     }},
        KeyShapeCase{"EmptyKeysAndValuesAmongOthers",
                     [](size_t n) {
                         // When n is a multiple of 12 both parts are empty and the line is a lone
                         // "=", which still counts as a key line.
                         return std::pair(n % 4 == 0 ? std::string() : Shuffled(n % 50),
                                          n % 3 == 0 ? std::string() : Shuffled(n));
                     }}),
    [](const testing::TestParamInfo<KeyShapeCase>& test) { return std::string(test.param.name); });

class IniDocument : public testing::Test {
  protected:
    testing_support::TempFolder folder;
    // Initialised from `folder`, so it must be declared after it. No file exists at this path
    // until a test writes one.
    std::shared_ptr<TTarnIni> ini = TTarnIni::Create(folder.TextPathOf("test.ini"));
};

TEST_F(IniDocument, WritesEachSectionWithSortedKeysAndAnEmptyLine) {
    auto a = ini->AddSection(u"A");
    a->SetValue(u"b", u"1");
    a->SetValue(u"a", u"2");
    ini->AddSection(u"E");
    ini->AddSection(u"")->SetValue(u"k", u"v");
    EXPECT_EQ(platform::ToBytes(ini->GetIniText()),
              "[A]\r\na=2\r\nb=1\r\n\r\n[E]\r\n\r\n[]\r\nk=v\r\n\r\n");
}

// Compared as signed 16-bit numbers, 0x8000 and 0xFFFF would be negative and come before "a". The
// keys are set out of order so that insertion order cannot pass for sorting.
TEST_F(IniDocument, OrdersKeysByCodeUnitAboveTheSignedRange) {
    auto s = ini->AddSection(u"S");
    s->SetValue(u"\uffff", u"");
    s->SetValue(u"\u8000", u"");
    s->SetValue(u"a", u"");
    s->SetValue(u"ab", u"");
    EXPECT_EQ(s->GetSectionText(), Text(u"[S]\r\na=\r\nab=\r\n\u8000=\r\n\uffff=\r\n\r\n"));
}

TEST_F(IniDocument, LooksUpTheFirstSectionOfANameExactly) {
    auto first = ini->AddSection(u"A");
    // `first` is used again after this call, so adding a section must not move the ones already
    // there. The same name gives a second, separate section rather than the existing one.
    auto second = ini->AddSection(u"A");
    ini->SetSectionValue(u"A", u"k", u"1");
    EXPECT_EQ(first->GetValue(u"k"), Text(u"1"));
    EXPECT_TRUE(second->Values.empty());
    EXPECT_EQ(ini->GetSection(u"A"), first);
    EXPECT_EQ(ini->GetSection(u"a"), nullptr);
    EXPECT_EQ(ini->GetSection(u"A "), nullptr);
}

// Setting a value does not add the section on demand; callers have to call AddSection first, or
// the value is silently dropped.
TEST_F(IniDocument, SettingIntoAMissingSectionCreatesNothing) {
    ini->SetSectionValue(u"S", u"k", u"v");
    EXPECT_EQ(ini->GetSection(u"S"), nullptr);
    EXPECT_EQ(ini->GetSectionValue(u"S", u"k"), Text());
    EXPECT_EQ(ini->GetIniText(), Text());
}

// A reader gets empty text in both cases, so only the written form tells them apart. Deleting a
// key or naming a section that is not there does nothing.
TEST_F(IniDocument, AnAbsentKeyAndAnEmptyValueReadTheSame) {
    ini->AddSection(u"S");
    ini->SetSectionValue(u"S", u"empty", u"");
    ini->SetSectionValue(u"S", u"gone", u"x");
    ini->DeleteSectionValue(u"S", u"gone");
    ini->DeleteSectionValue(u"S", u"never");
    ini->DeleteSectionValue(u"Missing", u"empty");
    EXPECT_EQ(ini->GetSectionValue(u"S", u"empty"), Text());
    EXPECT_EQ(ini->GetSectionValue(u"S", u"gone"), Text());
    EXPECT_EQ(platform::ToBytes(ini->GetIniText()), "[S]\r\nempty=\r\n\r\n");
}

TEST_F(IniDocument, RemovingTakesTheFirstSectionOfTheNameAndKeepsTheOrder) {
    auto sections = TSectionList::Create();
    sections->AddSection(u"A")->SetValue(u"n", u"1");
    sections->AddSection(u"B")->SetValue(u"n", u"2");
    sections->AddSection(u"A")->SetValue(u"n", u"3");
    // The result is the number of sections removed, 1 or 0, even though two sections are named A.
    EXPECT_EQ(sections->RemoveSection(u"A"), 1);
    EXPECT_EQ(sections->RemoveSection(u"C"), 0);
    std::vector<std::pair<Text, Text>> left;
    for (const TIniSection& section : sections->_sections)
        left.emplace_back(section.Name, section.GetValue(u"n"));
    EXPECT_EQ(left, (std::vector<std::pair<Text, Text>>{{u"B", u"2"}, {u"A", u"3"}}));
}

// The second load appends A and B again for their headers, but x and y are looked up by name and
// land in the first pair, leaving the new ones empty.
TEST_F(IniDocument, LoadingTwiceRepeatsEverySectionWithTheKeysInTheFirst) {
    folder.Write("test.ini", "[A]\nx=1\n[B]\ny=2\n");
    ini->Load();
    ini->Load();
    EXPECT_EQ(platform::ToBytes(ini->GetIniText()),
              "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n[A]\r\n\r\n[B]\r\n\r\n");
}

// Load merges rather than starting afresh: the held `old` takes the file's value 3, and the file's
// own header adds an empty section at the end.
TEST_F(IniDocument, LoadingKeepsWhatTheDocumentHeldBefore) {
    ini->AddSection(u"S")->SetValue(u"old", u"1");
    folder.Write("test.ini", "[S]\nnew=2\nold=3\n");
    ini->Load();
    EXPECT_EQ(platform::ToBytes(ini->GetIniText()), "[S]\r\nnew=2\r\nold=3\r\n\r\n[S]\r\n\r\n");
}

// The header "[]" itself is read, but the key line after it ends the reading, so the later section
// S is lost as well. Save(0) is enough here because the file does not exist yet.
TEST_F(IniDocument, ASectionWithAnEmptyNameIsWrittenButNotReadBack) {
    ini->AddSection(u"")->SetValue(u"k", u"v");
    ini->AddSection(u"S")->SetValue(u"x", u"1");
    ini->Save(0);
    auto reread = TTarnIni::Create(ini->Filename);
    reread->Load();
    EXPECT_EQ(platform::ToBytes(reread->GetIniText()), "[]\r\n\r\n");
}

TEST_F(IniDocument, EveryByteButLineEndsAndTheQuotePassesThroughAQuotedValue) {
    std::string value = "\"";
    // Starts at 1 because a zero byte ends a line. The other three bytes left out would end the
    // line or close the quotes, which makes 252 bytes between the quotes.
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != '\r' && b != '"') value.push_back(static_cast<char>(b));
    value += "\"";
    const std::string key = "k\xc3\xa9\xff";
    folder.Write("test.ini", "[S]\n" + key + "=" + value + "\n");
    ini->Load();
    const Text read = ini->GetSectionValue(u"S", platform::ToText(key));
    // Equal sizes mean one code unit per byte: bytes are widened one by one and not decoded as
    // UTF-8.
    ASSERT_EQ(read.size(), value.size());
    for (size_t i = 0; i < value.size(); ++i)
        EXPECT_EQ(read[i], static_cast<unsigned char>(value[i])) << "at " << i;
    ini->Save(1);
    EXPECT_EQ(folder.Read("test.ini"), "[S]\r\n" + key + "=" + value + "\r\n\r\n");
}

TEST_F(IniDocument, AFileItWroteIsWrittenBackByteForByte) {
    // Already in normal form: CRLF line ends, the empty key sorted before k, an empty line after
    // each section. The section with the empty name comes last and has no keys, so it does not cut
    // the reading short.
    const std::string written = "[S]\r\n=e\r\nk=\xe2\x9c\x93 \"x;y\"\r\n\r\n[]\r\n\r\n";
    folder.Write("test.ini", written);
    ini->Load();
    ini->Save(1);
    EXPECT_EQ(folder.Read("test.ini"), written);
}

// A load that cannot read its path must not clear the document either, so the section added
// beforehand is still there at the end.
TEST_F(IniDocument, ADirectoryAtThePathIsNeitherReadNorWritten) {
    std::filesystem::create_directory(folder.Path() / "test.ini");
    ini->AddSection(u"S")->SetValue(u"k", u"v");
    ini->Load();
    ini->Save(1);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "test.ini"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / "test.ini"));
    EXPECT_EQ(platform::ToBytes(ini->GetIniText()), "[S]\r\nk=v\r\n\r\n");
}

enum class Before { Missing, File };

// `replace` is the argument given to Save, and `written` tells whether the new document is
// expected at the path afterwards.
struct SaveCase {
    const char* name;
    Before before;
    int32_t replace;
    bool written;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class IniSave : public testing::TestWithParam<SaveCase> {
  protected:
    testing_support::TempFolder folder;
};

TEST_P(IniSave, ReplacesAnExistingFileOnlyWithArgumentOne) {
    const std::string old = "[Old]\r\nkeep=me\r\n\r\n";
    if (GetParam().before == Before::File) folder.Write("test.ini", old);
    auto ini = TTarnIni::Create(folder.TextPathOf("test.ini"));
    ini->AddSection(u"New")->SetValue(u"k", u"v");
    // The result is 0 whether or not the file was replaced, so callers cannot learn from it that
    // nothing was written.
    EXPECT_EQ(ini->Save(GetParam().replace), 0);
    const std::string expected = GetParam().written ? "[New]\r\nk=v\r\n\r\n" : old;
    EXPECT_EQ(folder.Read("test.ini"), expected);
    EXPECT_EQ(folder.EntryCount(), 1u);
}

// The values 2 and -1 show that exactly 1 allows replacing, not just anything other than zero.
INSTANTIATE_TEST_SUITE_P(Cases, IniSave,
                         testing::Values(SaveCase{"MissingWithZero", Before::Missing, 0, true},
                                         SaveCase{"MissingWithOne", Before::Missing, 1, true},
                                         SaveCase{"FileWithZero", Before::File, 0, false},
                                         SaveCase{"FileWithOne", Before::File, 1, true},
                                         SaveCase{"FileWithTwo", Before::File, 2, false},
                                         SaveCase{"FileWithMinusOne", Before::File, -1, false}),
                         [](const testing::TestParamInfo<SaveCase>& test) {
                             return std::string(test.param.name);
                         });

TEST(IniSaveEmpty, AnEmptyDocumentSavesAsAnEmptyFile) {
    testing_support::TempFolder folder;
    TTarnIni::Create(folder.TextPathOf("test.ini"))->Save(0);
    ASSERT_TRUE(folder.IsFile("test.ini"));
    EXPECT_EQ(folder.Read("test.ini"), "");
}

// Lowers the largest file this process may write, so that every write beyond it fails as on a
// full disk. Unlike permission bits, this holds for root as well.
class FullDisk {
  public:
    // The signal is ignored before the limit is lowered, because by default SIGXFSZ ends the
    // process; once ignored, the write returns an error instead. Only the soft limit changes,
    // since a process without privileges could not raise the hard limit again.
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undone in reverse order: the limit goes back up first, so no write can meet the low limit
    // once the old signal handling is in place.
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    // The limit belongs to the whole process, and a copy's destructor would lift it while the
    // original still relies on it.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// A document larger than the pieces a save writes it in, with keys long and short so that the
// pieces end at every kind of place.
std::shared_ptr<TTarnIni> LargeDocument(const Text& filename, std::string& bytes) {
    // The keys run from key10000 to key12999, all of one width, so they are added in sorted order
    // and `bytes` can be built alongside. Value lengths cycle from 0 to 210; number 3 gives
    // "key10003=def". The total is 344216 bytes.
    auto ini = TTarnIni::Create(filename);
    TIniSection* section = ini->AddSection(u"Large");
    bytes = "[Large]\r\n";
    for (int n = 0; n < 3000; ++n) {
        const std::string key = "key" + std::to_string(n + 10000);
        std::string value;
        for (int unit = 0; unit < n % 211; ++unit)
            value.push_back(static_cast<char>('a' + (n + unit) % 26));
        section->SetValue(platform::ToText(key), platform::ToText(value));
        bytes += key + "=" + value + "\r\n";
    }
    bytes += "\r\n";
    return ini;
}

TEST(IniSaveLarge, WritesEveryByteOfADocumentLargerThanOnePiece) {
    testing_support::TempFolder folder;
    std::string expected;
    const auto ini = LargeDocument(folder.TextPathOf("test.ini"), expected);
    // Guards the test itself: if LargeDocument were made smaller, the document might fit into one
    // piece and the comparison would prove less.
    ASSERT_GT(expected.size(), 300000u);
    ini->Save(1);
    EXPECT_EQ(folder.Read("test.ini"), expected);
}

class IniSaveFailure : public testing::TestWithParam<rlim_t> {};

// Whether the disk fills before the first piece or after some were written, the old file stays.
TEST_P(IniSaveFailure, AFailedWriteLeavesTheOldFileWholeAndTheDocumentUnchanged) {
    testing_support::TempFolder folder;
    const std::string old = "[Old]\r\nkeep=me\r\n\r\n";
    folder.Write("test.ini", old);
    std::string bytes;
    auto ini = LargeDocument(folder.TextPathOf("test.ini"), bytes);
    // Adds the section Old behind Large, which is why the text expected at the end is `bytes`
    // followed by `old`. It also shows that a failed save keeps loaded values as well as added
    // ones.
    ini->Load();
    {
        // The block limits the low file size to this one Save, because it would also apply to any
        // other file the process writes, such as redirected test output.
        FullDisk full(GetParam());
        EXPECT_EQ(ini->Save(1), 0);
    }
    EXPECT_EQ(folder.Read("test.ini"), old);
    EXPECT_EQ(folder.EntryCount(), 1u); // no half-written file left beside it
    EXPECT_EQ(ini->GetSectionValue(u"Old", u"keep"), Text(u"me"));
    EXPECT_EQ(platform::ToBytes(ini->GetIniText()), bytes + old);
}

// 8 bytes is less than the 9 of the first line, "[Large]" with its line end, so hardly anything
// fits; 100000 runs out part of the way through the document.
INSTANTIATE_TEST_SUITE_P(Limits, IniSaveFailure, testing::Values(8, 100000));

TEST(IniSaveMissingFolder, AFolderThatDoesNotExistIsNotCreated) {
    testing_support::TempFolder folder;
    auto ini = TTarnIni::Create(folder.TextPathOf("missing/test.ini"));
    ini->AddSection(u"S")->SetValue(u"k", u"v");
    // Only what Save prints is captured. As the result is 0 here too, the message on stderr is the
    // one sign of the failure that a user gets.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ini->Save(1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              folder.PathOf("missing/test.ini") +
                  ": cannot be written (No such file or directory); it is left as it was\n");
    EXPECT_EQ(folder.EntryCount(), 0u);
    EXPECT_EQ(platform::ToBytes(ini->GetIniText()), "[S]\r\nk=v\r\n\r\n");
}

} // namespace
} // namespace cadexa
