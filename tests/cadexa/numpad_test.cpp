#include "cadexa/numpad.h"
#include "support/gadget_input.h"
#include "support/gadget_rect.h"

#include <gtest/gtest.h>
#include <optional>

namespace cadexa {
namespace {

using testing_support::Place;
using testing_support::Rect;

class Numpad : public testing_support::GadgetScreen {
  protected:
    std::shared_ptr<cxNumpad> Make(int32_t x, int32_t y, int32_t w, int32_t h) {
        pad = gui::cxGadget::New<cxNumpad>()->Init(x, y, w, h);
        Watch(*pad);
        return pad;
    }

    // Key `index` of the pad, by the int32_t index the pad's events carry.
    const std::shared_ptr<gui::cxButton>& Key(int32_t index) const {
        return pad->Buttons()[static_cast<size_t>(index)];
    }

    // Which keys are flashing, by index.
    std::vector<int32_t> Flashing() const {
        std::vector<int32_t> keys;
        for (int32_t i = 0; i < 11; ++i)
            if (Key(i)->flashtime.Pending(platform::Millisecs())) keys.push_back(i);
        return keys;
    }

    // Checks that exactly one key action reached the owner, as key `index`.
    void ExpectOnePress(int32_t index) {
        ASSERT_EQ(log->Ids(), (std::vector<int32_t>{gui::EVENT_GADGETACTION}));
        const gui::cxEvent& e = *log->events[0];
        EXPECT_EQ(e.data, static_cast<float>(index));
        EXPECT_EQ(e.origin, Key(index));
        EXPECT_EQ(e.source, pad);
        ASSERT_NE(e.parent, nullptr);
        EXPECT_EQ(e.parent->source, Key(index));
    }

    // Checks that key `index` was pressed and flashes, or, for -1, that nothing happened.
    void ExpectPressedAndFlashingOrNothing(int32_t index) {
        if (index < 0) {
            EXPECT_TRUE(log->events.empty());
            EXPECT_TRUE(Flashing().empty());
            return;
        }
        ExpectOnePress(index);
        EXPECT_EQ(Flashing(), (std::vector<int32_t>{index}));
    }

    std::shared_ptr<cxNumpad> pad;
};

struct LayoutCase {
    const char* name;
    Rect area;
    Rect keys[11]; // by index: 0 to 9, then the point
    KeypadLayout layout = KeypadLayout::Calculator;
};

class NumpadLayout : public Numpad, public testing::WithParamInterface<LayoutCase> {};

// The keypad is made in the calculator's grid, then placed again in the case's.
TEST_P(NumpadLayout, PlacesTheKeysInTheLayoutsGrid) {
    const LayoutCase& c = GetParam();
    Make(c.area.x, c.area.y, c.area.w, c.area.h);
    pad->SetLayout(c.layout);
    pad->Place(c.area.x, c.area.y, c.area.w, c.area.h);
    for (int32_t i = 0; i < 11; ++i) {
        ASSERT_NE(Key(i), nullptr);
        EXPECT_EQ(Place(*Key(i)), c.keys[i]) << "key " << i;
        EXPECT_EQ(Key(i)->GetText(), i == 10 ? u"." : platform::IntToText(i));
    }
    // The keypad stands where its top-left key does: 7 on a calculator, 1 on a phone.
    const int32_t topLeft = c.layout == KeypadLayout::Phone ? 1 : 7;
    EXPECT_EQ(pad->GetX(), c.keys[topLeft].x);
    EXPECT_EQ(pad->GetY(), c.keys[topLeft].y);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, NumpadLayout,
    testing::Values(LayoutCase{"EvenDivisions",
                               {0, 0, 480, 600},
                               {{0, 450, 320, 150},
                                {0, 300, 160, 150},
                                {160, 300, 160, 150},
                                {320, 300, 160, 150},
                                {0, 150, 160, 150},
                                {160, 150, 160, 150},
                                {320, 150, 160, 150},
                                {0, 0, 160, 150},
                                {160, 0, 160, 150},
                                {320, 0, 160, 150},
                                {320, 450, 160, 150}}},
                    // A third of 100 is 33.333332 in single precision; every result truncates.
                    LayoutCase{"ThirdsAreTruncated",
                               {10, 20, 100, 100},
                               {{10, 95, 66, 25},
                                {10, 70, 33, 25},
                                {43, 70, 33, 25},
                                {76, 70, 33, 25},
                                {10, 45, 33, 25},
                                {43, 45, 33, 25},
                                {76, 45, 33, 25},
                                {10, 20, 33, 25},
                                {43, 20, 33, 25},
                                {76, 20, 33, 25},
                                {76, 95, 33, 25}}},
                    LayoutCase{"ThirdsAreTruncatedAtTheOrigin",
                               {0, 0, 100, 100},
                               {{0, 75, 66, 25},
                                {0, 50, 33, 25},
                                {33, 50, 33, 25},
                                {66, 50, 33, 25},
                                {0, 25, 33, 25},
                                {33, 25, 33, 25},
                                {66, 25, 33, 25},
                                {0, 0, 33, 25},
                                {33, 0, 33, 25},
                                {66, 0, 33, 25},
                                {66, 75, 33, 25}}},
                    // 1 2 3 on top, 7 8 9 on the third row; 0 and the point stay at the bottom.
                    LayoutCase{"PhoneEvenDivisions",
                               {0, 0, 480, 600},
                               {{0, 450, 320, 150},
                                {0, 0, 160, 150},
                                {160, 0, 160, 150},
                                {320, 0, 160, 150},
                                {0, 150, 160, 150},
                                {160, 150, 160, 150},
                                {320, 150, 160, 150},
                                {0, 300, 160, 150},
                                {160, 300, 160, 150},
                                {320, 300, 160, 150},
                                {320, 450, 160, 150}},
                               KeypadLayout::Phone},
                    LayoutCase{"PhoneThirdsAreTruncated",
                               {10, 20, 100, 100},
                               {{10, 95, 66, 25},
                                {10, 20, 33, 25},
                                {43, 20, 33, 25},
                                {76, 20, 33, 25},
                                {10, 45, 33, 25},
                                {43, 45, 33, 25},
                                {76, 45, 33, 25},
                                {10, 70, 33, 25},
                                {43, 70, 33, 25},
                                {76, 70, 33, 25},
                                {76, 95, 33, 25}},
                               KeypadLayout::Phone}),
    [](const auto& test) { return test.param.name; });

// Each layout's grid has every cell of its 3 x 4 covered by exactly one key, and the two differ
// only in the rows of 1 to 9, which a phone holds in the calculator's reverse order.
TEST(KeypadLayoutTable, EveryCellHoldsOneKeyAndOnlyTheDigitRowsSwap) {
    for (const KeypadLayout layout : {KeypadLayout::Calculator, KeypadLayout::Phone}) {
        int covered[4][3] = {};
        for (int32_t index = 0; index <= cxNumpad::POINT_KEY; ++index) {
            const KeyCell cell = CellOfKey(layout, index);
            for (int32_t column = cell.column; column < cell.column + cell.columns; ++column)
                ++covered[cell.row][column];
        }
        for (const auto& row : covered)
            for (int count : row)
                EXPECT_EQ(count, 1);
    }
    for (int32_t index = 0; index <= cxNumpad::POINT_KEY; ++index) {
        const KeyCell calculator = CellOfKey(KeypadLayout::Calculator, index);
        KeyCell phone = CellOfKey(KeypadLayout::Phone, index);
        if (index >= 1 && index <= 9) phone.row = 2 - phone.row;
        EXPECT_EQ(phone, calculator) << "key " << index;
    }
    EXPECT_EQ(TopLeftKeyOf(KeypadLayout::Calculator), 7);
    EXPECT_EQ(TopLeftKeyOf(KeypadLayout::Phone), 1);
}

TEST(KeypadLayoutNames, AreTheTwoLayoutsInAnyLetterCase) {
    struct Case {
        const char16_t* name;
        std::optional<KeypadLayout> layout;
    };
    for (const Case& c :
         {Case{u"calculator", KeypadLayout::Calculator}, Case{u"Phone", KeypadLayout::Phone},
          Case{u"PHONE", KeypadLayout::Phone}, Case{u"CalCulator", KeypadLayout::Calculator},
          Case{u"", std::nullopt}, Case{u" phone", std::nullopt}, Case{u"phone ", std::nullopt},
          Case{u"telephone", std::nullopt}, Case{u"calc", std::nullopt},
          Case{u"calculators", std::nullopt}, Case{u"0", std::nullopt}})
        EXPECT_EQ(KeypadLayoutNamed(c.name), c.layout) << platform::ToBytes(c.name);
}

TEST_F(Numpad, KeysAreDrawnInCreationOrderOneToNineThenZeroThenThePoint) {
    Make(0, 0, 480, 600);
    gui::cxGadget::RenderAll();
    std::vector<Rect> blocks;
    for (const auto& p : screen.backend.primitives)
        if (p.kind == platform::PrimitiveKind::Rect)
            blocks.push_back(
                {int32_t(p.x) - 1, int32_t(p.y) - 1, int32_t(p.width) + 2, int32_t(p.height) + 2});
    std::vector<Rect> expected;
    for (int32_t i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10})
        expected.push_back(Place(*Key(i)));
    EXPECT_EQ(blocks, expected);
}

TEST_F(Numpad, SetPositionMovesEveryKeySoThatKeySevenLandsThere) {
    Make(0, 0, 480, 600);
    pad->SetPosition(100, 50);
    EXPECT_EQ(Place(*pad->Buttons()[7]), (Rect{100, 50, 160, 150}));
    EXPECT_EQ(Place(*pad->Buttons()[0]), (Rect{100, 500, 320, 150}));
    EXPECT_EQ(Place(*pad->Buttons()[10]), (Rect{420, 500, 160, 150}));
    EXPECT_EQ(pad->GetX(), 100);
    EXPECT_EQ(pad->GetY(), 50);

    pad->SetPosition(-20, -30);
    EXPECT_EQ(Place(*pad->Buttons()[3]), (Rect{300, 270, 160, 150}));
}

TEST_F(Numpad, OnAPhonesGridSetPositionMovesEveryKeySoThatKeyOneLandsThere) {
    Make(0, 0, 480, 600);
    pad->SetLayout(KeypadLayout::Phone);
    pad->Place(0, 0, 480, 600);
    pad->SetPosition(100, 50);
    EXPECT_EQ(Place(*pad->Buttons()[1]), (Rect{100, 50, 160, 150}));
    EXPECT_EQ(Place(*pad->Buttons()[9]), (Rect{420, 350, 160, 150}));
    EXPECT_EQ(Place(*pad->Buttons()[0]), (Rect{100, 500, 320, 150}));
    EXPECT_EQ(pad->GetX(), 100);
    EXPECT_EQ(pad->GetY(), 50);
}

// Clicks and typed keys reach the key of their digit wherever its layout has put it.
TEST_F(Numpad, OnAPhonesGridAClickOnTheTopLeftKeyAndTypingOneBothPressKeyOne) {
    Make(0, 0, 480, 600);
    pad->SetLayout(KeypadLayout::Phone);
    pad->Place(0, 0, 480, 600);
    MoveTo(10, 10);
    Press(10, 10);
    Release(10, 10);
    ExpectOnePress(1);
    log->events.clear();
    Type(platform::KEY_0 + 7);
    ExpectPressedAndFlashingOrNothing(7);
    EXPECT_EQ(Place(*Key(7)), (Rect{0, 300, 160, 150}));
}

struct TypedCase {
    int32_t code;
    int32_t index; // -1: no key
};

class NumpadTyping : public Numpad, public testing::WithParamInterface<TypedCase> {};

TEST_P(NumpadTyping, DigitAndPointKeysPressAndFlashTheirKeyWhereverThePointerIs) {
    Make(0, 0, 480, 600);
    MoveTo(490, 390); // away from every key
    log->events.clear();
    Type(GetParam().code);
    ExpectPressedAndFlashingOrNothing(GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Codes, NumpadTyping,
                         testing::Values(TypedCase{48, 0}, TypedCase{53, 5}, TypedCase{57, 9},
                                         TypedCase{96, 0}, TypedCase{101, 5}, TypedCase{105, 9},
                                         TypedCase{190, 10}, TypedCase{110, 10}, TypedCase{8, -1},
                                         TypedCase{9, -1}, TypedCase{47, -1}, TypedCase{58, -1},
                                         TypedCase{65, -1}, TypedCase{95, -1}, TypedCase{106, -1},
                                         TypedCase{112, -1}, TypedCase{189, -1},
                                         TypedCase{191, -1}),
                         [](const auto& test) { return "Code" + std::to_string(test.param.code); });

struct CharacterCase {
    const char* name;
    int32_t code;       // the key code the press came with
    char32_t character; // what it typed
    int32_t index;      // -1: no key
};

class NumpadCharacters : public Numpad, public testing::WithParamInterface<CharacterCase> {};

// The character a press typed decides before its key code: the point and the comma whatever
// key typed them, a digit typed with Shift; a press that typed something else counts by its code.
TEST_P(NumpadCharacters, APressCountsByTheCharacterItTypedThenByItsKeyCode) {
    Make(0, 0, 480, 600);
    log->events.clear();
    auto event = platform::Event::Create(platform::EVENT_KEYDOWN, nullptr, GetParam().code);
    event->character = GetParam().character;
    platform::PostEvent(event);
    ExpectPressedAndFlashingOrNothing(GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, NumpadCharacters,
    testing::Values(CharacterCase{"FrenchShiftSemicolonTypesThePoint", 186, U'.', 10},
                    CharacterCase{"GermanCommaKey", 188, U',', 10},
                    CharacterCase{"GermanNumberBlockSeparator", 110, U',', 10},
                    CharacterCase{"FrenchShiftedDigitRow", 51, U'3', 3},
                    CharacterCase{"FrenchUnshiftedDigitRowByItsCode", 49, U'&', 1},
                    CharacterCase{"NumberBlockWithNumLockOn", 101, U'5', 5},
                    CharacterCase{"NumberBlockWithNumLockOffByItsCode", 101, 0, 5},
                    CharacterCase{"TextFromAnInputMethodWithoutAKey", 0, U'7', 7},
                    CharacterCase{"DigitTypedOnALetterKey", 81, U'4', 4},
                    CharacterCase{"PeriodKeyTypingAColon", 190, U':', 10},
                    CharacterCase{"OtherCharacterOnAnUnmappedKey", 186, U';', -1},
                    CharacterCase{"NoKeyAndNoCharacter", 0, 0, -1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Numpad, KeyRepeatPressesNothing) {
    Make(0, 0, 480, 600);
    Post(platform::EVENT_KEYREPEAT, 53, 0, 0);
    auto typedRepeat = platform::Event::Create(platform::EVENT_KEYREPEAT, nullptr, 186);
    typedRepeat->character = U'.';
    platform::PostEvent(typedRepeat);
    EXPECT_TRUE(log->events.empty());
    EXPECT_TRUE(Flashing().empty());
}

TEST_F(Numpad, TypedPressCarriesTheKeyEventsPositionAndExtra) {
    Make(0, 0, 480, 600);
    auto extra = std::make_shared<platform::Object>();
    platform::PostEvent(
        platform::Event::Create(platform::EVENT_KEYDOWN, nullptr, 55, 0, 7, 9, extra));
    ExpectOnePress(7);
    EXPECT_EQ(log->events[0]->x, 7);
    EXPECT_EQ(log->events[0]->y, 9);
    EXPECT_EQ(log->events[0]->extra, extra);
}

class NumpadCodePress : public Numpad, public testing::WithParamInterface<TypedCase> {};

TEST_P(NumpadCodePress, PressWithoutAnEventStandsInAnActionFromTheKeypad) {
    Make(0, 0, 480, 600);
    const int32_t index = GetParam().index;
    pad->PressButton(GetParam().code, nullptr);
    if (index < 0) {
        EXPECT_TRUE(log->events.empty());
        EXPECT_TRUE(Flashing().empty());
        return;
    }
    ExpectOnePress(index);
    const gui::cxEvent& e = *log->events[0];
    EXPECT_EQ(e.x, 0);
    EXPECT_EQ(e.y, 0);
    EXPECT_EQ(e.extra, nullptr);
    EXPECT_EQ(e.parent->data, static_cast<float>(index));
    EXPECT_EQ(Flashing(), (std::vector<int32_t>{index}));
    EXPECT_EQ(Key(index)->flashtime.At(), 1300);
}

// Here `code` is the index handed to PressButton.
INSTANTIATE_TEST_SUITE_P(Indexes, NumpadCodePress,
                         testing::Values(TypedCase{4, 4}, TypedCase{0, 0}, TypedCase{10, 10},
                                         TypedCase{11, -1}, TypedCase{-1, -1}),
                         [](const auto& test) {
                             const int32_t i = test.param.code;
                             return (i < 0 ? "Minus" : "") + std::to_string(i < 0 ? -i : i);
                         });

TEST_F(Numpad, ClickDeliversOneActionWithoutFlashAndNoneOfTheKeysMouseEvents) {
    Make(0, 0, 480, 600);
    MoveTo(400, 375);
    Press(400, 375);
    EXPECT_EQ(pad->Buttons()[3]->GetMouseDown(), 1);
    Release(400, 375);
    MoveTo(490, 700);
    ExpectOnePress(3);
    EXPECT_EQ(log->events[0]->x, 400);
    EXPECT_EQ(log->events[0]->y, 375);
    EXPECT_TRUE(Flashing().empty());
}

// A label is for the eye only: a relabelled key still reports its own index.
TEST_F(Numpad, AKeyReportsItsOwnIndexWhateverItsLabelSays) {
    Make(0, 0, 480, 600);
    pad->Buttons()[2]->SetText(u".");
    pad->PressButton(2, nullptr);
    pad->Buttons()[cxNumpad::POINT_KEY]->SetText(u"8");
    pad->PressButton(cxNumpad::POINT_KEY, nullptr);
    const auto actions = log->Actions();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0]->data, 2.0f);
    EXPECT_EQ(actions[1]->data, 10.0f);
}

TEST_F(Numpad, ButtonCallbackDropsEventsThatNoneOfItsKeysRaised) {
    Make(0, 0, 480, 600);
    auto stranger = gui::cxGadget::New<gui::cxButton>();
    stranger->SetText(u"4");
    cxNumpad::ButtonCallback(
        gui::cxEvent::Create(gui::EVENT_GADGETACTION, pad, 1.0f, nullptr, 0, 0), pad);
    cxNumpad::ButtonCallback(
        gui::cxEvent::Create(gui::EVENT_MOUSEDOWN, pad->Buttons()[1], 1.0f, nullptr, 0, 0), pad);
    cxNumpad::ButtonCallback(
        gui::cxEvent::Create(gui::EVENT_GADGETACTION, stranger, 4.0f, nullptr, 0, 0), pad);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(Numpad, SetFontReachesEveryKey) {
    Make(0, 0, 480, 600);
    auto other = std::make_shared<testing_support::FixedWidthFont>(8, 8);
    pad->SetFont(other);
    platform::SetImageFont(font);
    gui::cxGadget::RenderAll();
    int labels = 0;
    for (const auto& p : screen.backend.primitives) {
        if (p.kind != platform::PrimitiveKind::TextRun) continue;
        ++labels;
        EXPECT_EQ(p.state.font, other) << platform::ToBytes(p.text);
    }
    EXPECT_EQ(labels, 11);
}

TEST_F(Numpad, KeypadUsedBeforeInitDoesNothing) {
    auto bare = gui::cxGadget::New<cxNumpad>();
    Watch(*bare);
    EXPECT_EQ(bare->GetX(), 0);
    EXPECT_EQ(bare->GetY(), 0);
    bare->SetPosition(10, 10);
    bare->SetFont(font);
    bare->PressButton(3, nullptr);
    Type(53);
    EXPECT_TRUE(log->events.empty());
}

} // namespace
} // namespace cadexa
