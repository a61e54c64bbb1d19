// Code page 437, the PC character set in which every stored text of the
// configuration file and of the shell's block is written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cp437 {

// How bytes 0x00-0x1F and 0x7F are shown. On a PC screen they are glyphs
// (0x11 is a left-pointing triangle); in running text (a report with line
// ends) they are the control characters they stand for.
enum class Controls { AS_GLYPHS, AS_CONTROLS };

// The Unicode character that byte b shows on a PC screen (AS_GLYPHS; 0x00 is
// a blank) or stands for in text (AS_CONTROLS).
char32_t toUnicode(std::uint8_t b, Controls controls = Controls::AS_GLYPHS);

// The byte that shows character c, or nothing when code page 437 has none.
// Both the glyphs and the control characters of 0x01-0x1F map back.
std::optional<std::uint8_t> fromUnicode(char32_t c);

// UTF-8 text of a run of code page 437 bytes.
std::string toUtf8(std::span<const std::uint8_t> bytes, Controls controls = Controls::AS_GLYPHS);
std::string toUtf8(std::string_view bytes, Controls controls = Controls::AS_GLYPHS);

// Appends the UTF-8 text of a run of code page 437 bytes to out: the same
// text as toUtf8, without a string of its own.
void appendToUtf8(std::string& out, std::string_view bytes,
                  Controls controls = Controls::AS_GLYPHS);

// Appends the UTF-8 encoding of c to out.
void appendUtf8(std::string& out, char32_t c);

// Code page 437 bytes of a UTF-8 text. Returns false, leaving out partly
// filled, when the text is not valid UTF-8 or holds a character that code
// page 437 lacks; badIndex (when given) receives the byte index of the fault.
bool fromUtf8(std::string_view utf8, std::vector<std::uint8_t>& out,
              std::size_t* badIndex = nullptr);

// The same, appending the bytes to a string.
bool appendFromUtf8(std::string& out, std::string_view utf8, std::size_t* badIndex = nullptr);

// Decodes one UTF-8 sequence at text[pos]; advances pos. Returns nothing for
// a malformed sequence (pos then points past the offending byte).
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos);

} // namespace cp437
