#include "cadexa/section_values.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace cadexa {
namespace {

// What the values must hold: std::less on u16string orders by unsigned code unit.
using Model = std::map<Text, Text>;
using Items = std::vector<std::pair<Text, Text>>;

// The values in the order they give them, so that a key out of order or twice shows.
Items ItemsOf(const SectionValues& values) {
    Items items;
    for (const auto& [key, value] : values)
        items.emplace_back(key, value);
    return items;
}

Items ItemsOf(const Model& model) {
    return Items(model.begin(), model.end());
}

// Appends the pairs as a reader does and arranges them; the model takes them in order.
void AppendAll(SectionValues& values, Model& model,
               const std::vector<std::pair<std::string, std::string>>& pairs) {
    for (const auto& [key, value] : pairs) {
        values.Append(key, value);
        model.insert_or_assign(platform::ToText(key), platform::ToText(value));
    }
    values.Arrange();
}

struct AppendCase {
    const char* name;
    // The n-th of the pairs appended.
    std::function<std::pair<std::string, std::string>(size_t n)> pair;
};

void PrintTo(const AppendCase& c, std::ostream* os) {
    *os << c.name;
}

class SectionValuesAppend : public testing::TestWithParam<AppendCase> {};

// Enough keys that the string sort splits them over many passes and depths.
TEST_P(SectionValuesAppend, ArrangesThousandsOfKeysInOrderWithTheLastValueOfEach) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t n = 0; n < 5000; ++n)
        pairs.push_back(GetParam().pair(n));
    SectionValues values;
    Model model;
    AppendAll(values, model, pairs);
    EXPECT_EQ(ItemsOf(values), ItemsOf(model));
}

std::string Shuffled(size_t n) {
    return std::to_string(n * 2654435761u % 100003);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SectionValuesAppend,
    testing::Values(
        AppendCase{"NumberedKeysOutOfOrder",
                   [](size_t n) { return std::pair("key" + Shuffled(n), std::to_string(n)); }},
        AppendCase{"FewKeysRepeatedOften",
                   [](size_t n) { return std::pair("k" + std::to_string(n % 37), Shuffled(n)); }},
        AppendCase{"OneKeyOnly", [](size_t n) { return std::pair("same", std::to_string(n)); }},
        AppendCase{"KeysThatArePrefixesOfOthers",
                   [](size_t n) { return std::pair(std::string(n % 300, 'a'), Shuffled(n)); }},
        AppendCase{"BytesAboveTheSignedRange",
                   [](size_t n) {
                       return std::pair(std::string{static_cast<char>(0x7E + n % 5),
                                                    static_cast<char>(0xFF - n % 3)} +
                                            Shuffled(n),
                                        std::string(n % 3, '\xe9'));
                   }},
        AppendCase{"EmptyKeysAndValuesAmongOthers",
                   [](size_t n) {
                       return std::pair(n % 4 == 0 ? std::string() : Shuffled(n % 50),
                                        n % 3 == 0 ? std::string() : Shuffled(n));
                   }}),
    [](const testing::TestParamInfo<AppendCase>& info) { return std::string(info.param.name); });

// Every operation in a long random mix, checked against the model after each one: values
// replaced in place, stored anew, erased, appended and arranged over what is there, taken from
// other values; the buffer fills with replaced text and is compacted along the way.
TEST(SectionValuesMix, AgreesWithAnOrderedMapThroughEveryOperation) {
    std::mt19937 random(20240501);
    const auto below = [&](size_t n) {
        return std::uniform_int_distribution<size_t>(0, n - 1)(random);
    };
    const char16_t units[] = {u'a', u'b', u'\0', u'\u00e9', u'\u8000', u'\uffff'};
    const auto key = [&] {
        Text text;
        for (size_t length = below(4); length > 0; --length)
            text.push_back(units[below(std::size(units))]);
        return text;
    };
    const auto bytes = [&](size_t longest) {
        std::string text;
        for (size_t length = below(longest + 1); length > 0; --length)
            text.push_back("ab\xe9"[below(3)]);
        return text;
    };
    SectionValues values;
    Model model;
    for (int step = 0; step < 3000; ++step) {
        const Text k = key();
        switch (below(6)) {
        case 0:
        case 1: {
            // Mostly short, now and then long enough to outgrow any earlier value.
            const Text value(below(8) == 0 ? 100 + below(300) : below(6),
                             static_cast<char16_t>(u'0' + step % 10));
            values.Set(k, value);
            model.insert_or_assign(k, value);
            break;
        }
        case 2:
            values.Erase(k);
            model.erase(k);
            break;
        case 3: {
            const auto found = model.find(k);
            const std::optional<std::u16string_view> value = values.Find(k);
            ASSERT_EQ(value.has_value(), found != model.end()) << "step " << step;
            if (value) {
                EXPECT_EQ(Text(*value), found->second) << "step " << step;
            }
            break;
        }
        case 4: {
            std::vector<std::pair<std::string, std::string>> pairs(below(40));
            for (auto& pair : pairs)
                pair = {bytes(2), bytes(20)};
            AppendAll(values, model, pairs);
            break;
        }
        case 5: {
            SectionValues other;
            for (size_t n = below(10); n > 0; --n) {
                const std::string k8 = bytes(2), v8 = bytes(20);
                other.Append(k8, v8);
                model.insert_or_assign(platform::ToText(k8), platform::ToText(v8));
            }
            values.Take(other);
            values.Arrange();
            EXPECT_TRUE(other.empty()) << "step " << step;
            break;
        }
        }
        ASSERT_EQ(ItemsOf(values), ItemsOf(model)) << "step " << step;
    }
}

// A section holds its first key without the heap and the rest on it; a copy of either kind
// must be a section of its own.
TEST(SectionValuesCopy, ACopyChangesIndependentlyOfItsOriginal) {
    for (const size_t count : {0u, 1u, 2u, 9u}) {
        SectionValues original;
        for (size_t n = 0; n < count; ++n)
            original.Set(u"k" + platform::IntToText(static_cast<int32_t>(n)), u"v");
        const Items before = ItemsOf(original);
        SectionValues copy = original;
        copy.Set(u"k0", u"changed");
        copy.Set(u"new", u"x");
        EXPECT_EQ(ItemsOf(original), before) << count << " keys";
        EXPECT_EQ(copy.size(), count + (count == 0 ? 2 : 1)) << count << " keys";
        EXPECT_EQ(copy.Find(u"k0"), std::optional<std::u16string_view>(u"changed"));
        original = copy;
        EXPECT_EQ(ItemsOf(original), ItemsOf(copy)) << count << " keys";
    }
}

} // namespace
} // namespace cadexa
