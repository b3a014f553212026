/*
 * Holds an image as four bytes per pixel, along with a version number that tells a device when its
 * own copy is stale. Images come from a fill colour, raw pixels or a decoded file, and the pixel
 * accessors count on the list holding either width x height x 4 bytes or nothing. OnUploaded() may
 * empty that list; afterwards reads return clear and single writes are ignored, until SetPixels()
 * fills it again.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/storage/AtomicFile.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Rounds to the nearest step, so 0.5 becomes 128 (from 127.5), and input outside 0..1 saturates at
// 0 or 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Sizes below 1 are raised to 1, so there is at least one pixel and dividing by the size, as
// Sprite::UVRect() does, has no zero to meet.
Texture::Texture(int width, int height, const Color& fill, std::string name)
    : m_Name(std::move(name)), m_Width(std::max(width, 1)), m_Height(std::max(height, 1)) {
    // Each factor is widened before multiplying, so a large image does not overflow int.
    m_Pixels.resize(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height) * 4);
    const uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < m_Pixels.size(); i += 4) std::copy(rgba, rgba + 4, m_Pixels.begin() + static_cast<std::ptrdiff_t>(i));
}

Texture::~Texture() { RenderDevice::ReleaseTexture(m_Gpu); }

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::span<const uint8_t> rgba, std::string name) {
    // The sign tests are needed because the casts wrap: -1 x -1 would otherwise come out as 1 and
    // accept four bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Texture '{}': {} bytes do not make {}x{} RGBA pixels", name, rgba.size(), width, height);
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(width, height, Color::Clear(), std::move(name));
    texture->m_Pixels.assign(rgba.begin(), rgba.end());
    return texture;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& path, bool keepPixels) {
    const std::optional<std::string> bytes = ReadFile(path, c_ReadContent);
    if (!bytes) {
        Log::Error("Texture '{}': cannot read the file", path.string());
        return nullptr;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    return DecodePng(std::span(data, bytes->size()), path.stem().string(), keepPixels);
}

std::shared_ptr<Texture> Texture::DecodePng(std::span<const uint8_t> bytes, std::string name, bool keepPixels) {
    Image image;
    std::string error;
    if (!ImageFile::Decode(bytes, image, error)) {
        Log::Error("Texture '{}': not a readable image ({})", name, error);
        return nullptr;
    }
    // Starting at 1x1 avoids filling a full-size image that is replaced at once; the decoded
    // pixels are moved in, not copied.
    auto texture = std::make_shared<Texture>(1, 1, Color::Clear(), std::move(name));
    texture->m_Width = image.Width;
    texture->m_Height = image.Height;
    texture->m_Pixels = std::move(image.Pixels);
    texture->m_KeepPixels = keepPixels;
    // Set directly rather than through SetMipmaps(): nothing has seen this texture yet, so its
    // version need not rise.
    texture->m_Mipmaps = true;
    return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = std::make_shared<Texture>(1, 1, Color::White(), "White");
    return white;
}

void Texture::SetWrap(TextureWrap wrap) {
    // Setting the current value leaves the version alone, which spares a needless upload.
    if (wrap == m_Wrap) return;
    m_Wrap = wrap;
    ++m_Version;
}

void Texture::SetFilter(TextureFilter filter) {
    if (filter == m_Filter) return;
    m_Filter = filter;
    ++m_Version;
}

void Texture::SetMipmaps(bool on) {
    if (on == m_Mipmaps) return;
    m_Mipmaps = on;
    ++m_Version;
}

Color Texture::GetPixel(int x, int y) const {
    if (m_Pixels.empty()) return Color::Clear();
    x = std::clamp(x, 0, m_Width - 1);
    y = std::clamp(y, 0, m_Height - 1);
    // Rows follow one another from the bottom: in a texture 4 wide, (1, 2) is pixel 9 and starts
    // at byte 36.
    const uint8_t* p = &m_Pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& color) {
    // Unlike GetPixel(), this drops outside coordinates instead of clamping them, so drawing past
    // an edge does not smear onto the border.
    if (m_Pixels.empty() || x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    uint8_t* p = &m_Pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

// The size is checked against the dimensions, not the current list, so this also works after the
// CPU copy was dropped. A refused call changes neither pixels nor version.
bool Texture::SetPixels(std::span<const uint8_t> rgba) {
    if (rgba.size() != static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height) * 4) {
        Log::Error("Texture '{}': {} bytes do not fit {}x{} RGBA pixels", m_Name, rgba.size(), m_Width, m_Height);
        return false;
    }
    m_Pixels.assign(rgba.begin(), rgba.end());
    ++m_Version;
    return true;
}

void Texture::OnUploaded() const {
    if (m_KeepPixels) return;
    m_Pixels.clear();
    // clear() alone would keep the capacity; this asks for the memory back.
    m_Pixels.shrink_to_fit();
}

}  // namespace engine
