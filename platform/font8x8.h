/*
 * Declares the bitmap font, eight bytes for each of 256 codes.
 */
#pragma once
#include <cstdint>

extern const std::uint8_t font8x8[256][8];
