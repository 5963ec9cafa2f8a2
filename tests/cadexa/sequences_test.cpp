/*
 * Checks the digit strings held by cxGame and how a settings choice picks between them. Pi is
 * computed here with whole-number arithmetic on vectors of digits, so the stored string is
 * compared with an independent result. DivideBy and AddOrSubtract change their first argument in
 * place, ArcTanOfInverse sums a series with them, and PiText combines two such sums into text.
 */
#include "cadexa/cxgame.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace cadexa {
namespace {

// Decimal digits of a fixed-point number, the integer digit first.
using Digits = std::vector<int>;

// Long division from the leading digit down, with the last remainder dropped: {1, 0, 0} divided by
// 8 becomes {0, 1, 2}.
void DivideBy(Digits& number, int divisor) {
    int remainder = 0;
    for (int& digit : number) {
        const int value = remainder * 10 + digit;
        digit = value / divisor;
        remainder = value % divisor;
    }
}

// The term needs at least as many digits as the sum, as both are indexed alike.
void AddOrSubtract(Digits& sum, const Digits& term, int sign) {
    int carry = 0;
    for (size_t i = sum.size(); i-- > 0;) {
        int value = sum[i] + sign * term[i] + carry;
        // Dividing -3 by 10 gives 0 in C++, so a borrow needs its own case: -3 becomes digit 7
        // with carry -1, and 12 becomes 2 with carry 1.
        carry = value < 0 ? -1 : value / 10;
        sum[i] = value - carry * 10;
    }
}

// factor * arctan(1 / x), from its series, on `size` digits.
Digits ArcTanOfInverse(int x, int factor, size_t size) {
    Digits power(size, 0); // 1 / x^(2k+1)
    // May exceed 9 for a moment: 16 divided by 5 leaves digit 3 and passes remainder 1 on.
    power[0] = factor;
    DivideBy(power, x);
    Digits sum(size, 0);
    for (int k = 0;; ++k) {
        Digits term = power;
        DivideBy(term, 2 * k + 1);
        // Later terms are smaller still, so they would be all zeros too.
        if (std::all_of(term.begin(), term.end(), [](int d) { return d == 0; })) break;
        AddOrSubtract(sum, term, k % 2 == 0 ? 1 : -1);
        DivideBy(power, x * x);
    }
    return sum;
}

// Machin's formula, pi = 16 arctan(1/5) - 4 arctan(1/239), with guard digits that absorb the
// truncation of every division.
std::string PiText(size_t decimals) {
    const size_t size = decimals + 12;
    Digits pi = ArcTanOfInverse(5, 16, size);
    AddOrSubtract(pi, ArcTanOfInverse(239, 4, size), -1);
    std::string text = std::to_string(pi[0]) + ".";
    for (size_t i = 1; i <= decimals; ++i)
        text += static_cast<char>('0' + pi[i]);
    return text;
}

TEST(Sequences, piStringHoldsThreePointAndTheFirst399DecimalsOfPi) {
    const std::string computed = PiText(399);
    // Tests the computation itself before it serves as the reference.
    ASSERT_EQ(computed.substr(0, 12), "3.1415926535");
    // The digit 3, the point and 399 decimals.
    EXPECT_EQ(cxGame::piString.size(), 401u);
    EXPECT_EQ(platform::ToBytes(cxGame::piString), computed);
}

TEST(Sequences, planckStringIsTheTenCharactersOfThePlanckConstant) {
    EXPECT_EQ(cxGame::planckString, u"6.62606824");
}

struct ChoiceCase {
    SequenceChoice choice;
    platform::Text own;
    platform::Text sequence;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << platform::ToBytes(c.own);
}

class ChosenSequence : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChosenSequence, picksAConstantOrTheSettingsOwnText) {
    EXPECT_EQ(cxGame::ChooseSequence(GetParam().choice, GetParam().own), GetParam().sequence);
}

INSTANTIATE_TEST_SUITE_P(Choices, ChosenSequence,
                         testing::Values(ChoiceCase{SequenceChoice::Pi, u"PI", cxGame::piString},
                                         ChoiceCase{SequenceChoice::Planck, u"H",
                                                    cxGame::planckString},
                                         ChoiceCase{SequenceChoice::Own, u"141", u"141"},
                                         ChoiceCase{SequenceChoice::Own, u"Abc", u"Abc"}));

} // namespace
} // namespace cadexa
