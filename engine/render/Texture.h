#pragma once
// An RGBA8 texture: loaded from PNG or generated from pixels. Pixels count from the bottom-left, like
// texture coordinates: GetPixel(0, 0) is the bottom-left texel and UV (0, 0) samples it.
//
// The CPU copy is kept while KeepPixels() is true (generated textures keep it by default, loaded ones drop it
// after their first upload). Changing pixels bumps the version, and the next draw re-uploads.

#include "engine/core/Types.h"
#include "engine/render/GpuHandle.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class TextureWrap { Repeat = 0, Clamp = 1 };
enum class TextureFilter { Point = 0, Bilinear = 1 };

class Texture {
public:
    // A texture of one colour.
    Texture(int width, int height, const Color& fill = Color::White(), std::string name = "Texture");
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // RGBA8, bottom row first; null (with an error) when the size and the pixel count disagree.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::span<const uint8_t> rgba,
                                               std::string name = "Texture");
    // Null, with an error naming the file, when it is missing or not an image.
    static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& path, bool keepPixels = false);
    static std::shared_ptr<Texture> DecodePng(std::span<const uint8_t> bytes, std::string name, bool keepPixels = false);
    // Shared 1x1 white: what a material without a texture samples.
    static const std::shared_ptr<Texture>& White();

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    TextureWrap Wrap() const { return m_Wrap; }
    void SetWrap(TextureWrap wrap);
    TextureFilter Filter() const { return m_Filter; }
    void SetFilter(TextureFilter filter);
    bool Mipmaps() const { return m_Mipmaps; }
    void SetMipmaps(bool on);

    bool KeepPixels() const { return m_KeepPixels; }
    void SetKeepPixels(bool keep) { m_KeepPixels = keep; }
    // False once a texture that does not keep its pixels has been uploaded.
    bool HasPixels() const { return !m_Pixels.empty(); }
    std::span<const uint8_t> Pixels() const { return m_Pixels; }
    // Clamped to the edges; transparent black without a CPU copy.
    Color GetPixel(int x, int y) const;
    // Ignored without a CPU copy. Call Apply() after a batch of changes.
    void SetPixel(int x, int y, const Color& color);
    bool SetPixels(std::span<const uint8_t> rgba);
    // Marks the pixels for upload at the next draw.
    void Apply() { ++m_Version; }

    uint64_t Version() const { return m_Version; }
    GpuHandle& Gpu() const { return m_Gpu; }
    // Called by devices once the pixels are on the device.
    void OnUploaded() const;

private:
    std::string m_Name;
    int m_Width;
    int m_Height;
    // Mutable: dropping the CPU copy after upload is a memory decision, not a change to the texture.
    mutable std::vector<uint8_t> m_Pixels;
    TextureWrap m_Wrap = TextureWrap::Repeat;
    TextureFilter m_Filter = TextureFilter::Bilinear;
    bool m_Mipmaps = false;
    bool m_KeepPixels = true;
    uint64_t m_Version = 1;
    mutable GpuHandle m_Gpu;
};

}  // namespace engine
