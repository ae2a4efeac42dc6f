#pragma once

namespace lawyer2d {

// An offscreen frame at the game's logical size, for scaling by whole
// multiples: the game draws into it, and presenting copies it into its
// place in the window unfiltered, so every logical pixel becomes a sharp
// block. Needs the window's GL context current; framebuffer objects come
// through SDL's GL loader (OpenGL 3.0 or ARB_framebuffer_object).
class ScaledFrame {
public:
    ScaledFrame() = default;
    ~ScaledFrame();
    ScaledFrame(const ScaledFrame&) = delete;
    ScaledFrame& operator=(const ScaledFrame&) = delete;

    // Makes drawing go into a frame of width x height (made or remade as
    // needed); false when the driver has no framebuffer objects.
    bool Use(int width, int height);
    // Drawing goes to the window again; the frame is kept for later.
    void StopUsing();
    bool InUse() const { return inUse_; }
    // The framebuffer drawing goes into for the window: the frame's while
    // in use, else 0 (the window's own).
    unsigned Framebuffer() const { return inUse_ ? framebuffer_ : 0; }

    // Fills the window's back buffer with the colour (the bars), then copies
    // the frame into (x, y, width, height), window pixels from the top-left
    // of a drawable drawableHeight tall. Drawing goes into the frame again after.
    void Compose(int x, int y, int width, int height, int drawableHeight, const float clear[3]);

    // Before the context goes: frees the GL objects.
    void Release();

private:
    bool inUse_ = false;
    unsigned framebuffer_ = 0, texture_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace lawyer2d
