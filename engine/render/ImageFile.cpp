/*
 * Converts between encoded images in memory and 8-bit RGBA pixels whose first row is the bottom of
 * the picture; both directions flip the rows. WritePng chains EncodePng with an atomic file write,
 * and an empty string between them means failure. The stb implementations are compiled into this
 * source, so no other one may define their implementation macros.
 */
#include "engine/render/ImageFile.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <cstring>
#include <limits>

namespace engine {
namespace {

constexpr int c_MaximumSide = 16384;

// Appends because the encoder may deliver its output in several pieces.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

bool ImageFile::Decode(std::span<const uint8_t> bytes, Image& out, std::string& error) {
    // stb takes the length as an int, so larger inputs are refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = bytes.empty() ? "empty file" : "file too large";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) {
        error = stbi_failure_reason();
        return false;
    }
    // Checked from the header alone, before pixels are allocated; the largest accepted image needs
    // 16384 * 16384 * 4 bytes, 1 GiB.
    if (width <= 0 || height <= 0 || width > c_MaximumSide || height > c_MaximumSide) {
        error = fmt::format("{}x{} is outside 1..{}", width, height, c_MaximumSide);
        return false;
    }
    stbi_set_flip_vertically_on_load_thread(1);
    // The final 4 forces RGBA whatever the file holds; `channels` still reports the file's own
    // count, so it must not be used for sizes.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason();
        return false;
    }
    out.Width = width;
    out.Height = height;
    out.Pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

std::string ImageFile::EncodePng(int width, int height, std::span<const uint8_t> pixels) {
    std::string png;
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return png;
    stbi_flip_vertically_on_write(1);
    stbi_write_png_to_func(&AppendBytes, &png, width, height, 4, pixels.data(), width * 4);
    return png;
}

bool ImageFile::WritePng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> pixels) {
    const std::string png = EncodePng(width, height, pixels);
    if (png.empty()) {
        Log::Error("Image '{}': nothing to write ({}x{})", path.string(), width, height);
        return false;
    }
    return WriteFileAtomic(path, png);
}

}  // namespace engine
