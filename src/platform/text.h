#pragma once
// Text is a sequence of 16-bit code units, compared code by code. These helpers are the
// conversions every layer shares: byte strings (one byte per code unit), lower-casing, the
// text-to-integer rule of the settings, atof-style floats and "%#.9g" float text.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using Text = std::u16string;
// A piece of a text, or of a literal, read without copying it.
using TextView = std::u16string_view;

// One code unit per byte (Latin-1), and back keeping the low 8 bits of each code unit.
Text ToText(std::string_view bytes);
std::string ToBytes(const Text& text);

// A-Z to a-z and, above code 191, capitals to small letters by the simple Unicode mapping.
Text LowerCase(const Text& text);

// Skips leading white space, takes an optional sign, then "%" binary, "$" hexadecimal or
// decimal digits up to the first character that does not fit. No digits give 0; wraps at 32 bits.
int32_t TextToInt(const Text& text);

// The leading number as C's atof reads it, in single precision; 0.0 when there is none.
float TextToFloat(const Text& text);

// Nine significant digits with the point and trailing zeros kept, as "%#.9g" writes them.
Text FloatToText(double value);

// Decimal text of an integer.
Text IntToText(int32_t value);

// Bytes as a terminal shows them harmlessly: printable ASCII as it is, a backslash doubled, every
// other byte as \xHH, so that a text from outside cannot move the cursor, change colours or hide
// the rest of its line.
std::string Printable(std::string_view bytes);

} // namespace platform
