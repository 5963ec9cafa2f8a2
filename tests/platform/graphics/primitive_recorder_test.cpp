/*
 * Checks that recorded frames compare equal exactly when they would draw the same, and that a
 * recording outlives the images it used. The fixture installs a recorder as the draw backend, so
 * the ordinary draw functions fill its FrameRecording. Frame replays a fixed scene with one
 * optional change and returns a copy to compare.
 */
#include "platform/graphics/primitive_recorder.h"
#include "support/fixed_width_font.h"
#include "support/offscreen.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace platform {
namespace {

// Records frames the way the GL backend does, into a FrameRecording.
class FrameRecorder : public PrimitiveRecorder {
  public:
    FrameRecording frame;

  protected:
    // Each primitive is written into the slot returned here, so adding it to the frame is all this
    // class has to do.
    DrawnPrimitive& NextSlot() override { return frame.Add(); }
};

// Every call makes a new Image, so two dots of the same red still have different identities.
std::shared_ptr<Image> Dot(uint8_t red) {
    return std::make_shared<Image>(1, 1, std::vector<uint8_t>{red, 0, 0, 255}, IMAGE_DEFAULT_FLAGS);
}

class Frames : public testing::Test {
  protected:
    // Members are built before this body runs, so recorder takes the place of the backend that
    // screen brought along.
    Frames() { SetDrawBackend(&recorder); }

    // Records one frame: a clear, then a little of everything, with `change` made at its start.
    FrameRecording Frame(const std::function<void()>& change) {
        // Restarting the frame and resetting the state keep one call's settings from leaking into
        // the next comparison.
        recorder.frame.Restart();
        ResetDrawState(200, 100);
        recorder.frame.AddClear(255, 255, 255);
        SetImageFont(font);
        // The change comes after the reset and the font selection, which would otherwise undo it,
        // and before the first primitive, so it affects the whole scene.
        change();
        DrawRect(1, 2, 3, 4);
        DrawOval(5, 6, 7, 8);
        DrawLine(0, 0, 9, 9);
        DrawImage(*image, 10, 20);
        DrawText(u"Level: 12", 30, 40);
        return recorder.frame;
    }

    testing_support::Offscreen screen{200, 100};
    FrameRecorder recorder;
    std::shared_ptr<ImageFont> font = std::make_shared<testing_support::FixedWidthFont>();
    std::shared_ptr<Image> image = Dot(255);
};

TEST_F(Frames, DrawnTheSameWayTheyCompareEqual) {
    const FrameRecording first = Frame([] {});
    const FrameRecording second = Frame([] {});
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(first.StartsWithClear());
}

TEST_F(Frames, AnythingThatChangesThePixelsMakesThemDiffer) {
    const FrameRecording before = Frame([] {});
    auto otherImage = Dot(255); // the same pixels, another image
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"colour", [] { SetColor(1, 2, 3); }},
        {"alpha", [] { SetAlpha(0.5f); }},
        {"blend", [] { SetBlend(BlendMode::Alpha); }},
        {"scale", [] { SetScale(1, -1); }},
        {"line width", [] { SetLineWidth(2); }},
        {"clip rectangle", [] { SetViewport(0, 0, 199, 100); }},
        {"origin", [] { SetOrigin(0, 0.5f); }},
        {"font", [] { SetImageFont(std::make_shared<testing_support::FixedWidthFont>()); }},
        {"image handle", [this] { image->SetHandle(1, 0); }},
        {"image", [&] { image = otherImage; }},
        {"one primitive more", [] { DrawRect(0, 0, 1, 1); }},
    };
    const auto keptImage = image;
    for (const Case& c : cases) {
        // One case swaps the fixture's image and another moves its handle, so both are put back
        // before each case; otherwise later cases would differ for the wrong reason.
        image = keptImage;
        image->SetHandle(0, 0);
        EXPECT_FALSE(Frame(c.change) == before) << c.name;
    }
}

TEST_F(Frames, AFrameWithFewerPrimitivesOrNoClearFirstIsNotTheSame) {
    const FrameRecording full = Frame([] {});
    recorder.frame.Restart();
    DrawRect(1, 2, 3, 4);
    EXPECT_FALSE(recorder.frame == full);
    EXPECT_FALSE(recorder.frame.StartsWithClear());
    recorder.frame.Restart();
    // An empty recording has no first primitive, and the answer is then false.
    EXPECT_FALSE(recorder.frame.StartsWithClear());
}

TEST_F(Frames, ARecordedImageKeepsWhatDrawingItNeedsAfterTheImageIsGone) {
    auto gone = Dot(7);
    gone->SetHandle(0.5f, 1);
    // The serial is read now because the reset below destroys the image; gone is its only owner.
    const uint64_t serial = gone->Serial();
    recorder.frame.Restart();
    DrawImage(*gone, 3, 4);
    gone.reset();
    const DrawnPrimitive& p = recorder.frame.Primitives()[0];
    EXPECT_EQ(p.imageSerial, serial);
    EXPECT_TRUE(p.imageFiltered);
    EXPECT_EQ(p.handleX, 0.5f);
    EXPECT_EQ(p.handleY, 1.0f);
    EXPECT_EQ(p.width, 1.0f);
}

} // namespace
} // namespace platform
