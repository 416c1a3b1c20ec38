#pragma once
// The text of a table as UTF-8, whatever the program that saved it wrote: a UTF-8 byte-order
// mark (Excel's "CSV UTF-8") is skipped, and UTF-16 with its byte-order mark (Excel's "Unicode
// text") is decoded, so that neither mark nor the zero bytes of UTF-16 end up in a cell.
#include <span>
#include <string>
#include <string_view>

// A view of `bytes`, or of `decoded` when the bytes are UTF-16. Throws a tool_error naming
// `source` for text that looks like UTF-16 without a byte-order mark, which cannot be told
// little- from big-endian.
std::string_view text_as_utf8(std::span<const unsigned char> bytes, const std::string& source, std::string& decoded);

// Whether the bytes can be a table's text at all: no zero byte among the first 4 KiB, unless
// they begin as UTF-16 does (a byte-order mark, or text whose every other byte is zero), which
// text_as_utf8 decodes or names.
bool could_be_text(std::span<const unsigned char> bytes);
