/*
 * Turns an indexed image into PNG bytes and back through libpng, keeping colour numbers as palette
 * indexes instead of converting them to RGB. Writing builds the whole file in memory first and
 * then stores it, while reading decodes straight from the open file. libpng reports errors by
 * jumping back to the setjmp point in each function, which frees its structures and returns a
 * failure.
 */
#include "platform/png/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/graphics.h"
#include "platform/palette.h"

namespace {
// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct file_closer { void operator()(FILE* f) const { std::fclose(f); } };
using file_ptr = std::unique_ptr<FILE, file_closer>;
}

std::vector<unsigned char> png_bytes(const indexed_image& image) {
    std::vector<unsigned char> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // Must come before the libpng calls that can fail, since they jump here with a nonzero result.
    // Both pointers were set earlier and do not change afterwards, so they are still valid to
    // free.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp writer, png_bytep data, png_size_t length) {
            auto& out = *static_cast<std::vector<unsigned char>*>(png_get_io_ptr(writer));
            out.insert(out.end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette has 16 entries although each pixel takes 8 bits, so colour numbers must lie in 0
    // to 15. One byte per pixel lets the rows below go to libpng unpacked.
    png_color colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = {palette16[i].r, palette16[i].g, palette16[i].b};
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

bool write_png(const std::string& path, const indexed_image& image) {
    // Encoding comes before fopen because "wb" empties an existing file; if encoding fails, that
    // file stays as it was.
    const std::vector<unsigned char> bytes = png_bytes(image);
    file_ptr file(bytes.empty() ? nullptr : std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    // Buffered data may fail to reach the disk only at fclose, so its result counts too. release
    // gives up ownership first, or the file would be closed twice; after a short fwrite the
    // deleter closes it instead.
    return std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() && std::fclose(file.release()) == 0;
}

bool read_png(const std::string& path, indexed_image& image, std::string& error) {
    file_ptr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "libpng could not start";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = path + " is not a readable PNG";
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // Other kinds would not give one colour number per byte: a 4-bit palette row, for instance,
    // packs two pixels into each. Until this test passes, the caller's image is untouched.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = path + " is not an 8-bit palette PNG";
        return false;
    }
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    // Sized before reading because libpng writes each row straight into it. An error in a later
    // row returns false with the new size and only some rows filled.
    image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
    for (int y = 0; y < image.height; ++y)
        png_read_row(png, image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

indexed_image current_frame_image() {
    indexed_image image{screen_width, screen_height, {}};
    const auto& f = graphics_frame();
    // The frame's rows lie end to end, so one range of 640 * 480 = 307200 bytes copies them all,
    // and later drawing does not alter the image.
    image.pixels.assign(&f[0][0], &f[0][0] + screen_width * screen_height);
    return image;
}
