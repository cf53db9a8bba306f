// Code page 437, the PC's character set, against Unicode: every byte of video
// memory has one glyph on the terminal, and typed characters come back as bytes.
#pragma once

#include <cstdint>

namespace platform {

// The glyph of every code page 437 byte, control range included (0x01 is the
// smiling face, 0x7F the house), as the PC's character generator drew them.
// 0x00 is U+0000; the presenter shows it blank.
extern const char32_t cp437_to_unicode[256];

// The byte whose glyph is this code point, or -1 when code page 437 has none.
int cp437_of_unicode(char32_t code_point);

}  // namespace platform
