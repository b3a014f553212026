#pragma once
// The size of the drawable area in pixels, as cameras and the renderer see it. The window keeps it current
// (creation and every resize); a run without a window keeps the portrait default or whatever the app sets
// from its command line, so camera maths behave the same with and without a display.

namespace engine {

class Display {
public:
    static constexpr int c_DefaultWidth = 540;
    static constexpr int c_DefaultHeight = 960;

    static int Width() { return s_Width; }
    static int Height() { return s_Height; }
    static float Aspect() { return static_cast<float>(s_Width) / static_cast<float>(s_Height); }
    // Sizes below one pixel are raised to one, so aspect ratios and pixel maths never divide by zero.
    static void SetSize(int width, int height);

private:
    static inline int s_Width = c_DefaultWidth;
    static inline int s_Height = c_DefaultHeight;
};

}  // namespace engine
