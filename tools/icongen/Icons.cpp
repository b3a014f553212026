// Draws the screens' icons into one sheet and writes a sprite for each:
//
//     shavings_icongen [CONTENT_DIR]        (default: content)
//
// writes Sprites/IconSheet.png (8 × 4 cells of 128 pixels) and Sprites/Icons/<Name>.json, one sprite per cell,
// and the background zones' badges to Sprites/ZoneSheet.png with Sprites/Zones/<Name>.json;
// the chisel skins' icons (and the coin the collectibles show) go to ChiselSkinIcons/<Name>.json instead.
// Each icon is a few signed-distance shapes painted in layers and sampled 4 × 4 times per pixel, so edges stay
// smooth when the canvas shows a 128-pixel icon at 40 pixels (540 × 960). Button glyphs are white, for the
// image colour to tint; the value icons (coin, energy, key, heart, crown, chisel) carry their own colours with a
// dark outline, so they read on light and dark panels alike. Shapes keep 8 pixels clear of their cell's edge,
// which keeps neighbours out of the smaller mipmaps. The output is the same on every run.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float c_Pi = 3.14159265358979f;
// Pixels along a cell's side. The sprite rects are written with the same constant, so sheet and
// sprites change size together.
constexpr int c_Cell = 128;
constexpr int c_Columns = 8;
constexpr int c_Rows = 4;
// Samples along each side of a pixel, so 4 gives 16 samples and 16 possible steps of coverage
// above zero for an opaque shape.
constexpr int c_Samples = 4;

struct V2 {
    float x, y;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Length(V2 a) { return std::sqrt(Dot(a, a)); }
// Turns p counter-clockwise about the origin. Shapes are tilted by turning the sample point
// instead, which makes the drawn shape turn the other way.
V2 Rotate(V2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

struct Rgba {
    float R, G, B, A;
};
constexpr Rgba c_White{1, 1, 1, 1};
constexpr Rgba c_Outline{0.20f, 0.11f, 0.05f, 1};
// Takes 0xRRGGBB and returns it opaque: in 0xE39A14 the red byte is 227, giving 227 / 255 = 0.89.
Rgba Hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
            static_cast<float>(rgb & 255) / 255.0f, 1};
}

// Shapes, as signed distances in cell units (0..1 across, y up): negative inside.
float Circle(V2 p, V2 c, float r) { return Length(p - c) - r; }
// Negative where the distance from c lies within halfWidth of r: with r 0.12 and halfWidth 0.055,
// the band from 0.065 to 0.175.
float Ring(V2 p, V2 c, float r, float halfWidth) { return std::fabs(Length(p - c) - r) - halfWidth; }
// The rounding is taken off the half size first and added back at the end, so `half` stays the
// outer size whatever `round` is. With `round` equal to the smaller half size the box becomes a
// capsule, as in the coin's mark.
float Box(V2 p, V2 c, V2 half, float round = 0.0f) {
    const V2 d{std::fabs(p.x - c.x) - half.x + round, std::fabs(p.y - c.y) - half.y + round};
    const V2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - round;
}
// A capsule: h is the place of the nearest point along the segment, held between 0 at a and 1 at
// b, which rounds the ends. The two ends must differ, since their squared distance is the divisor.
float Segment(V2 p, V2 a, V2 b, float r) {
    const V2 pa = p - a, ba = b - a;
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Length(pa - ba * h) - r;
}
// The magnitude is the distance to the nearest edge, kept squared until the one root at the end.
// The sign flips for each edge crossed by a ray going right from p, so an odd number of crossings
// means inside and the vertices may run either way round. The list must not be empty, and
// neighbouring vertices must differ.
float Polygon(V2 p, const std::vector<V2>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const V2 e = v[j] - v[i], w = p - v[i];
        const V2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        d = std::min(d, Dot(b, b));
        // One comparison includes the vertex's height and the other excludes it, so a ray through
        // a vertex shared by two rising edges counts one crossing, not two.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// The part of a ring between two angles (radians, counter-clockwise from +x), with round ends.
float Arc(V2 p, V2 c, float r, float halfWidth, float from, float to) {
    // atan2 gives -pi to pi, and the loop only ever raises the angle, so `from` should not lie
    // below -pi while `to` may pass pi. For the magnet's arc from pi to 2 pi, a point straight
    // below the centre starts at -pi/2 and becomes 3 pi/2, inside the range.
    float a = std::atan2(p.y - c.y, p.x - c.x);
    while (a < from) a += 2 * c_Pi;
    if (a <= to) return Ring(p, c, r, halfWidth);
    // Outside the angles, the nearest part is one of the two ends: a disc of radius halfWidth on
    // the ring's middle line.
    const V2 e0 = c + V2{std::cos(from), std::sin(from)} * r, e1 = c + V2{std::cos(to), std::sin(to)} * r;
    return std::min(Length(p - e0), Length(p - e1)) - halfWidth;
}
// A point is inside the union when it is inside either shape, so the smaller distance decides.
float Unite(float a, float b) { return std::min(a, b); }
// Negating b swaps its inside and outside, so the larger value is negative only in a and out of b.
// The sign is right, but the size can fall short of the true distance near the cut.
float Cut(float a, float b) { return std::max(a, -b); }

// Layers painted bottom to top at one point.
class Painter {
public:
    // One painter serves one sample point. An icon function runs afresh for each sample and
    // decides only what colour that point gets.
    explicit Painter(V2 p) : P(p) {}
    // Takes a straight-alpha colour and lays it over a premultiplied one. The test is all or
    // nothing; soft edges come from averaging the samples later. White at 0.55 over an opaque red
    // of 0.94 gives 0.55 + 0.94 * 0.45 = 0.97.
    void Fill(float distance, Rgba color) {
        if (distance >= 0.0f) return;
        const float a = color.A;
        m_Color = {color.R * a + m_Color.R * (1 - a), color.G * a + m_Color.G * (1 - a),
                   color.B * a + m_Color.B * (1 - a), a + m_Color.A * (1 - a)};
    }
    // A shape with a dark rim `width` wide around it.
    void Outlined(float distance, Rgba color, float width = 0.035f) {
        // Subtracting from a distance grows the shape, so the rim lies wholly outside it and uses
        // up cell margin: the coin's 0.38 radius reaches 0.415. The rim has to be painted first,
        // or it would cover the colour.
        Fill(distance - width, c_Outline);
        Fill(distance, color);
    }
    Rgba Result() const { return m_Color; }  // premultiplied
    const V2 P;

private:
    Rgba m_Color{0, 0, 0, 0};
};

using Icon = std::function<void(Painter&)>;

const V2 c_Centre{0.5f, 0.5f};

void Coin(Painter& g) {
    const V2 p = g.P;
    g.Outlined(Circle(p, c_Centre, 0.38f), Hex(0xE39A14));
    g.Fill(Circle(p, c_Centre, 0.30f), Hex(0xFFC93A));
    g.Fill(Cut(Circle(p, c_Centre, 0.30f), Circle(p, {0.47f, 0.47f}, 0.30f)), Hex(0xFFE690));  // light upper left
    g.Fill(Box(p, c_Centre, {0.045f, 0.17f}, 0.045f), Hex(0xE39A14));                        // the stamped mark
}

void Energy(Painter& g) {
    const std::vector<V2> bolt{{0.58f, 0.88f}, {0.24f, 0.46f}, {0.47f, 0.46f},
                               {0.40f, 0.10f}, {0.77f, 0.56f}, {0.53f, 0.56f}};
    // Taking 0.01 off the distance swells the bolt slightly and rounds its outer corners; other
    // polygons here use the same trick.
    g.Outlined(Polygon(g.P, bolt) - 0.01f, Hex(0xFFD23A), 0.04f);
    g.Fill(Polygon(g.P, {{0.56f, 0.80f}, {0.33f, 0.51f}, {0.45f, 0.51f}}), Hex(0xFFF1A8));
}

// The point is turned 45 degrees counter-clockwise, so the key itself leans clockwise: the ring,
// drawn at the left, lands at the upper left and the teeth at the lower right.
float KeyShape(V2 p) {
    const V2 q = Rotate(p - c_Centre, c_Pi / 4) + c_Centre;  // drawn level, then tilted
    float d = Ring(q, {0.27f, 0.5f}, 0.12f, 0.055f);
    d = Unite(d, Box(q, {0.60f, 0.5f}, {0.22f, 0.045f}, 0.02f));
    d = Unite(d, Box(q, {0.74f, 0.42f}, {0.035f, 0.08f}, 0.015f));
    d = Unite(d, Box(q, {0.63f, 0.44f}, {0.03f, 0.06f}, 0.015f));
    return d;
}
void Key(Painter& g) { g.Outlined(KeyShape(g.P), Hex(0xFFC93A)); }

// Turning the sample back by a multiple of 45 degrees lets one box at the top stand for all eight
// teeth. That box is placed relative to the centre, so it takes the shifted p while the circles
// take g.P. Teeth run from 0.22 to 0.40 out and so overlap the 0.27 body.
void Gear(Painter& g) {
    const V2 p = g.P - c_Centre;
    float d = Circle(g.P, c_Centre, 0.27f);
    for (int i = 0; i < 8; ++i) d = Unite(d, Box(Rotate(p, -i * c_Pi / 4), {0.0f, 0.31f}, {0.065f, 0.09f}, 0.02f));
    g.Fill(Cut(d, Circle(g.P, c_Centre, 0.11f)), c_White);
}

void Close(Painter& g) {
    const float d = Unite(Segment(g.P, {0.24f, 0.24f}, {0.76f, 0.76f}, 0.07f),
                          Segment(g.P, {0.24f, 0.76f}, {0.76f, 0.24f}, 0.07f));
    g.Fill(d, c_White);
}

float Speaker(V2 p) {
    return Unite(Box(p, {0.22f, 0.5f}, {0.08f, 0.11f}, 0.02f),
                 Polygon(p, {{0.20f, 0.39f}, {0.46f, 0.20f}, {0.46f, 0.80f}, {0.20f, 0.61f}}));
}
void SoundOn(Painter& g) {
    float d = Speaker(g.P);
    // Both waves share a centre just inside the cone's wide end and open 0.9 radians, about 52
    // degrees, above and below level. Their bands are 0.11 to 0.19 and 0.26 to 0.34, leaving a gap
    // between them.
    d = Unite(d, Arc(g.P, {0.45f, 0.5f}, 0.15f, 0.04f, -0.9f, 0.9f));
    d = Unite(d, Arc(g.P, {0.45f, 0.5f}, 0.30f, 0.04f, -0.9f, 0.9f));
    g.Fill(d, c_White);
}
void SoundOff(Painter& g) {
    const float cross = Unite(Segment(g.P, {0.60f, 0.38f}, {0.84f, 0.62f}, 0.045f),
                              Segment(g.P, {0.60f, 0.62f}, {0.84f, 0.38f}, 0.045f));
    g.Fill(Unite(Speaker(g.P), cross), c_White);
}

float Phone(V2 p) {
    return Unite(Cut(Box(p, c_Centre, {0.15f, 0.27f}, 0.06f), Box(p, {0.5f, 0.52f}, {0.095f, 0.19f}, 0.02f)),
                 Circle(p, {0.5f, 0.275f}, 0.025f));
}
// A four-stroke zigzag from y 0.64 down to 0.36. `side` is -1 or 1 and says which way the bends
// go, so both sides of the phone bulge outwards: 0.22 bends to 0.17 and 0.78 to 0.83.
float Buzz(V2 p, float x, float side) {
    return Unite(Segment(p, {x, 0.64f}, {x + 0.05f * side, 0.57f}, 0.025f),
                 Unite(Segment(p, {x + 0.05f * side, 0.57f}, {x, 0.50f}, 0.025f),
                       Unite(Segment(p, {x, 0.50f}, {x + 0.05f * side, 0.43f}, 0.025f),
                             Segment(p, {x + 0.05f * side, 0.43f}, {x, 0.36f}, 0.025f))));
}
void VibrationOn(Painter& g) {
    g.Fill(Unite(Phone(g.P), Unite(Buzz(g.P, 0.22f, -1), Buzz(g.P, 0.78f, 1))), c_White);
}
void VibrationOff(Painter& g) {
    // The slash is 0.04 to each side and the cut 0.085, which leaves a gap of 0.045, about 6
    // pixels. Only the phone is cut; the slash is united afterwards, or it would be cut away as
    // well.
    const float slash = Segment(g.P, {0.20f, 0.16f}, {0.80f, 0.84f}, 0.04f);
    // A gap either side of the slash keeps it apart from the phone.
    const float phone = Cut(Phone(g.P), Segment(g.P, {0.20f, 0.16f}, {0.80f, 0.84f}, 0.085f));
    g.Fill(Unite(phone, slash), c_White);
}

void Privacy(Painter& g) {
    const std::vector<V2> shield{{0.5f, 0.86f}, {0.78f, 0.76f}, {0.76f, 0.44f}, {0.5f, 0.13f}, {0.24f, 0.44f},
                                 {0.22f, 0.76f}};
    // The tick is cut out of the shield, not painted on it, so the panel behind shows through and
    // the glyph still takes a single tint.
    const float tick = Unite(Segment(g.P, {0.37f, 0.50f}, {0.47f, 0.40f}, 0.04f),
                             Segment(g.P, {0.47f, 0.40f}, {0.64f, 0.62f}, 0.04f));
    g.Fill(Cut(Polygon(g.P, shield) + 0.0f, tick), c_White);
}

void Quit(Painter& g) {
    // The arc starts 0.75 radians past the top and runs round to 0.75 short of it, leaving a gap
    // of 1.5 radians, about 86 degrees, for the upright bar.
    const float d = Unite(Arc(g.P, {0.5f, 0.46f}, 0.27f, 0.06f, c_Pi / 2 + 0.75f, c_Pi / 2 + 2 * c_Pi - 0.75f),
                          Segment(g.P, {0.5f, 0.52f}, {0.5f, 0.82f}, 0.06f));
    g.Fill(d, c_White);
}

void Shop(Painter& g) {
    float bag = Polygon(g.P, {{0.20f, 0.64f}, {0.80f, 0.64f}, {0.76f, 0.16f}, {0.24f, 0.16f}}) - 0.02f;
    // Half a circle standing on the bag's top edge at y 0.64. The eyelets are cut after the handle
    // is joined on.
    bag = Unite(bag, Arc(g.P, {0.5f, 0.64f}, 0.14f, 0.04f, 0.0f, c_Pi));
    g.Fill(Cut(bag, Unite(Circle(g.P, {0.36f, 0.54f}, 0.035f), Circle(g.P, {0.64f, 0.54f}, 0.035f))), c_White);
}

void Video(Painter& g) {
    const float body = Box(g.P, {0.43f, 0.5f}, {0.25f, 0.2f}, 0.05f);
    const float lens = Polygon(g.P, {{0.70f, 0.5f}, {0.88f, 0.68f}, {0.88f, 0.32f}});
    const float play = Polygon(g.P, {{0.35f, 0.62f}, {0.35f, 0.38f}, {0.55f, 0.5f}});
    g.Fill(Cut(Unite(body, lens - 0.01f), play), c_White);
}

void Restart(Painter& g) {
    const float arc = Arc(g.P, c_Centre, 0.27f, 0.06f, 0.35f, 2 * c_Pi - 0.55f);
    // The middle of the ring at the arc's starting angle. The 0.35 here must match the arc's, or
    // the head comes away from its stroke; the triangle's point lies below, so the arrow runs
    // clockwise.
    const V2 tip = c_Centre + V2{std::cos(0.35f), std::sin(0.35f)} * 0.27f;
    const float head = Polygon(g.P, {tip + V2{-0.16f, 0.02f}, tip + V2{0.13f, 0.05f}, tip + V2{0.02f, -0.17f}});
    g.Fill(Unite(arc, head - 0.01f), c_White);
}

// Two discs make the lobes and a triangle the point. The union is one distance, so Outlined draws
// a single rim round the whole heart.
float HeartShape(V2 p) {
    const float lobes = Unite(Circle(p, {0.355f, 0.60f}, 0.165f), Circle(p, {0.645f, 0.60f}, 0.165f));
    return Unite(lobes, Polygon(p, {{0.205f, 0.55f}, {0.795f, 0.55f}, {0.5f, 0.17f}}));
}
void Heart(Painter& g) {
    g.Outlined(HeartShape(g.P), Hex(0xF0413C));
    g.Fill(Circle(g.P, {0.33f, 0.64f}, 0.06f), Rgba{1, 1, 1, 0.55f});
}

void Crown(Painter& g) {
    const std::vector<V2> crown{{0.20f, 0.30f}, {0.16f, 0.68f}, {0.36f, 0.52f}, {0.5f, 0.78f},
                                {0.64f, 0.52f}, {0.84f, 0.68f}, {0.80f, 0.30f}};
    float d = Polygon(g.P, crown) - 0.015f;
    // The balls and the base bar join the crown before it is outlined; outlining them one by one
    // would draw dark lines across the gold.
    for (const V2 c : {V2{0.16f, 0.70f}, V2{0.5f, 0.80f}, V2{0.84f, 0.70f}}) d = Unite(d, Circle(g.P, c, 0.05f));
    d = Unite(d, Box(g.P, {0.5f, 0.245f}, {0.30f, 0.045f}, 0.02f));
    g.Outlined(d, Hex(0xFFC93A));
    g.Fill(Circle(g.P, {0.5f, 0.42f}, 0.05f), Hex(0xE8453C));
}

void Chisel(Painter& g) {
    // The turn is negative, so the chisel leans counter-clockwise: handle at the upper left, edge
    // at the lower right.
    const V2 q = Rotate(g.P - c_Centre, -c_Pi / 4) + c_Centre;  // drawn upright, then tilted
    const float handle = Box(q, {0.5f, 0.71f}, {0.075f, 0.17f}, 0.05f);
    const float blade = Polygon(q, {{0.45f, 0.54f}, {0.55f, 0.54f}, {0.57f, 0.20f}, {0.43f, 0.20f}});
    // One rim goes under handle and blade together, so no dark line parts them. The ferrule comes
    // last because it covers the joint at y 0.54.
    g.Fill(Unite(handle, blade) - 0.035f, c_Outline);
    g.Fill(blade, Hex(0xC9D3DC));
    g.Fill(Box(q, {0.5f, 0.23f}, {0.07f, 0.03f}), Hex(0xF4F8FB));  // the sharpened edge
    g.Fill(handle, Hex(0xB8763A));
    g.Fill(Box(q, {0.5f, 0.56f}, {0.085f, 0.03f}, 0.01f), Hex(0x6E4A2A));  // the ferrule
}

// A chisel skin's icon: the chisel in its own colours, with the skin's mark over it.
struct SkinLook {
    uint32_t Blade, Handle, Ferrule;
    // 0.07 gives the same blade as Chisel, from 0.43 to 0.57 at the edge; 0.12 gives 0.38 to 0.62.
    // The neck keeps its width.
    float BladeWidth;  // half width at the edge
    // May be empty. Marks must measure from the V2 they are given, since the painter's own P is
    // not turned and would leave them off the tilted chisel.
    std::function<void(Painter&, V2)> Mark;  // drawn in the upright frame
};

void SkinChisel(Painter& g, const SkinLook& look) {
    const V2 q = Rotate(g.P - c_Centre, -c_Pi / 4) + c_Centre;
    const float handle = Box(q, {0.5f, 0.71f}, {0.075f, 0.17f}, 0.05f);
    const float w = look.BladeWidth;
    const float blade = Polygon(q, {{0.45f, 0.54f}, {0.55f, 0.54f}, {0.5f + w, 0.20f}, {0.5f - w, 0.20f}});
    g.Fill(Unite(handle, blade) - 0.035f, c_Outline);
    g.Fill(blade, Hex(look.Blade));
    // Translucent white lightens whatever blade colour the skin has, so the edge needs no colour
    // of its own.
    g.Fill(Box(q, {0.5f, 0.23f}, {w - 0.005f, 0.03f}), Rgba{1, 1, 1, 0.55f});
    g.Fill(handle, Hex(look.Handle));
    g.Fill(Box(q, {0.5f, 0.56f}, {0.085f, 0.03f}, 0.01f), Hex(look.Ferrule));
    // Calling an empty std::function throws, and the skins without a mark pass {}.
    if (look.Mark) look.Mark(g, q);
}

Icon SkinIcon(SkinLook look) {
    // Captures a copy, because the looks in the table below are temporaries that are gone before
    // the icon is drawn.
    return [look](Painter& g) { SkinChisel(g, look); };
}

void Rings(Painter& g, V2 q, uint32_t color) {
    // The bands are 0.005 wider than the handle on each side, so they reach slightly over its dark
    // rim.
    for (const float y : {0.64f, 0.74f, 0.82f}) g.Fill(Box(q, {0.5f, y}, {0.08f, 0.014f}), Hex(color));
}

void Play(Painter& g) {
    g.Fill(Polygon(g.P, {{0.34f, 0.80f}, {0.34f, 0.20f}, {0.80f, 0.5f}}) - 0.03f, c_White);
}

void Round(Painter& g) { g.Fill(Circle(g.P, c_Centre, 0.43f), c_White); }

void Shield(Painter& g) {
    const std::vector<V2> outline{{0.5f, 0.88f}, {0.82f, 0.76f}, {0.78f, 0.40f}, {0.5f, 0.12f}, {0.22f, 0.40f}, {0.18f, 0.76f}};
    g.Outlined(Polygon(g.P, outline) - 0.01f, Hex(0x3B8BE0), 0.04f);
    g.Fill(Polygon(g.P, {{0.5f, 0.80f}, {0.74f, 0.71f}, {0.71f, 0.43f}, {0.5f, 0.21f}}), Hex(0x8CC4FF));  // lit half
}

void Magnet(Painter& g) {
    const V2 p = g.P;
    // The half ring is the lower bend. Its middle line meets y 0.46 at x 0.28 and 0.72, which are
    // the legs' centres, and the half widths match at 0.09, so the bend runs into the legs without
    // a step.
    const float body = Unite(Arc(p, {0.5f, 0.46f}, 0.22f, 0.09f, c_Pi, 2 * c_Pi),
                             Unite(Box(p, {0.28f, 0.64f}, {0.09f, 0.18f}), Box(p, {0.72f, 0.64f}, {0.09f, 0.18f})));
    g.Outlined(body, Hex(0xE0413B));
    g.Fill(Unite(Box(p, {0.28f, 0.76f}, {0.09f, 0.06f}), Box(p, {0.72f, 0.76f}, {0.09f, 0.06f})), Hex(0xD9DDE3));  // the poles
}

// A background zone's badge for the unlock ladder: its landscape in a disc with a dark rim.
void Badge(Painter& g, Rgba sky, const std::function<void(Painter&)>& land) {
    const float disc = Circle(g.P, c_Centre, 0.40f);
    g.Fill(disc - 0.035f, c_Outline);
    Painter inside(g.P);
    inside.Fill(disc, sky);
    land(inside);
    if (disc < 0.0f) g.Fill(disc, inside.Result());
}

// A disc of radius `width` whose highest point is at `top`: top 0.40 with width 0.5 puts the
// centre at y -0.10, so only a low curve shows.
float Hill(V2 p, float x, float top, float width) { return Circle(p, {x, top - width}, width); }

void ForestZone(Painter& g) {
    Badge(g, Hex(0x304C78), [](Painter& p) {
        p.Fill(Circle(p.P, {0.70f, 0.70f}, 0.06f), Hex(0xF4E3A1));  // the moon
        p.Fill(Hill(p.P, 0.3f, 0.40f, 0.5f), Hex(0x40603A));
        // Height above a level line serves as the distance, which fills everything below y 0.30.
        p.Fill(p.P.y - 0.30f, Hex(0x4F7341));
        for (const V2 t : {V2{0.30f, 0.34f}, V2{0.50f, 0.30f}, V2{0.68f, 0.36f}}) {
            p.Fill(Box(p.P, {t.x, t.y - 0.04f}, {0.02f, 0.05f}), Hex(0x5A3A22));
            p.Fill(Polygon(p.P, {{t.x - 0.09f, t.y}, {t.x + 0.09f, t.y}, {t.x, t.y + 0.30f}}), Hex(0x1F4D2E));
        }
    });
}

void CaveZone(Painter& g) {
    Badge(g, Hex(0x2E2833), [](Painter& p) {
        const float mouth = Unite(Circle(p.P, {0.5f, 0.40f}, 0.22f), Box(p.P, {0.5f, 0.25f}, {0.22f, 0.15f}));
        p.Fill(mouth, Hex(0x74A694));
        p.Fill(Cut(Box(p.P, {0.5f, 0.17f}, {0.5f, 0.08f}), Circle(p.P, {0.5f, -0.2f}, 0.2f)), Hex(0x3E3646));
        // Painted in the sky colour of this badge, which is the cave's wall, so the spikes seem to
        // hang from the roof into the lighter mouth.
        for (const float x : {0.36f, 0.47f, 0.58f, 0.66f})
            p.Fill(Polygon(p.P, {{x - 0.035f, 0.63f}, {x + 0.035f, 0.63f}, {x, 0.50f}}), Hex(0x2E2833));
        p.Fill(p.P.y - 0.16f, Hex(0x2A2430));
    });
}

void LakeZone(Painter& g) {
    Badge(g, Hex(0x7FC3E0), [](Painter& p) {
        p.Fill(Circle(p.P, {0.34f, 0.70f}, 0.07f), Hex(0xFFF1A8));  // the sun
        p.Fill(Hill(p.P, 0.68f, 0.58f, 0.32f), Hex(0x4F8A55));
        // The water goes over the foot of the hill and the near shore over the water, so the order
        // from back to front matters.
        p.Fill(p.P.y - 0.42f, Hex(0x3A86B8));
        for (const float y : {0.36f, 0.28f})
            p.Fill(Box(p.P, {0.5f, y}, {0.14f, 0.01f}, 0.01f), Hex(0xA8DBF0));
        p.Fill(p.P.y - 0.20f, Hex(0x64925A));
    });
}

void CanyonZone(Painter& g) {
    Badge(g, Hex(0xF2B36B), [](Painter& p) {
        p.Fill(Box(p.P, {0.30f, 0.40f}, {0.13f, 0.20f}, 0.02f), Hex(0xC0582E));
        p.Fill(Box(p.P, {0.68f, 0.36f}, {0.16f, 0.14f}, 0.02f), Hex(0xA84A28));
        // Each strip covers the top 0.04 of its block: the left block ends at 0.60 and its strip
        // runs from 0.56 to 0.60.
        p.Fill(Box(p.P, {0.30f, 0.58f}, {0.13f, 0.02f}), Hex(0xD8744A));  // the lit tops
        p.Fill(Box(p.P, {0.68f, 0.48f}, {0.16f, 0.02f}), Hex(0xC86440));
        p.Fill(p.P.y - 0.24f, Hex(0xD89050));
    });
}

// An entry's place in its table decides its cell, and Name becomes the sprite's file name. Moving
// an entry moves its cell, and the same run rewrites the rects to match.
struct Entry {
    const char* Name;
    Icon Draw;
};

// The zones' badges, a sheet of their own: Sprites/ZoneSheet.png and Sprites/Zones/<Name>.json.
const std::array<Entry, 4> c_Zones{{
    {"Forest", ForestZone}, {"CaveRide", CaveZone}, {"Lakeside", LakeZone}, {"Canyon", CanyonZone}}};

// The count must equal the number of entries: a larger one leaves entries with no name and an
// empty Draw, which throws when called. Names beginning with "Skin" are routed to the skins'
// folder by main.
const std::array<Entry, 30> c_Icons{{
    {"Coin", Coin},         {"Energy", Energy},   {"Key", Key},        {"Heart", Heart},
    {"Crown", Crown},       {"Chisel", Chisel},   {"Gear", Gear},      {"Close", Close},
    {"SoundOn", SoundOn},   {"SoundOff", SoundOff}, {"VibrationOn", VibrationOn}, {"VibrationOff", VibrationOff},
    {"Privacy", Privacy},   {"Quit", Quit},       {"Shop", Shop},      {"Video", Video},
    {"Restart", Restart},   {"Play", Play},       {"Round", Round},    {"Shield", Shield},
    {"Magnet", Magnet},
    {"SkinClassic", SkinIcon({0xC9D3DC, 0xB8763A, 0x6E4A2A, 0.07f, {}})},
    {"SkinBirch", SkinIcon({0xC9D3DC, 0xEFE2C4, 0x3A3A3A, 0.07f,
                            [](Painter& g, V2 q) {
                                for (const float y : {0.66f, 0.78f})
                                    g.Fill(Box(q, {0.48f, y}, {0.035f, 0.01f}), Hex(0x2E2A26));
                            }})},
    {"SkinGolden", SkinIcon({0xFFC93A, 0x4A2C1A, 0xFFC93A, 0.07f, {}})},
    {"SkinFlat", SkinIcon({0xB9C6D2, 0x2F7FD8, 0x1D4E8A, 0.12f, {}})},
    {"SkinPirate", SkinIcon({0xDDE3E8, 0x2A2A2A, 0xE0B030, 0.07f,
                             [](Painter& g, V2 q) {
                                 // A bar wider than the ferrule, in the ferrule's colour, makes a
                                 // crossguard; the disc sits on the handle's top end.
                                 g.Fill(Box(q, {0.5f, 0.56f}, {0.15f, 0.03f}, 0.02f), Hex(0xE0B030));
                                 g.Fill(Circle(q, {0.5f, 0.88f}, 0.05f), Hex(0xC8342C));
                             }})},
    {"SkinCelt", SkinIcon({0xC9D3DC, 0x2E8B4E, 0xE0B030, 0.07f,
                           [](Painter& g, V2 q) { Rings(g, q, 0xE0B030); }})},
    {"SkinCutter", SkinIcon({0xE9EEF2, 0xF08A24, 0x3A3A3A, 0.06f,
                             [](Painter& g, V2 q) { Rings(g, q, 0x3A3A3A); }})},
    {"SkinSaw", SkinIcon({0xA9B4BE, 0x8C2F2F, 0x3A3A3A, 0.09f,
                          [](Painter& g, V2 q) {
                              // Teeth start at y 0.24, 0.31, 0.38 and 0.45. Each is 0.05 tall, so
                              // 0.02 stays free between them, and they point left from x 0.41.
                              for (int i = 0; i < 4; ++i) {
                                  const float y = 0.24f + 0.07f * static_cast<float>(i);
                                  g.Fill(Polygon(q, {{0.41f, y}, {0.41f, y + 0.05f}, {0.37f, y + 0.025f}}),
                                         Hex(0x5A646E));
                              }
                          }})},
    {"SkinDragon", SkinIcon({0xD83A2E, 0x1E1E1E, 0xFFC93A, 0.08f,
                             [](Painter& g, V2 q) {
                                 // The spikes stand on the handle's right side, whose edge is at x
                                 // 0.575.
                                 for (const float y : {0.64f, 0.74f, 0.84f})
                                     g.Fill(Polygon(q, {{0.575f, y - 0.03f}, {0.575f, y + 0.03f}, {0.64f, y}}),
                                            Hex(0xFFC93A));
                             }})},
}};
static_assert(c_Icons.size() <= c_Columns * c_Rows);

// Transparent texels take the colour of the shape beside them, so filtering never darkens an edge.
void BleedEdges(std::vector<float>& rgba, int width, int height) {
    // Colour spreads one texel up, down, left and right per pass, so it reaches 8 texels from a
    // shape.
    for (int pass = 0; pass < 8; ++pass) {
        // Reads come from the old buffer and writes go to the copy. Writing in place would let
        // colour run along the scan direction within one pass.
        std::vector<float> next = rgba;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float* p = &next[(static_cast<size_t>(y) * width + x) * 4];
                // Skips texels that are painted, and those already given a colour by an earlier
                // pass.
                if (p[3] > 0.0f || rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] < 0.0f) continue;
                float sum[3] = {0, 0, 0};
                int count = 0;
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const float* n = &rgba[(static_cast<size_t>(ny) * width + nx) * 4];
                    // Exactly zero means no colour yet. A texel marked -1 passes this test and
                    // hands its colour on.
                    if (n[3] == 0.0f) continue;
                    for (int i = 0; i < 3; ++i) sum[i] += n[i];
                    ++count;
                }
                if (count == 0) continue;
                for (int i = 0; i < 3; ++i) p[i] = sum[i] / static_cast<float>(count);
                p[3] = -1.0f;  // coloured now, still transparent: marks it for the next pass
            }
        rgba.swap(next);
    }
}

// Paints `icons` into a sheet of `columns` × `rows` cells and writes it as PNG; `sprite` names each cell's
// sprite file (empty: none) and is told the cell's rect.
bool WriteSheet(const std::filesystem::path& sheet, const Entry* icons, size_t count, int columns, int rows,
                const std::function<void(const std::string&, int, int)>& sprite) {
    const int width = c_Cell * columns, height = c_Cell * rows;
    std::vector<float> rgba(static_cast<size_t>(width) * height * 4, 0.0f);  // straight alpha, rows bottom-up
    for (size_t i = 0; i < count; ++i) {
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        // Cells are counted from the top left while rows are stored from the bottom. With 8
        // columns and 4 rows, entry 9 is column 1, row 1, so left is 128 and bottom 256. More
        // entries than cells would make this negative and write outside the buffer.
        const int left = column * c_Cell, bottom = (rows - 1 - row) * c_Cell;
        for (int y = 0; y < c_Cell; ++y)
            for (int x = 0; x < c_Cell; ++x) {
                Rgba sum{0, 0, 0, 0};
                for (int sy = 0; sy < c_Samples; ++sy)
                    for (int sx = 0; sx < c_Samples; ++sx) {
                        // Samples sit at the middles of a 4 by 4 grid in the pixel, at 0.125,
                        // 0.375, 0.625 and 0.875, then scale to 0..1 across the cell.
                        const V2 p{(static_cast<float>(x) + (sx + 0.5f) / c_Samples) / c_Cell,
                                   (static_cast<float>(y) + (sy + 0.5f) / c_Samples) / c_Cell};
                        Painter painter(p);
                        // Runs 128 * 128 * 16 = 262,144 times per icon, so work inside an icon
                        // function adds up quickly.
                        icons[i].Draw(painter);
                        const Rgba c = painter.Result();
                        sum = {sum.R + c.R, sum.G + c.G, sum.B + c.B, sum.A + c.A};
                    }
                const float n = static_cast<float>(c_Samples * c_Samples);
                float* out = &rgba[(static_cast<size_t>(bottom + y) * width + left + x) * 4];
                out[3] = sum.A / n;
                // Dividing by the summed alpha, not by the sample count, undoes the
                // premultiplying. If 4 of 16 samples hit opaque white, colour is 4 / 4 = 1 and
                // alpha 4 / 16 = 0.25. An untouched pixel stays all zero, which BleedEdges reads
                // as having no colour.
                if (sum.A > 0.0f) {
                    out[0] = sum.R / sum.A;
                    out[1] = sum.G / sum.A;
                    out[2] = sum.B / sum.A;
                }
            }
        sprite(icons[i].Name, left, bottom);
    }
    // Has to follow the last cell and precede the conversion to bytes, which would lose the
    // negative marks.
    BleedEdges(rgba, width, height);

    std::vector<uint8_t> pixels(rgba.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int i = 0; i < 4; ++i) {
                // PNG rows run from the top.
                const float v = rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4 + i];
                // The clamp turns the -1 marks into alpha 0 while the colour beside them is kept.
                pixels[(static_cast<size_t>(y) * width + x) * 4 + i] =
                    static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            }
    if (!stbi_write_png(sheet.string().c_str(), width, height, 4, pixels.data(), width * 4)) {
        std::fprintf(stderr, "Could not write %s\n", sheet.string().c_str());
        return false;
    }
    return true;
}

// The rect is left, bottom, width, height in pixels, measured from the sheet's lower left corner;
// entry 9 above gives [128, 256, 128, 128]. Strings are written without escaping, so the texture
// name must hold no quotes or backslashes.
void WriteSprite(const std::filesystem::path& file, const char* texture, int left, int bottom) {
    std::ofstream(file) << "{\"Texture\": \"" << texture << "\", \"Rect\": [" << left << ", " << bottom << ", "
                        << c_Cell << ", " << c_Cell << "]}\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path content = argc > 1 ? argv[1] : "content";
    const std::filesystem::path sprites = content / "Sprites" / "Icons";
    const std::filesystem::path zones = content / "Sprites" / "Zones";
    std::error_code error;
    const std::filesystem::path skins = content / "ChiselSkinIcons";
    // Each call resets `error`, so the next folder is tried only when the last one succeeded;
    // otherwise a later success would hide the failure. Folders that already exist are no error.
    std::filesystem::create_directories(sprites, error);
    if (!error) std::filesystem::create_directories(skins, error);
    if (!error) std::filesystem::create_directories(zones, error);
    if (error) {
        std::fprintf(stderr, "Could not create %s: %s\n", sprites.string().c_str(), error.message().c_str());
        return 1;
    }

    const bool icons = WriteSheet(content / "Sprites" / "IconSheet.png", c_Icons.data(), c_Icons.size(), c_Columns,
                                  c_Rows, [&](const std::string& name, int left, int bottom) {
                                      // Searching backwards from position 0 can match only at the
                                      // start, so this is a prefix test.
                                      const bool skin = name.rfind("Skin", 0) == 0;
                                      // "SkinGolden" becomes ChiselSkinIcons/Golden.json and
                                      // nothing else. "Coin" gets two sprites on the same cell:
                                      // ChiselSkinIcons/coin.json, in lower case, and
                                      // Sprites/Icons/Coin.json.
                                      if (skin || name == "Coin")
                                          WriteSprite(skins / ((skin ? name.substr(4) : std::string("coin")) + ".json"),
                                                      "Sprites/IconSheet", left, bottom);
                                      if (!skin) WriteSprite(sprites / (name + ".json"), "Sprites/IconSheet", left, bottom);
                                  });
    // One row with as many columns as zones, so the sheet is 512 by 128 for four and widens when a
    // zone is added.
    const bool badges = WriteSheet(content / "Sprites" / "ZoneSheet.png", c_Zones.data(), c_Zones.size(),
                                   static_cast<int>(c_Zones.size()), 1, [&](const std::string& name, int left, int bottom) {
                                       WriteSprite(zones / (name + ".json"), "Sprites/ZoneSheet", left, bottom);
                                   });
    // Tested after both sheets were attempted, so a failure on the first still lets the second be
    // written.
    if (!icons || !badges) return 1;
    std::printf("Wrote %zu icons in %s and %zu zone badges in %s\n", c_Icons.size(), sprites.string().c_str(),
                c_Zones.size(), zones.string().c_str());
    return 0;
}
