#pragma once
// The picture of misses: the sequence as a strip of its characters, wrapped into rows to fill
// the window, each cell shaded by how often the player missed that character, with the best
// level and the time played above it and the scale below. The shades run from light to dark as
// misses grow, so the scale reads without telling hues apart, and each character is written in
// black or white, whichever stands out more from its cell. Cells shrink as the strip grows; too
// small to read, they are drawn without their characters, and where even the smallest do not
// hold the strip, its start is drawn and the picture says how much. A row's cells of one shade
// are drawn as one rectangle, so a long strip costs a few primitives a row.
// Without a record, the picture says how to turn records on.
// Relies on the drawing layer and the game's font; knows nothing of the game's rules.
#include "cadexa/screen_layout.h"
#include "cadexa/sequence_record.h"
#include "platform/font/font.h"
#include "platform/text.h"

#include <cstdint>
#include <memory>
#include <string>

namespace cadexa {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The relative luminance of an sRGB colour, 0 for black to 1 for white.
double Luminance(Rgb colour);
// How far two colours stand apart, from 1 (the same) to 21 (black on white).
double ContrastRatio(Rgb a, Rgb b);

struct CellShade {
    Rgb fill;
    Rgb ink;
};

// The shade of a character missed `misses` times when the most missed was missed `most` times:
// the lightest for none, then darker with every miss, on a logarithmic scale so that a single
// miss shows beside a hundred.
CellShade ShadeOf(uint32_t misses, uint32_t most);

// How the strip fills an area: square cells of one side, as large as lets the whole strip fit,
// within a smallest and a largest side.
struct StripLayout {
    int32_t cell = 0; // side in window units
    int32_t columns = 0;
    int32_t rows = 0;
    int64_t shown = 0; // cells drawn: all of them, or as many as the smallest cells fit
};
StripLayout LayOutStrip(int64_t cells, int32_t width, int32_t height);

// The time played as the picture writes it: "45 s", "3 min 20 s", "2 h 05 min".
std::string PlayedTimeText(uint64_t seconds);

// The sequence as two pieces, for the game keeps the part before the stretch it practises
// apart from the rest.
struct SplitSequence {
    platform::TextView head;
    platform::TextView tail;
    size_t size() const { return head.size() + tail.size(); }
    char16_t operator[](size_t index) const {
        return index < head.size() ? head[index] : tail[index - head.size()];
    }
};

// What the picture shows.
struct MissPictureContent {
    const SequenceRecord* record = nullptr; // null: records are off
    SplitSequence sequence;
    size_t length = 0; // characters in the strip, from the sequence's first
};

class TMissPicture {
  public:
    // The line shown without records.
    static constexpr platform::TextView RECORDS_OFF =
        u"Records are off: put Records=1 in the [Coach] section of settings.ini to keep them.";
    static constexpr platform::TextView TITLE = u"Your misses (M goes back to the game)";

    // What the picture shows, in a line for a player who cannot see it: the best level, the time
    // played and the character missed most, or how to turn records on.
    static platform::Text Summary(const MissPictureContent& content);

    // Draws the whole window over, at the layout's size.
    void Draw(const MissPictureContent& content, const ScreenLayout& layout);
    // The strip as last drawn and the top-left corner of its first cell.
    const StripLayout& Strip() const { return _strip; }
    float StripLeft() const { return _stripLeft; }
    float StripTop() const { return _stripTop; }

  private:
    // Fonts for the lines and for the cells' characters, made again when their size changes.
    struct SizedFont {
        std::shared_ptr<platform::ImageFont> font;
        int32_t size = 0;
        float density = 0.0f;
        const std::shared_ptr<platform::ImageFont>& For(int32_t newSize, float newDensity);
    };
    SizedFont _lineFont;
    SizedFont _cellFont;
    StripLayout _strip;
    float _stripLeft = 0.0f;
    float _stripTop = 0.0f;

    void DrawOver(const MissPictureContent& content, const ScreenLayout& layout);
    void DrawStrip(const MissPictureContent& content, float left, float top, float pixelRatio);
    void DrawScale(uint32_t most, float left, float top, int32_t lineHeight);
};

} // namespace cadexa
