#pragma once
// PNG files of frames, as 8-bit palette images in the 16 standard colours, so that a file read
// back gives the colour numbers themselves.
#include <cstdint>
#include <string>
#include <vector>

struct indexed_image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;   // colour numbers, row by row
};

// The PNG file's bytes; empty if libpng fails.
std::vector<unsigned char> png_bytes(const indexed_image& image);
bool write_png(const std::string& path, const indexed_image& image);
// Reads a palette PNG made by write_png; false with the reason in `error` otherwise.
bool read_png(const std::string& path, indexed_image& image, std::string& error);
indexed_image current_frame_image();
