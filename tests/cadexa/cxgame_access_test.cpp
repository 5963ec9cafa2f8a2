// The game screen's choices for players who need them: the keypad as a phone lays it out, a
// flash colour of the player's own, and the screen said in words for a screen reader.
#include "aurel/colour.h"
#include "game_screen_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace cadexa {
namespace {

constexpr float DEFAULT_PACE = 1.2f;

class Access : public GameScreen {
  protected:
    // Clicks the middle of key index where the keypad has put it.
    void Click(int32_t index) {
        const gui::cxButton& key = *game->numpad->Buttons()[static_cast<size_t>(index)];
        const int32_t x = key.GetX() + key.GetWidth() / 2;
        const int32_t y = key.GetY() + key.GetHeight() / 2;
        Post(platform::EVENT_MOUSEMOVE, 0, x, y);
        Post(platform::EVENT_MOUSEDOWN, 1, x, y);
        Post(platform::EVENT_MOUSEUP, 1, x, y);
    }

    // The filled blocks drawn this frame whose top-left corner is at (x, y), inset included.
    std::vector<platform::DrawnPrimitive> BlocksAt(int32_t x, int32_t y) {
        std::vector<platform::DrawnPrimitive> blocks;
        for (const auto& p : Drawn())
            if (p.kind == platform::PrimitiveKind::Rect && p.x == static_cast<float>(x + 1) &&
                p.y == static_cast<float>(y + 1))
                blocks.push_back(p);
        return blocks;
    }

    std::vector<std::string> said;
    void ListenToTheScreen() {
        game->SetAnnouncer(
            [this](const platform::Text& words) { said.push_back(platform::ToBytes(words)); });
    }
};

// On a phone's grid the preview flashes the keys where they now stand and speaks their digits;
// clicks on the keys there, and typed digits, answer as on a calculator's.
TEST_F(Access, onAPhonesKeypadTheFirstLevelIsPlayedByClicksAndTheNextByKeys) {
    Start(cxGame::piString, 3, DEFAULT_PACE);
    game->SetKeypadLayout(KeypadLayout::Phone);
    const gui::cxButton& three = *game->numpad->Buttons()[3];
    EXPECT_EQ(three.GetX(), 5 + 200);
    EXPECT_EQ(three.GetY(), 0);
    Frame();
    const auto flashed = BlocksAt(three.GetX(), three.GetY());
    ASSERT_EQ(flashed.size(), 1u);
    EXPECT_EQ(flashed[0].state.red, 255);
    EXPECT_EQ(flashed[0].state.green, 0);
    EXPECT_EQ(KeysOf(RunPreview()), (std::vector<int32_t>{3, 10, 1}));
    Spoken();

    for (int32_t key : {3, 10, 1})
        Click(key);
    EXPECT_EQ(Spoken(), (std::vector<int32_t>{3, 10, 1}));
    EXPECT_EQ(game->_lastindex, 4);
    EXPECT_EQ(game->View().fails, 0);

    Clock().Advance(401);
    EXPECT_EQ(KeysOf(RunPreview()), (std::vector<int32_t>{3, 10, 1, 4}));
    Type("3.14");
    EXPECT_EQ(game->_lastindex, 5);
    EXPECT_EQ(game->View().fails, 0);
}

// The keypad keeps its grid when the window is resized and when the arrow keys move it.
TEST_F(Access, aPhonesKeypadKeepsItsGridWhenMovedAndLaidOutAgain) {
    Start(cxGame::piString, 3, DEFAULT_PACE);
    game->SetKeypadLayout(KeypadLayout::Phone);
    game->SetX(40);
    EXPECT_EQ(game->numpad->GetX(), 40);
    EXPECT_EQ(game->numpad->Buttons()[1]->GetX(), 40);
    EXPECT_EQ(game->numpad->Buttons()[9]->GetY(), 200);
    platform::ResizeDrawSurface(1000, 800);
    Frame();
    EXPECT_EQ(game->numpad->Buttons()[1]->GetX(), 40);
    EXPECT_EQ(game->numpad->Buttons()[1]->GetY(), 0);
    EXPECT_EQ(game->numpad->Buttons()[9]->GetY(), 400);
    EXPECT_EQ(game->numpad->Buttons()[0]->GetY(), 600);
}

struct FlashCase {
    const char16_t* colour;
    int red, green, blue;
};

class FlashColour : public Access, public testing::WithParamInterface<FlashCase> {};

// A flash in the chosen colour is drawn with the red flash's opacity, for the red flash's 300 ms.
TEST_P(FlashColour, theKeysFlashInTheChosenColourForAsLongAsTheRedFlash) {
    Start(cxGame::piString, 3, DEFAULT_PACE);
    game->SetFlashColour(aurel::TColour::FromText(GetParam().colour, 1.0f));
    const gui::cxButton& three = *game->numpad->Buttons()[3];
    Frame();
    const auto flashed = BlocksAt(three.GetX(), three.GetY());
    ASSERT_EQ(flashed.size(), 1u);
    EXPECT_EQ(flashed[0].state.red, GetParam().red);
    EXPECT_EQ(flashed[0].state.green, GetParam().green);
    EXPECT_EQ(flashed[0].state.blue, GetParam().blue);
    EXPECT_EQ(flashed[0].state.alpha, 1.0f);
    EXPECT_EQ(three.flashtime.At(), Now() + 300);
}

INSTANTIATE_TEST_SUITE_P(Colours, FlashColour,
                         testing::Values(FlashCase{u"#0072B2", 0, 114, 178},
                                         FlashCase{u"orange", 255, 165, 0},
                                         FlashCase{u"red", 255, 0, 0}));

TEST_F(Access, theScreenIsSaidInWordsWhenItsLinesChange) {
    Start(cxGame::piString, 3, DEFAULT_PACE);
    ListenToTheScreen();
    RunPreview();
    EXPECT_EQ(said, (std::vector<std::string>{"Level: 2. Your turn"}));

    said.clear();
    Type("37");
    game->Say(u"Missed 2: .");
    Frame();
    EXPECT_EQ(said, (std::vector<std::string>{"Missed 2: .. Fails: 1"}));

    // The replay: the level line did not move, so only the turn is said.
    said.clear();
    Clock().Advance(401);
    RunPreview();
    EXPECT_EQ(said, (std::vector<std::string>{"Your turn"}));

    said.clear();
    Type("3.1");
    Clock().Advance(401);
    RunPreview();
    EXPECT_EQ(said, (std::vector<std::string>{"Level: 3. Your turn"}));
}

TEST_F(Access, withoutAListenerNothingIsKeptToBeSaid) {
    Start(cxGame::piString, 3, DEFAULT_PACE);
    game->Say(u"Missed 1: 3");
    RunPreview();
    ListenToTheScreen();
    Type("7");
    Frame();
    EXPECT_EQ(said, (std::vector<std::string>{"Fails: 1"}));
}

} // namespace
} // namespace cadexa
