// What every part shares. What it offers:
//
//   le_bytes.h      little-endian reads and writes of fields over byte spans
//   record_layout.h how a fixed layout of bytes is described: RecordField, fieldsTileRecord
//   cp437.h         code page 437, the PC character set of every stored text, to and from UTF-8
//   hex_digit.h     the value of one hexadecimal digit
//   ascii_case.h    upper case and case-blind comparison of the ASCII letters
//   turn_word.h     the hand-over's turn word, shared by two processes
//   life_word.h     the hand-over's life word, which wakes a sleeper when the other side dies
//   file_replace.h  replacing a file safely: a new file beside it, put in place when whole
//   save_result.h   the outcome of writing a file
//   result.h        j6::Result, what our own operations return when they can fail
//   option_scan.h   reading a tool's command line into options and operands
//   taken_lines.h   the line a reader has reached in a text, for messages that name it
//   bulk_buffer.h   megabytes of memory with their pages provided at once
//   fetch_ahead.h   a hint that bytes will be read soon
//   version.h       the version of the tools (generated)
#pragma once
