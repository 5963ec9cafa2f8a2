/*
 * Checks four text helpers, Trim, SmartSplit, cleanVal and SplitString, against tables of inputs
 * and expected results. Each table feeds one parameterized test that makes a single call and
 * comparison, so the cases share no state and can run in any order. SmartSplit and cleanVal pass
 * over separators inside double quotes, while SplitString treats quotes as plain characters.
 */
#include "cadexa/ini.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace cadexa {
namespace {

using Fields = std::vector<Text>;

struct TrimCase {
    const char16_t* input;
    const char16_t* expected;
};

class TrimTest : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, RemovesCodesUpToSpaceAtBothEndsOnly) {
    // The character code decides, not a Unicode class: 0x20 is removed, while 0x21, 0x7f and the
    // no-break space 0xa0 stay.
    EXPECT_EQ(Trim(GetParam().input), Text(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, TrimTest,
                         testing::Values(TrimCase{u"  a b \t", u"a b"},
                                         TrimCase{u"\x01\x1f x \x20", u"x"},
                                         TrimCase{u" \t\r\n", u""}, TrimCase{u"", u""},
                                         TrimCase{u"a\tb", u"a\tb"},
                                         TrimCase{u"\x21\x7f", u"\x21\x7f"},
                                         TrimCase{u"\u00a0a\u00a0", u"\u00a0a\u00a0"}));

struct SmartSplitCase {
    const char16_t* text;
    const char16_t* separator;
    Fields expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SmartSplitCase.
void PrintTo(const SmartSplitCase& c, std::ostream* os) {
    *os << platform::ToBytes(c.text) << " by " << platform::ToBytes(c.separator);
}

class SmartSplitTest : public testing::TestWithParam<SmartSplitCase> {};

TEST_P(SmartSplitTest, SplitsAtUnquotedSeparatorsAndTrimsEachField) {
    EXPECT_EQ(SmartSplit(GetParam().text, GetParam().separator, u'"'), GetParam().expected);
}

// An empty last field is dropped unless it is the only one, but empty fields before it are kept:
// "key=" gives one field and "a==b" three. Quotes stay in the field, and a last field whose quote
// never closes counts as empty, so a="bc gives just "a".
INSTANTIATE_TEST_SUITE_P(
    Cases, SmartSplitTest,
    testing::Values(SmartSplitCase{u"key=", u"=", {u"key"}},
                    SmartSplitCase{u"=v", u"=", {u"", u"v"}},
                    SmartSplitCase{u"a==b", u"=", {u"a", u"", u"b"}},
                    SmartSplitCase{u"  a = b ", u"=", {u"a", u"b"}},
                    SmartSplitCase{u"a=\"b=c\"", u"=", {u"a", u"\"b=c\""}},
                    SmartSplitCase{u"a=\"bc", u"=", {u"a"}},
                    SmartSplitCase{u"a=\"b\"=c", u"=", {u"a", u"\"b\"", u"c"}},
                    SmartSplitCase{u"x\"a = b\"y", u"=", {u"x\"a = b\"y"}},
                    SmartSplitCase{u"\"open", u"=", {u""}}, SmartSplitCase{u"", u"=", {u""}},
                    SmartSplitCase{u"=", u"=", {u""}}, SmartSplitCase{u"a", u"=", {u"a"}},
                    // Field n ends at the n-th character of a longer separator, the last one
                    // ending every later field.
                    SmartSplitCase{u"a:b=c:d", u"=:", {u"a:b", u"c", u"d"}},
                    SmartSplitCase{u"a=b:c:d", u"=:", {u"a", u"b", u"c", u"d"}}));

struct CleanValCase {
    const char16_t* line;
    const char16_t* expected;
};

class CleanValTest : public testing::TestWithParam<CleanValCase> {};

TEST_P(CleanValTest, KeepsTheTrimmedTextBeforeTheFirstUnquotedSemicolon) {
    EXPECT_EQ(cleanVal(GetParam().line), Text(GetParam().expected));
}

// An unclosed quote hides the semicolons after it, and the result is then empty, not the text
// before the quote.
INSTANTIATE_TEST_SUITE_P(Cases, CleanValTest,
                         testing::Values(CleanValCase{u"  Width = 500  ; pixels", u"Width = 500"},
                                         CleanValCase{u"; note", u""},
                                         CleanValCase{u"Name = \"a;b\" ; c", u"Name = \"a;b\""},
                                         CleanValCase{u"Name = \"a;b ; c", u""},
                                         CleanValCase{u"", u""}, CleanValCase{u" \t ", u""},
                                         CleanValCase{u"[S];x", u"[S]"},
                                         CleanValCase{u"a=b;c;d", u"a=b"},
                                         CleanValCase{u"k=\"v\"", u"k=\"v\""}));

struct SplitStringCase {
    const char16_t* text;
    const char16_t* separator;
    // No value is the answer to an empty separator; empty text still gives one empty field.
    std::optional<Fields> expected;
};

class SplitStringTest : public testing::TestWithParam<SplitStringCase> {};

TEST_P(SplitStringTest, CutsTheTrimmedTextAtEverySeparatorKeepingEmptyFields) {
    EXPECT_EQ(SplitString(GetParam().text, GetParam().separator), GetParam().expected);
}

// Trimming happens once, before the cut: "  a , b  " becomes "a , b", then "a " and " b", so the
// spaces beside the comma stay.
INSTANTIATE_TEST_SUITE_P(Cases, SplitStringTest,
                         testing::Values(SplitStringCase{u"a,b,,c", u",",
                                                         Fields{u"a", u"b", u"", u"c"}},
                                         SplitStringCase{u"  a , b  ", u",", Fields{u"a ", u" b"}},
                                         SplitStringCase{u",", u",", Fields{u"", u""}},
                                         SplitStringCase{u"", u",", Fields{u""}},
                                         SplitStringCase{u"\"a,b\"", u",", Fields{u"\"a", u"b\""}},
                                         SplitStringCase{u"a,,b", u",,", Fields{u"a,,b"}},
                                         SplitStringCase{u"a,b", u"", std::nullopt}));

} // namespace
} // namespace cadexa
