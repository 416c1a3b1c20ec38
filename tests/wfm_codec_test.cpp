// The WFM codec on its own: what it makes of every shape of file, and encode/decode agreement.
#include <gtest/gtest.h>

#include "waveform/wfm_codec.h"

namespace {

// Builds a head of 58 blanks and three 16-bit words, low byte first, 64 bytes in all: a length of
// 32701 is 0x7FBD and is stored as BD 7F. The default clock code 6 is a known one, so a case that
// leaves it out gets no complaint about it.
std::vector<unsigned char> head(int length, int clock = 6, int reserved = 1) {
    std::vector<unsigned char> bytes(58, ' ');
    for (const int word : {length, clock, reserved}) {
        bytes.push_back(static_cast<unsigned char>(word & 0xFF));
        bytes.push_back(static_cast<unsigned char>(word >> 8));
    }
    return bytes;
}

// Takes the bytes by value and returns the longer copy, so calls can be nested around head().
std::vector<unsigned char> with(std::vector<unsigned char> bytes, std::initializer_list<unsigned char> more) {
    bytes.insert(bytes.end(), more);
    return bytes;
}

// Puts a 0 byte at the given index, which must lie inside the vector; at 3 it leaves a header of 3
// characters.
std::vector<unsigned char> with_header_cut_at(std::vector<unsigned char> bytes, std::size_t at) {
    bytes[at] = 0;
    return bytes;
}

// Gives an empty string for no problems, which is how the table below marks a file without faults.
std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const auto& problem : problems) text += (text.empty() ? "" : "; ") + problem;
    return text;
}

}  // namespace

TEST(wfm_codec, decodes_every_shape_of_file) {
    struct shape {
        const char* name;
        std::vector<unsigned char> bytes;
        std::vector<std::uint8_t> samples;
        std::size_t present;
        bool closing;
        std::size_t extra;
        const char* problems;
    };
    // Samples are stored as 255 minus their value, so a stored 245 is 10. Samples missing from a
    // short file repeat the last one present, {245} for three samples giving 10, 10, 10, or are
    // 127 when there is none. A byte other than 0 in the closing place counts as an extra byte.
    const shape shapes[] = {
        {"as written", with(head(3), {0, 255, 128, 0}), {255, 0, 127}, 3, true, 0, ""},
        {"empty waveform", with(head(0), {0}), {}, 0, true, 0, ""},
        {"inside the head", std::vector<unsigned char>(63, ' '), {}, 0, false, 0, "ends inside its 64-byte head"},
        {"head only", head(2), {127, 127}, 0, false, 0, "holds 0 of its 2 samples"},
        {"cut short", with(head(3), {245}), {10, 10, 10}, 1, false, 0, "holds 1 of its 3 samples"},
        {"no closing byte", with(head(1), {5}), {250}, 1, false, 0, "has no closing 0 byte"},
        {"over-long", with(head(1), {5, 0, 7, 7}), {250}, 1, true, 2, "2 bytes follow the waveform"},
        {"other last byte", with(head(1), {5, 9}), {250}, 1, false, 1,
         "has no closing 0 byte; 1 bytes follow the waveform"},
        {"unknown clock", with(head(1, 5), {5, 0}), {250}, 1, true, 0, "unknown clock code 5"},
        {"a 0 in the header", with_header_cut_at(with(head(1), {5, 0}), 3), {250}, 1, true, 0,
         "a 0 byte ends the header after 3 characters"},
        {"too long", with(head(32701), {0}), std::vector<std::uint8_t>(32701, 255), 1, false, 0,
         "length 32701 is over 32700"},
    };
    for (const shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const wfm_decoded decoded = decode_wfm(s.bytes);
        EXPECT_EQ(joined(wfm_strict_problems(decoded)), s.problems);
        // A file that ends inside its head has no waveform to compare; only its problem text is
        // checked.
        if (!decoded.has_head) continue;
        EXPECT_EQ(decoded.wave.samples, s.samples);
        EXPECT_EQ(decoded.samples_present, s.present);
        EXPECT_EQ(decoded.has_closing_byte, s.closing);
        EXPECT_EQ(decoded.extra_bytes, s.extra);
    }
}

TEST(wfm_codec, encode_and_decode_agree) {
    wfm_waveform wave;
    // 58 characters fill the header field to its end, leaving no room for padding or a closing 0.
    wave.header = std::string(57, 'h') + "\n";  // 58 characters, a line feed among them
    // The 255 is stored as 0, the same as the closing byte, so the end must be found from the
    // length and not by looking for a 0.
    wave.samples = {0, 255, 10, 13, 127, 245, 242};
    wave.clock_code = 2;
    wave.reserved = 0xBEEF;
    const auto bytes = encode_wfm(wave);
    // 64 bytes of head and 1 closing byte come on top of the samples.
    ASSERT_EQ(bytes.size(), wave.samples.size() + 65);
    EXPECT_EQ(bytes[64], 255);  // stored upside down
    EXPECT_EQ(bytes.back(), 0);
    const wfm_decoded decoded = decode_wfm(bytes);
    EXPECT_TRUE(wfm_strict_problems(decoded).empty());
    EXPECT_EQ(decoded.wave.header, wave.header);
    EXPECT_EQ(decoded.wave.samples, wave.samples);
    EXPECT_EQ(decoded.wave.clock_code, 2);
    EXPECT_EQ(decoded.wave.reserved, 0xBEEF);
    // Encoding the decoded waveform again must give the same bytes, so nothing is lost on the way
    // through.
    EXPECT_EQ(encode_wfm(decoded.wave), bytes);
}

TEST(wfm_codec, clock_ranges) {
    EXPECT_STREQ(clock_range_of(6).name, "High");
    EXPECT_EQ(clock_range_of(0).rate, 250000.0);
    EXPECT_EQ(clock_range_of(2).rate, 7812.5);
    // A code without a clock range gives a rate of 0 and does not throw.
    EXPECT_EQ(clock_range_of(1).rate, 0.0);
}
