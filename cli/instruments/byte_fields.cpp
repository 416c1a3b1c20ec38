/*
 * Reads and writes integers byte by byte, so results depend only on the chosen byte order, never
 * on the host's. Every read goes through skip(), which checks the length before the position
 * moves.
 */
#include "cli/instruments/byte_fields.h"

#include "cli/tool_error.h"

field_reader::field_reader(std::span<const unsigned char> bytes, byte_order order, std::string source)
    : bytes_(bytes), order_(order), source_(std::move(source)) {}

void field_reader::skip(std::size_t size, const char* what) {
    // Comparing with what is left, not adding `size` to the position, cannot overflow.
    if (remaining() < size)
        throw bad_input(source_ + ": truncated: ends at byte " + std::to_string(bytes_.size()) + ", inside " + what);
    at_ += size;
}

std::uint32_t field_reader::unsigned_field(std::size_t size, const char* what) {
    // Taken before skip() moves the position past the field.
    const std::size_t start = at_;
    skip(size, what);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Most significant byte first: bytes 01 02 read as little-endian take index start + 1
        // first, giving 0x0201.
        const std::size_t index = order_ == byte_order::big ? start + i : start + size - 1 - i;
        value = value << 8 | bytes_[index];
    }
    return value;
}

std::uint16_t field_reader::u16(const char* what) { return static_cast<std::uint16_t>(unsigned_field(2, what)); }
std::int16_t field_reader::s16(const char* what) { return static_cast<std::int16_t>(u16(what)); }
std::uint32_t field_reader::u32(const char* what) { return unsigned_field(4, what); }

void field_writer::unsigned_field(std::uint32_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t shift = 8 * (order_ == byte_order::big ? size - 1 - i : i);
        bytes_.push_back(static_cast<unsigned char>(value >> shift & 0xFF));
    }
}
