#include "aurel/advtext.h"

#include "aurel/colour.h"
#include "platform/graphics/draw.h"

#include <algorithm>
#include <limits>

namespace aurel {
namespace {

using platform::Text;
using platform::TextView;

constexpr float RUN_SHADOW_OFFSET = 3.0f;

// Where the next run goes; a line break returns to `left`.
struct Pen {
    float left;
    float x;
    float y;

    void BreakLine() {
        x = left;
        y += static_cast<float>(platform::TextHeight(TextView()) + 1);
    }
};

// The echo's channel: the layer saturates when drawing, but the addition itself must not
// overflow for a channel someone stored far out of range.
int Lightened(int channel) {
    constexpr int64_t most = std::numeric_limits<int>::max();
    return static_cast<int>(std::min<int64_t>(int64_t{channel} + 20, most));
}

void CentrePoint(TextView text, float& x, float& y, int32_t centreX, int32_t centreY) {
    // Whole pixels: the halves are integer halvings.
    const int32_t halfWidth = platform::TextWidth(text) / 2;
    const int32_t halfHeight = platform::TextHeight(text) / 2;
    if (centreX != 0) x -= static_cast<float>(halfWidth);
    if (centreY != 0) y -= static_cast<float>(halfHeight);
}

// An empty piece would paint nothing; leaving it out keeps the drawn runs the visible ones.
void DrawPiece(TextView piece, const Pen& pen, int32_t shadow) {
    if (!piece.empty())
        DrawTextShadow(piece, pen.x, pen.y, RUN_SHADOW_OFFSET, RUN_SHADOW_OFFSET, shadow);
}

bool FitsBefore(const Pen& pen, int width, int32_t wrapWidth) {
    return pen.x - pen.left + static_cast<float>(width) < static_cast<float>(wrapWidth);
}

// Draws one run of plain text, breaking it into lines where it passes the wrap width. A run
// that ends exactly at the width is first taken as too long, then accepted piece by piece.
// Pieces are views into the run, so drawing the same markup every frame allocates nothing.
void DrawTextRun(TextView run, Pen& pen, int32_t wrapWidth, int32_t shadow) {
    const int runWidth = platform::TextWidth(run);
    if (wrapWidth <= 0 || FitsBefore(pen, runWidth, wrapWidth)) {
        DrawPiece(run, pen, shadow);
        pen.x += static_cast<float>(runWidth);
        return;
    }
    const size_t length = run.size();
    size_t start = 0;
    size_t i = 0;
    while (i <= length) {
        // Past the last character the piece ends with a blank, so a last word that only fits
        // without one still moves to the next line. A width is the sum of its glyphs' advances.
        const int pieceWidth =
            i < length ? platform::TextWidth(run.substr(start, i - start + 1))
                       : platform::TextWidth(run.substr(start)) + platform::TextWidth(u" ");
        if (pen.x - pen.left + static_cast<float>(pieceWidth) <= static_cast<float>(wrapWidth)) {
            ++i;
            continue;
        }
        // Break after the last blank of the line, unless that blank opens it.
        for (size_t j = i; j > start + 1; --j) {
            if (run[j - 1] == u' ') {
                i = j;
                break;
            }
        }
        DrawPiece(run.substr(start, i - start), pen, shadow);
        start = i;
        pen.BreakLine();
        const TextView rest = run.substr(start);
        const int restWidth = platform::TextWidth(rest);
        if (restWidth < wrapWidth) {
            DrawPiece(rest, pen, shadow);
            pen.x += static_cast<float>(restWidth);
            return;
        }
        ++i;
    }
}

// The drawing state one DrawParsedText call carries from tag to tag.
struct Markup {
    TColour entryColour;
    float entryAlpha;
    int32_t shadow = 0;
    Pen pen;

    // The name is lower case already.
    void ApplyColourName(const Text& name) const {
        if (auto colour = TColour::Named(name, 1.0f)) colour->Set();
    }

    void ApplyKeyValue(const Text& key, const Text& value) {
        if (key == u"color" || key == u"colour") {
            if (value == u"default") {
                entryColour.Set();
            } else {
                ApplyColourName(value);
            }
        } else if (key == u"alpha") {
            platform::SetAlpha(platform::TextToFloat(value) * entryAlpha);
        } else if (key == u"shadow") {
            if (value == u"on") shadow = 1;
            if (value == u"off") shadow = 0;
        }
    }

    void ApplyTag(const Text& tag) {
        const size_t equals = tag.find(u'=');
        if (equals != Text::npos) {
            ApplyKeyValue(platform::LowerCase(tag.substr(0, equals)),
                          platform::LowerCase(tag.substr(equals + 1)));
            return;
        }
        const Text lower = platform::LowerCase(tag);
        if (lower == u"br") {
            pen.BreakLine();
        } else if (lower == u"shadow") {
            shadow = 1;
        } else {
            ApplyColourName(lower);
        }
    }
};

bool IsLineEnd(char16_t c) {
    return c == u'\n' || c == u'\r';
}

} // namespace

void DrawTextShadow(TextView text, float x, float y, float offsetX, float offsetY, int32_t shadow) {
    if (shadow == 0) {
        platform::DrawText(text, x, y);
        return;
    }
    int red = 0, green = 0, blue = 0;
    platform::GetColor(red, green, blue);
    const float alpha = platform::GetAlpha();
    platform::DrawText(text, x, y);
    platform::SetColor(Lightened(red), Lightened(green), Lightened(blue));
    platform::SetAlpha(alpha / 5.0f);
    platform::DrawText(text, x + offsetX, y + offsetY);
    platform::SetColor(red, green, blue);
    platform::SetAlpha(alpha);
}

void DrawTextCentred(TextView text, float x, float y, int32_t centreX, int32_t centreY) {
    CentrePoint(text, x, y, centreX, centreY);
    platform::DrawText(text, x, y);
}

void DrawTextCentredShadow(TextView text, float x, float y, float offsetX, float offsetY,
                           int32_t centreX, int32_t centreY) {
    CentrePoint(text, x, y, centreX, centreY);
    DrawTextShadow(text, x, y, offsetX, offsetY, 1);
}

int32_t DrawParsedText(TextView text, float x, float y, int32_t wrapWidth) {
    Markup markup{TColour::Current(), platform::GetAlpha(), 0, Pen{x, x, y}};
    bool inTag = false;
    bool escape = false;
    // Kept from call to call, so that the same markup drawn every frame allocates nothing.
    static Text pending;
    pending.clear();
    auto flushRun = [&] {
        DrawTextRun(pending, markup.pen, wrapWidth, markup.shadow);
        pending.clear();
    };
    for (const char16_t c : text) {
        if (inTag) {
            if (c == u'>') {
                markup.ApplyTag(pending);
                pending.clear();
                inTag = false;
            } else {
                pending += c;
            }
        } else if (escape) {
            escape = false;
            if (c == u'n' || IsLineEnd(c)) {
                flushRun();
                markup.pen.BreakLine();
            } else {
                pending += c;
            }
        } else if (c == u'<') {
            flushRun();
            inTag = true;
        } else if (c == u'\\') {
            escape = true;
        } else if (IsLineEnd(c)) {
            flushRun();
            markup.pen.BreakLine();
        } else {
            pending += c;
        }
    }
    flushRun();
    markup.entryColour.Set();
    const float lineHeight = static_cast<float>(platform::TextHeight(TextView()));
    return static_cast<int32_t>(markup.pen.y + lineHeight + 1.0f - y);
}

Text BreakBetweenWords(TextView text, int32_t wrapWidth) {
    Text out;
    Text line;                      // what the line being laid shows so far
    size_t blankInOut = Text::npos; // the line's last blank, where it can still break
    size_t blankInLine = 0;
    bool inTag = false;
    bool escape = false;
    auto newLine = [&] {
        line.clear();
        blankInOut = Text::npos;
    };
    for (const char16_t c : text) {
        out += c;
        if (inTag) {
            inTag = c != u'>';
            continue;
        }
        if (escape) {
            escape = false;
            if (c == u'n' || IsLineEnd(c)) {
                newLine();
                continue;
            }
        } else if (c == u'<') {
            inTag = true;
            continue;
        } else if (c == u'\\') {
            escape = true;
            continue;
        } else if (IsLineEnd(c)) {
            newLine();
            continue;
        }
        line += c;
        // A blank that opens the line would only leave an empty one above it.
        if (c == u' ' && line.size() > 1) {
            blankInOut = out.size() - 1;
            blankInLine = line.size() - 1;
        } else if (blankInOut != Text::npos && platform::TextWidth(line) > wrapWidth) {
            out.replace(blankInOut, 1, u"<br>");
            line.erase(0, blankInLine + 1);
            blankInOut = Text::npos;
        }
    }
    return out;
}

} // namespace aurel
