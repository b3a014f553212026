// Draws the wood textures the sections and shavings use, as tileable PNGs:
//
//     shavings_texgen [OUTPUT_DIR]        (default: content/Textures/Wood)
//
// - Grain: planed wood, fibres running along the texture's v axis (the course's z), for dug surfaces.
// - Bark: furrowed bark, ridges along v, for the outside of the logs.
// - EndGrain: growth rings about the centre, for the cut ends of the logs.
//
// The textures are light and barely coloured: materials tint them (plain, bonus and finish wood share them).
// Grain and Bark are periodic over the image, so they repeat without seams; EndGrain covers one cut end. The
// output is the same on every run.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float c_Pi = 3.14159265358979f;
constexpr int c_Size = 256;

struct Rgb {
    float R, G, B;
};

Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Smooth value noise in [0, 1] on a lattice of `cellsU` × `cellsV` that wraps around the image.
float Noise(float u, float v, int cellsU, int cellsV, uint32_t seed) {
    const float x = u * static_cast<float>(cellsU), y = v * static_cast<float>(cellsV);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        const int wi = ((i % cellsU) + cellsU) % cellsU, wj = ((j % cellsV) + cellsV) % cellsV;
        return static_cast<float>(Hash(wi, wj, seed) & 0xffffu) / 65535.0f;
    };
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

float Fractal(float u, float v, int cells, uint32_t seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int octave = 0; octave < 4; ++octave) {
        sum += weight * Noise(u, v, cells << octave, cells << octave, seed + static_cast<uint32_t>(octave));
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

// Fibres along v: bands across u that wander slowly along v.
Rgb Grain(float u, float v) {
    const Rgb light{0.96f, 0.90f, 0.80f}, dark{0.78f, 0.66f, 0.52f};
    const float wander = 0.06f * (Fractal(u, v, 2, 11) - 0.5f);
    const float bands = 0.5f + 0.5f * std::sin(2.0f * c_Pi * (7.0f * (u + wander)) + 3.0f * Fractal(u, v, 3, 12));
    const float fibres = Noise(u, v, 64, 3, 13);  // long fibres: fine across, stretched along
    const float t = 0.55f * std::pow(bands, 6.0f) + 0.25f * fibres + 0.1f * Fractal(u, v, 8, 14);
    return Mix(light, dark, t);
}

// Ridges along v with dark furrows between them.
Rgb Bark(float u, float v) {
    const Rgb ridge{0.62f, 0.50f, 0.40f}, furrow{0.24f, 0.17f, 0.12f};
    const float wander = 0.08f * (Fractal(u, v, 2, 21) - 0.5f);
    const float ridges = 0.5f + 0.5f * std::sin(2.0f * c_Pi * 9.0f * (u + wander));
    const float cracks = Fractal(u, v, 6, 22);
    const float t = std::pow(1.0f - ridges, 3.0f) * 0.8f + 0.35f * (1.0f - cracks);
    return Mix(ridge, furrow, t);
}

// Growth rings about the image's centre, slightly irregular, darker toward the bark.
Rgb EndGrain(float u, float v) {
    const Rgb wood{0.95f, 0.86f, 0.70f}, ring{0.72f, 0.57f, 0.40f}, bark{0.35f, 0.25f, 0.17f};
    const float dx = u - 0.5f, dy = v - 0.5f;
    const float r = 2.0f * std::sqrt(dx * dx + dy * dy);
    const float wobble = 0.04f * (Fractal(u, v, 4, 31) - 0.5f);
    const float rings = 0.5f + 0.5f * std::cos(2.0f * c_Pi * 11.0f * (r + wobble));
    Rgb c = Mix(wood, ring, std::pow(rings, 4.0f) * 0.8f + 0.1f * Fractal(u, v, 16, 32));
    if (r > 0.94f) c = Mix(c, bark, (r - 0.94f) / 0.04f);
    return c;
}

bool Write(const std::filesystem::path& file, const std::function<Rgb(float, float)>& draw) {
    std::vector<uint8_t> pixels(static_cast<size_t>(c_Size) * c_Size * 3);
    for (int y = 0; y < c_Size; ++y) {
        for (int x = 0; x < c_Size; ++x) {
            // v grows upward in texture space; PNG rows run from the top.
            const float u = (static_cast<float>(x) + 0.5f) / c_Size;
            const float v = 1.0f - (static_cast<float>(y) + 0.5f) / c_Size;
            const Rgb c = draw(u, v);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * c_Size + x) * 3];
            p[0] = static_cast<uint8_t>(std::lround(std::clamp(c.R, 0.0f, 1.0f) * 255.0f));
            p[1] = static_cast<uint8_t>(std::lround(std::clamp(c.G, 0.0f, 1.0f) * 255.0f));
            p[2] = static_cast<uint8_t>(std::lround(std::clamp(c.B, 0.0f, 1.0f) * 255.0f));
        }
    }
    if (!stbi_write_png(file.string().c_str(), c_Size, c_Size, 3, pixels.data(), c_Size * 3)) {
        std::fprintf(stderr, "Could not write %s\n", file.string().c_str());
        return false;
    }
    std::printf("Wrote %s\n", file.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "content/Textures/Wood";
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "Could not create %s: %s\n", out.string().c_str(), error.message().c_str());
        return 1;
    }
    const bool ok = Write(out / "Grain.png", Grain) && Write(out / "Bark.png", Bark) &&
                    Write(out / "EndGrain.png", EndGrain);
    return ok ? 0 : 1;
}
