// Checks colours of a screenshot, for the app's end-to-end screenshot tests. Coordinates are pixels from the
// bottom-left corner, like the game's screen points.
//
//     shavings_pixel_check FILE CHECK...
//       size W H                     the image is W x H
//       at X Y R G B TOL             the pixel at (X, Y) is within TOL of (R, G, B) in every channel
//       any X0 Y0 X1 Y1 R G B TOL    some pixel of the box [X0, X1) x [Y0, Y1) is
//       none X0 Y0 X1 Y1 R G B TOL   no pixel of the box is
//
// Prints one line per check; exits 0 when all pass, 1 when any fails, 2 for bad arguments or an unreadable file.

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

struct Image {
    int Width = 0;
    int Height = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> Pixels{nullptr, &stbi_image_free};

    // Bottom-left origin; PNG rows run from the top.
    const unsigned char* At(int x, int y) const {
        const size_t row = static_cast<size_t>(Height - 1 - y);
        return Pixels.get() + (row * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 3;
    }
};

struct Rgb {
    int R, G, B;
};

int Distance(const unsigned char* p, const Rgb& c) {
    return std::max({std::abs(p[0] - c.R), std::abs(p[1] - c.G), std::abs(p[2] - c.B)});
}

class Arguments {
public:
    Arguments(int argc, char** argv, int first) : m_Argc(argc), m_Argv(argv), m_Next(first) {}
    bool Done() const { return m_Next >= m_Argc; }
    std::string_view Word() { return m_Next < m_Argc ? m_Argv[m_Next++] : std::string_view(); }
    bool Int(int& value) {
        const std::string_view word = Word();
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        return !word.empty() && error == std::errc() && end == word.data() + word.size();
    }
    bool Ints(std::initializer_list<int*> values) {
        for (int* value : values)
            if (!Int(*value)) return false;
        return true;
    }

private:
    int m_Argc;
    char** m_Argv;
    int m_Next;
};

int Usage(const char* message) {
    std::fprintf(stderr, "shavings_pixel_check: %s\n", message);
    std::fprintf(stderr, "usage: shavings_pixel_check FILE [size W H] [at X Y R G B TOL]"
                         " [any|none X0 Y0 X1 Y1 R G B TOL]...\n");
    return 2;
}

// The box clipped to the image; false when nothing of it is left.
bool Clip(const Image& image, int& x0, int& y0, int& x1, int& y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.Width);
    y1 = std::min(y1, image.Height);
    return x0 < x1 && y0 < y1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage("a file and at least one check are needed");
    Image image;
    int channels = 0;
    image.Pixels.reset(stbi_load(argv[1], &image.Width, &image.Height, &channels, 3));
    if (!image.Pixels) {
        std::fprintf(stderr, "shavings_pixel_check: cannot read '%s': %s\n", argv[1], stbi_failure_reason());
        return 2;
    }

    int failures = 0;
    Arguments args(argc, argv, 2);
    while (!args.Done()) {
        const std::string_view check = args.Word();
        if (check == "size") {
            int w = 0, h = 0;
            if (!args.Ints({&w, &h})) return Usage("size takes W H");
            const bool ok = image.Width == w && image.Height == h;
            std::printf("%s size %dx%d (expected %dx%d)\n", ok ? "ok  " : "FAIL", image.Width, image.Height, w, h);
            failures += ok ? 0 : 1;
        } else if (check == "at") {
            int x = 0, y = 0, tolerance = 0;
            Rgb c{};
            if (!args.Ints({&x, &y, &c.R, &c.G, &c.B, &tolerance})) return Usage("at takes X Y R G B TOL");
            if (x < 0 || y < 0 || x >= image.Width || y >= image.Height) {
                std::printf("FAIL at %d %d: outside the %dx%d image\n", x, y, image.Width, image.Height);
                ++failures;
                continue;
            }
            const unsigned char* p = image.At(x, y);
            const bool ok = Distance(p, c) <= tolerance;
            std::printf("%s at %d %d: %d %d %d (expected %d %d %d +-%d)\n", ok ? "ok  " : "FAIL", x, y, p[0], p[1],
                        p[2], c.R, c.G, c.B, tolerance);
            failures += ok ? 0 : 1;
        } else if (check == "any" || check == "none") {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0, tolerance = 0;
            Rgb c{};
            if (!args.Ints({&x0, &y0, &x1, &y1, &c.R, &c.G, &c.B, &tolerance}))
                return Usage("any and none take X0 Y0 X1 Y1 R G B TOL");
            const int bx0 = x0, by0 = y0, bx1 = x1, by1 = y1;
            int matches = 0;
            int closest = 256;
            Rgb nearest{};
            if (Clip(image, x0, y0, x1, y1)) {
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x) {
                        const unsigned char* p = image.At(x, y);
                        const int d = Distance(p, c);
                        if (d <= tolerance) ++matches;
                        if (d < closest) {
                            closest = d;
                            nearest = {p[0], p[1], p[2]};
                        }
                    }
            }
            const bool ok = check == "any" ? matches > 0 : matches == 0;
            std::printf("%s %.*s %d %d %d %d of %d %d %d +-%d: %d pixels match, nearest %d %d %d\n",
                        ok ? "ok  " : "FAIL", static_cast<int>(check.size()), check.data(), bx0, by0, bx1, by1, c.R,
                        c.G, c.B, tolerance, matches, nearest.R, nearest.G, nearest.B);
            failures += ok ? 0 : 1;
        } else {
            return Usage("unknown check");
        }
    }
    return failures == 0 ? 0 : 1;
}
