/*
 * Turns the misses recorded per character of a sequence into a picture of shaded cells, and into
 * one line of words for the same facts. Draw saves the current font around DrawOver, which clears
 * the screen, writes the heading lines, fits the cells into the space left, then draws the strip
 * and the scale of shades under it. The fitted layout is kept in _strip, so DrawStrip depends on
 * DrawOver having set it first. Strip and scale take their colours from ShadeOf with the same
 * highest count, which is what makes the scale a true key to the strip.
 */
#include "cadexa/miss_picture.h"

#include "aurel/advtext.h"
#include "cadexa/int_math.h"
#include "platform/graphics/draw.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cadexa {
namespace {

constexpr int32_t MARGIN = 10;
// Cells smaller than the smallest are no longer told apart; larger than the largest, a short
// strip would look like a keypad of its own.
constexpr int32_t SMALLEST_CELL = 3;
constexpr int32_t LARGEST_CELL = 48;
// Below this side a character would be too small to read, so only the shade is drawn.
constexpr int32_t READABLE_CELL = 12;
// The shades for one miss up to the most missed, each channel darker than the one before, so
// the luminance falls all the way; none missed is lighter than all of them.
constexpr Rgb NEVER_MISSED = {236, 242, 248};
constexpr std::array<Rgb, 4> MISSED = {{
    {255, 230, 140},
    {250, 170, 70},
    {215, 70, 50},
    {110, 20, 40},
}};
constexpr Rgb BLACK = {0, 0, 0};
constexpr Rgb WHITE = {255, 255, 255};

// The standard sRGB curve: a channel of 0 to 255 becomes linear light from 0 to 1, straight near
// black and a power above it.
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Rounds before TruncToInt, which would otherwise cut every fraction off; halfway from 250 to 215
// is 232.5 and gives 233.
int Mix(int a, int b, double t) {
    return TruncToInt(std::round(a + (b - a) * t));
}

void SetColour(Rgb colour) {
    platform::SetColor(colour.red, colour.green, colour.blue);
}

// Looks no further than length, so counts kept past the sequence don't set the scale. The empty
// case is answered apart, as max_element would then return an end that must not be read.
uint32_t MostMissed(const SequenceRecord& record, size_t length) {
    const size_t counted = std::min(length, record.misses.size());
    const auto end = record.misses.begin() + static_cast<std::ptrdiff_t>(counted);
    return counted == 0 ? 0 : *std::max_element(record.misses.begin(), end);
}

// The list of misses may be shorter than the sequence; a position past its end counts as never
// missed.
uint32_t MissesAt(const SequenceRecord& record, size_t position) {
    return position < record.misses.size() ? record.misses[position] : 0;
}

std::string TwoDigits(uint64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

double Luminance(Rgb colour) {
    return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) +
           0.0722 * Linear(colour.blue);
}

// From 1 for equal luminance to 21 for black against white, whichever colour comes first.
double ContrastRatio(Rgb a, Rgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Shades follow the logarithm of the count, so small counts stay apart even when one character was
// missed very often. With most at 15, 3 misses give log 4 / log 16 = 0.5, halfway between the
// second and third shades: 233, 120, 60. The larger of the two counts is the divisor, which keeps
// the share at 1 or below.
CellShade ShadeOf(uint32_t misses, uint32_t most) {
    Rgb fill = NEVER_MISSED;
    if (misses > 0) {
        const double share = std::log1p(static_cast<double>(misses)) /
                             std::log1p(static_cast<double>(std::max(misses, most)));
        const double along = share * static_cast<double>(MISSED.size() - 1);
        // At the full share along is 3, the last shade, which has no successor. Holding from at 2
        // makes t 1 there, so the mix ends exactly on the last shade.
        const auto from = std::min(static_cast<size_t>(along), MISSED.size() - 2);
        const double t = along - static_cast<double>(from);
        const Rgb& a = MISSED[from];
        const Rgb& b = MISSED[from + 1];
        fill = {Mix(a.red, b.red, t), Mix(a.green, b.green, t), Mix(a.blue, b.blue, t)};
    }
    const Rgb ink = ContrastRatio(fill, BLACK) >= ContrastRatio(fill, WHITE) ? BLACK : WHITE;
    return {fill, ink};
}

// Tries cell sizes from the largest down and takes the first at which all cells fit. For 1000
// cells in 600 by 200, size 11 holds 54 * 18 = 972 and size 10 holds 60 * 20 = 1200, so 10 is
// taken, with 17 rows. No cells or too little room, a negative height included, gives the empty
// layout.
StripLayout LayOutStrip(int64_t cells, int32_t width, int32_t height) {
    StripLayout strip;
    if (cells <= 0 || width < SMALLEST_CELL || height < SMALLEST_CELL) return strip;
    for (int32_t cell = LARGEST_CELL; cell >= SMALLEST_CELL; --cell) {
        const int64_t columns = width / cell;
        const int64_t rows = height / cell;
        // The smallest size is accepted even when it can't hold everything; shown is then cut to
        // what fits. A size wider than the area gives 0 columns and so fails the test, and at the
        // smallest size there is at least one column, so the division below is never by zero.
        if (columns * rows >= cells || cell == SMALLEST_CELL) {
            strip.cell = cell;
            strip.columns = static_cast<int32_t>(columns);
            strip.shown = std::min(cells, columns * rows);
            strip.rows = static_cast<int32_t>((strip.shown + columns - 1) / columns);
            break;
        }
    }
    return strip;
}

// Two units at most, the lower one cut off rather than rounded: 59 gives "59 s", 61 "1 min 01 s"
// and 3725 "1 h 02 min".
std::string PlayedTimeText(uint64_t seconds) {
    const uint64_t minutes = seconds / 60;
    if (minutes == 0) return std::to_string(seconds) + " s";
    if (minutes < 60) return std::to_string(minutes) + " min " + TwoDigits(seconds % 60) + " s";
    return std::to_string(minutes / 60) + " h " + TwoDigits(minutes % 60) + " min";
}

platform::Text TMissPicture::Summary(const MissPictureContent& content) {
    if (!content.record) return platform::Text(RECORDS_OFF);
    const SequenceRecord& record = *content.record;
    std::string line = "Your misses. Best level: " + std::to_string(record.best) +
                       ". Time played: " + PlayedTimeText(record.secondsPlayed) + ". ";
    const uint32_t most = MostMissed(record, content.length);
    if (most == 0) return platform::ToText(line + "No misses yet.");
    // The search may run over the whole list: most was found within the sequence, so its first
    // match lies there too. Among equals the earliest character is named, counted from 1.
    const auto first = std::find(record.misses.begin(), record.misses.end(), most);
    const auto position = static_cast<uint64_t>(first - record.misses.begin()) + 1;
    return platform::ToText(line + "Missed most: character " + std::to_string(position) + ", " +
                            std::to_string(most) + (most == 1 ? " time." : " times."));
}

const std::shared_ptr<platform::ImageFont>& TMissPicture::SizedFont::For(int32_t newSize,
                                                                         float newDensity) {
    // One font is held at a time and loaded again only when size or density changes, or when there
    // is none yet. The returned reference is to the member itself, so a later call may change what
    // it refers to.
    if (!font || size != newSize || density != newDensity) {
        font =
            platform::LoadImageFont(SCREEN_FONT_FILE, newSize, platform::FONT_SMOOTH, newDensity);
        size = newSize;
        density = newDensity;
    }
    return font;
}

void TMissPicture::Draw(const MissPictureContent& content, const ScreenLayout& layout) {
    // The game's frame, drawn again once the picture closes, finds the font it left.
    const auto font = platform::GetImageFont();
    DrawOver(content, layout);
    platform::SetImageFont(font);
}

void TMissPicture::DrawOver(const MissPictureContent& content, const ScreenLayout& layout) {
    platform::SetScale(1.0f, 1.0f);
    platform::SetAlpha(1.0f);
    SetColour(WHITE);
    platform::DrawRect(0.0f, 0.0f, static_cast<float>(layout.width),
                       static_cast<float>(layout.height));

    // Must be set before the line height is measured, since all vertical positions below derive
    // from it. A height of 480 gives size 20; 1080 would give 45 and is held at 22.
    platform::SetImageFont(
        _lineFont.For(std::clamp(layout.height / 24, 10, 22), layout.pixelRatio));
    const int32_t line = platform::TextHeight(u"|") + 4;
    const auto left = static_cast<float>(MARGIN);
    SetColour(BLACK);
    platform::DrawText(TITLE, left, static_cast<float>(MARGIN));
    const auto second = static_cast<float>(MARGIN + line);
    // Cleared before the early return, so that no strip of an earlier drawing remains when there
    // is no record.
    _strip = {};
    if (!content.record) {
        aurel::DrawParsedText(RECORDS_OFF, left, second, layout.width - 2 * MARGIN);
        return;
    }
    const SequenceRecord& record = *content.record;
    const int32_t stripTop = MARGIN + 2 * line + 6;
    const int32_t scaleTop = layout.height - MARGIN - line;
    _strip = LayOutStrip(static_cast<int64_t>(content.length), layout.width - 2 * MARGIN,
                         scaleTop - 6 - stripTop);
    std::string facts = "Best level: " + std::to_string(record.best) +
                        "   Time played: " + PlayedTimeText(record.secondsPlayed);
    if (static_cast<uint64_t>(_strip.shown) < content.length)
        facts += "   Shown: 1 to " + std::to_string(_strip.shown) + " of " +
                 std::to_string(content.length);
    SetColour(BLACK);
    platform::DrawText(platform::ToText(facts), left, second);
    DrawStrip(content, left, static_cast<float>(stripTop), layout.pixelRatio);
    DrawScale(MostMissed(record, content.length), left, static_cast<float>(scaleTop), line);
}

void TMissPicture::DrawStrip(const MissPictureContent& content, float left, float top,
                             float pixelRatio) {
    _stripLeft = left;
    _stripTop = top;
    const StripLayout& s = _strip;
    if (s.shown == 0) return;
    const SequenceRecord& record = *content.record;
    const uint32_t most = MostMissed(record, content.length);
    const auto cell = static_cast<float>(s.cell);
    // A seam between the rows once cells are large enough to spare it.
    const float rowHeight = s.cell >= 8 ? cell - 1.0f : cell;
    const auto shown = static_cast<size_t>(s.shown);
    const auto columns = static_cast<size_t>(s.columns);
    for (size_t rowStart = 0; rowStart < shown; rowStart += columns) {
        const size_t rowEnd = std::min(shown, rowStart + columns);
        const size_t row = rowStart / columns;
        const float y = top + static_cast<float>(row) * cell;
        // Neighbours of one fill within a row are drawn as a single rectangle, which saves many
        // calls on a long strip. Fills are compared rather than counts, as different counts can
        // round to the same colour.
        for (size_t run = rowStart; run < rowEnd;) {
            const Rgb fill = ShadeOf(MissesAt(record, run), most).fill;
            size_t next = run + 1;
            while (next < rowEnd && ShadeOf(MissesAt(record, next), most).fill == fill)
                ++next;
            SetColour(fill);
            platform::DrawRect(left + static_cast<float>(run - rowStart) * cell, y,
                               static_cast<float>(next - run) * cell, rowHeight);
            run = next;
        }
    }
    if (s.cell < READABLE_CELL) return;
    platform::SetImageFont(_cellFont.For(s.cell * 3 / 5, pixelRatio));
    // A second pass, after all fills, needing one character in the sequence for each cell shown.
    for (size_t i = 0; i < shown; ++i) {
        const char16_t character = content.sequence[i];
        const platform::TextView text(&character, 1);
        const float x = left + static_cast<float>(i % columns) * cell;
        const size_t row = i / columns;
        const float y = top + static_cast<float>(row) * cell;
        // Centred on whole units, as the keys' labels are.
        const int32_t inset = (s.cell - platform::TextWidth(text)) / 2;
        SetColour(ShadeOf(MissesAt(record, i), most).ink);
        platform::DrawText(text, x + static_cast<float>(inset),
                           y + (rowHeight - static_cast<float>(platform::TextHeight(text))) / 2);
    }
}

// The scale: a square for no miss, then up to four for counts of misses spread as the shades
// are, each with its count written in it, and what they count.
void TMissPicture::DrawScale(uint32_t most, float left, float top, int32_t lineHeight) {
    const auto side = static_cast<float>(lineHeight);
    float x = left;
    uint32_t last = 0;
    for (int32_t step = 0; step <= 4; ++step) {
        // The inverse of the logarithm in ShadeOf, at quarter steps: a most of 15 gives 0, 1, 3, 7
        // and 15.
        const auto misses = static_cast<uint32_t>(
            std::round(std::expm1(std::log1p(static_cast<double>(most)) * step / 4.0)));
        // Small counts round to the same number at several steps; a most of 1 gives 0, 0, 0, 1, 1,
        // of which just 0 and 1 are drawn.
        if (step > 0 && misses <= last) continue;
        last = misses;
        const CellShade shade = ShadeOf(misses, most);
        SetColour(shade.fill);
        platform::DrawRect(x, top, side * 2.0f, side - 1.0f);
        const platform::Text count = platform::ToText(std::to_string(misses));
        SetColour(shade.ink);
        const int32_t half = platform::TextWidth(count) / 2;
        platform::DrawText(count, x + side - static_cast<float>(half), top + 1.0f);
        x += side * 2.0f;
    }
    SetColour(BLACK);
    platform::DrawText(u" misses of a character", x, top + 1.0f);
}

} // namespace cadexa
