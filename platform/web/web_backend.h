#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "web_input.h"

namespace lawyer2d {

class WebTexture;

// The backend of the web build: the page's canvas with a WebGL 2 context,
// drawing in canvas pixels with (0, 0) top-left, and the page's keyboard and
// mouse events. It draws as the desktop backend does: the same blend modes
// (the mask mode's alpha test is the shader's), line segments as the same
// quads, text as pictures of its glyphs. Each picture is a texture of its
// own; quads are gathered and drawn when the texture or blend mode changes.
//
// PresentFrame waits for the browser's next frame, so the program's own
// blocking frame loop runs (the build is made with ASYNCIFY). A browser
// without WebGL 2 gets a message in the page, and OpenGraphics fails.
class WebBackend : public Backend {
public:
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    void OpenGraphics(int width, int height, int depth, int hertz) override;
    void SetWindowTitle(const std::string& title) override;
    void PresentFrame() override;
    void ClearFrame() override;

    void SetClearColor(int r, int g, int b) override;
    void SetDrawColor(int r, int g, int b) override;
    void SetBlendMode(int mode) override;
    void SetDrawAlpha(float alpha) override;
    void SetLineWidth(float width) override;
    void SetLineSmooth(bool on) override;

    void DrawRectangle(float x, float y, float width, float height) override;
    void DrawLineSegment(float x1, float y1, float x2, float y2, int lastPixel) override;
    void DrawPicture(const TImage& image, float x, float y, int frame) override;
    void DrawText(const TFont& font, const std::string& text, float x, float y) override;

    TImagePtr CreatePicture(const TPixmap& pixels, int flags) override;
    int MaxPictureSize() override;

    std::int32_t Milliseconds() override;
    int KeyWasHit(int key) override;
    int KeyIsDown(int key) override;
    int MouseDown(int button) override;
    int MousePosX() override;
    int MousePosY() override;
    int MouseWheel(int axis) override;

    int ConfirmDialog(const std::string& text, int serious) override;

    // Draws what is gathered, without presenting.
    void FlushDrawing();

private:
    struct Vertex {
        float x, y, u, v;
        std::uint32_t colour;
    };

    void UseTexture(const WebTexture* texture);
    void AddQuad(const std::array<Vertex, 4>& corners);
    void ApplyBlendMode();
    void UpdateColour();
    void MakeWhiteTexture();

    int context_ = 0;
    int width_ = 0;
    int height_ = 0;
    unsigned program_ = 0;
    unsigned buffer_ = 0;
    unsigned vertexArray_ = 0;
    int viewportLocation_ = -1;
    int alphaRefLocation_ = -1;
    int maxTextureSize_ = 0;
    std::shared_ptr<WebTexture> white_; // opaque texel, then a clear one: rectangles and smoothed lines

    int clearR_ = 0, clearG_ = 0, clearB_ = 0;
    int drawR_ = 255, drawG_ = 255, drawB_ = 255;
    float alpha_ = 1.0f;
    int blendMode_ = 1;
    float lineWidth_ = 1.0f;
    bool lineSmooth_ = false;
    std::uint32_t colour_ = 0xffffffffu;

    const WebTexture* texture_ = nullptr; // of the gathered quads
    std::vector<Vertex> vertices_;
    double start_ = 0.0;
    std::shared_ptr<WebInput> input_;
};

} // namespace lawyer2d
