#pragma once
// PNG in and out (stb_image, stb_image_write). Pixels are RGBA8 with the bottom row first, the way GL and
// texture coordinates count them; files store the top row first, so both directions flip.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;  // Width * Height * 4, bottom row first
};

class ImageFile {
public:
    // Decodes PNG (or any format stb_image reads) from memory. False, with the reason in `error`, on failure.
    static bool Decode(std::span<const uint8_t> bytes, Image& out, std::string& error);
    // PNG bytes of bottom-row-first RGBA8 pixels.
    static std::string EncodePng(int width, int height, std::span<const uint8_t> pixels);
    // Writes atomically (temporary file, then rename); false with an error logged on failure.
    static bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> pixels);
};

}  // namespace engine
