#pragma once
// Fixed-width integer fields in either byte order, read and written in sequence: the one place
// where the binary native files do byte arithmetic.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class byte_order { little, big };

class field_reader {
public:
    // `source` names the file in the error for a read past its end.
    field_reader(std::span<const unsigned char> bytes, byte_order order, std::string source);
    std::size_t remaining() const { return bytes_.size() - at_; }
    std::size_t position() const { return at_; }
    // Each read names what it reads (`what`) in the tool_error for a file that ends inside it.
    std::uint16_t u16(const char* what);
    std::int16_t s16(const char* what);
    std::uint32_t u32(const char* what);
    void skip(std::size_t size, const char* what);

private:
    std::uint32_t unsigned_field(std::size_t size, const char* what);
    std::span<const unsigned char> bytes_;
    byte_order order_;
    std::string source_;
    std::size_t at_ = 0;
};

class field_writer {
public:
    explicit field_writer(byte_order order) : order_(order) {}
    void u16(std::uint16_t value) { unsigned_field(value, 2); }
    void s16(std::int16_t value) { unsigned_field(static_cast<std::uint16_t>(value), 2); }
    void u32(std::uint32_t value) { unsigned_field(value, 4); }
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void text(std::string_view text) {
        for (const char c : text) bytes_.push_back(static_cast<unsigned char>(c));
    }
    void zeros_to(std::size_t size) { bytes_.resize(std::max(bytes_.size(), size), 0); }
    std::vector<unsigned char> take() { return std::move(bytes_); }

private:
    void unsigned_field(std::uint32_t value, std::size_t size);
    byte_order order_;
    std::vector<unsigned char> bytes_;
};
