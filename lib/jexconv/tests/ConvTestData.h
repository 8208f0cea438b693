#pragma once
// Small bitmaps and WAV files built in memory for the conversion tests and fuzz seeds.

#include <cstdint>
#include <functional>
#include <string>

namespace convtest {

inline void Le16(std::string& s, std::size_t at, std::uint32_t v)
{
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void Le32(std::string& s, std::size_t at, std::uint32_t v)
{
    Le16(s, at, v & 0xFFFF);
    Le16(s, at + 2, v >> 16);
}

struct Rgb {
    std::uint8_t r, g, b;
};

// A 24-bit bottom-up bitmap written by hand; pixel(x, y) with y = 0 the top row.
inline std::string Bmp24(int width, int height, const std::function<Rgb(int, int)>& pixel)
{
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    std::string s(54 + stride * height, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Le32(s, 2, static_cast<std::uint32_t>(s.size()));
    Le32(s, 10, 54);
    Le32(s, 14, 40);
    Le32(s, 18, static_cast<std::uint32_t>(width));
    Le32(s, 22, static_cast<std::uint32_t>(height));
    Le16(s, 26, 1);
    Le16(s, 28, 24);
    Le32(s, 34, static_cast<std::uint32_t>(stride * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pixel(x, y);
            const std::size_t at = 54 + static_cast<std::size_t>(height - 1 - y) * stride + x * 3;
            s[at] = static_cast<char>(c.b);
            s[at + 1] = static_cast<char>(c.g);
            s[at + 2] = static_cast<char>(c.r);
        }
    }
    return s;
}

inline std::string Bmp24Solid(int width, int height, Rgb colour)
{
    return Bmp24(width, height, [colour](int, int) { return colour; });
}

// A 1-bit bitmap (colour 0 black, colour 1 white); black(x, y) with y = 0 the top row.
inline std::string Bmp1(int width, int height, const std::function<bool(int, int)>& black)
{
    const std::size_t stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    std::string s(62 + stride * height, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Le32(s, 2, static_cast<std::uint32_t>(s.size()));
    Le32(s, 10, 62);
    Le32(s, 14, 40);
    Le32(s, 18, static_cast<std::uint32_t>(width));
    Le32(s, 22, static_cast<std::uint32_t>(height));
    Le16(s, 26, 1);
    Le16(s, 28, 1);
    Le32(s, 34, static_cast<std::uint32_t>(stride * height));
    s[58] = s[59] = s[60] = static_cast<char>(0xFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!black(x, y)) {
                const std::size_t at = 62 + static_cast<std::size_t>(height - 1 - y) * stride + x / 8;
                s[at] = static_cast<char>(s[at] | (0x80 >> (x % 8)));
            }
    return s;
}

// A PCM WAV file of exactly `size` bytes (at least 44): mono, 8 kHz, 8 bits, a ramp of samples.
inline std::string Wav(std::size_t size)
{
    std::string s(size, '\0');
    s.replace(0, 4, "RIFF");
    Le32(s, 4, static_cast<std::uint32_t>(size - 8));
    s.replace(8, 8, "WAVEfmt ");
    Le32(s, 16, 16);
    Le16(s, 20, 1);
    Le16(s, 22, 1);
    Le32(s, 24, 8000);
    Le32(s, 28, 8000);
    Le16(s, 32, 1);
    Le16(s, 34, 8);
    s.replace(36, 4, "data");
    Le32(s, 40, static_cast<std::uint32_t>(size - 44));
    for (std::size_t i = 44; i < size; ++i)
        s[i] = static_cast<char>(i * 7);
    return s;
}

} // namespace convtest
