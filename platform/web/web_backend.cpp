#include "web_backend.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/runtime_error.h"
#include "platform/text/text.h"
#include "platform/text/text_layout.h"

namespace lawyer2d {

// A picture's texture. Pictures made before the canvas has its context keep
// their pixels and go up at the first draw.
class WebTexture : public TextureStore {
public:
    WebTexture(TPixmap pixels, bool filtered) : pending_(std::move(pixels)), filtered_(filtered) {}
    ~WebTexture() override {
        if (id_ != 0) glDeleteTextures(1, &id_);
    }
    WebTexture(const WebTexture&) = delete;
    WebTexture& operator=(const WebTexture&) = delete;

    // The texture's name, uploading it first when it has not gone up; 0 when it cannot.
    GLuint Id() const {
        if (id_ == 0 && !pending_.Empty()) Upload();
        return id_;
    }

private:
    void Upload() const {
        glGenTextures(1, &id_);
        glBindTexture(GL_TEXTURE_2D, id_);
        const GLint filter = filtered_ ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pending_.width, pending_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pending_.rgba.data());
        pending_ = TPixmap{};
    }

    mutable GLuint id_ = 0;
    mutable TPixmap pending_;
    bool filtered_;
};

namespace {

constexpr const char* kOpenError = "Unable to set graphics mode";
constexpr const char* kCanvas = "#canvas";
// Line segments run through the pixel centres, a hair before them, as on the desktop.
constexpr double kLineOffset = 0.5 - 1.0 / 64.0;
// The white texture: texel 0 opaque, texel 1 clear; u of each centre.
constexpr float kOpaqueU = 0.25f, kClearU = 0.75f;

constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texel;
layout(location = 2) in vec4 colour;
uniform vec2 viewport;
out vec2 uv;
out vec4 tint;
void main() {
    uv = texel;
    tint = colour;
    gl_Position = vec4(position.x / viewport.x * 2.0 - 1.0, 1.0 - position.y / viewport.y * 2.0, 0.0, 1.0);
}
)";

// The mask mode drops what is less than half opaque (alphaRef 0.5), as the
// desktop's alpha test does; the other modes keep everything (alphaRef 0).
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D picture;
uniform float alphaRef;
in vec2 uv;
in vec4 tint;
out vec4 colour;
void main() {
    colour = texture(picture, uv) * tint;
    if (colour.a < alphaRef) discard;
}
)";

// Shows a message in the page in place of the canvas (no WebGL 2).
EM_JS(void, ShowPageMessage, (const char* text), {
    var canvas = document.getElementById('canvas');
    var message = document.createElement('p');
    message.id = 'message';
    message.textContent = UTF8ToString(text);
    if (canvas && canvas.parentNode) {
        canvas.parentNode.replaceChild(message, canvas);
    } else {
        document.body.appendChild(message);
    }
});

EM_JS(void, SetPageTitle, (const char* text), { document.title = UTF8ToString(text); });

EM_JS(int, AskPage, (const char* text), { return window.confirm(UTF8ToString(text)) ? 1 : 0; });

// Resolves at the browser's next frame; the program's stack waits meanwhile.
// The page (and its tests) can tell from Module.framesShown how far it got.
EM_ASYNC_JS(void, WaitForNextFrame, (), {
    Module['framesShown'] = (Module['framesShown'] || 0) + 1;
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});

GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw RuntimeError(kOpenError, std::string("WebGL could not compile the shader: ") + log);
    }
    return shader;
}

std::uint32_t PackColour(int r, int g, int b, int a) {
    const auto channel = [](int value) { return static_cast<std::uint32_t>(std::clamp(value, 0, 255)); };
    // Little-endian bytes R, G, B, A, as the vertex attribute reads them.
    return channel(r) | channel(g) << 8 | channel(b) << 16 | channel(a) << 24;
}

} // namespace

WebBackend::WebBackend() : start_(emscripten_get_now()), input_(std::make_shared<WebInput>()) {}

WebBackend::~WebBackend() {
    white_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebBackend::OpenGraphics(int width, int height, int /*depth*/, int /*hertz*/) {
    if (width <= 0 || height <= 0)
        throw RuntimeError(kOpenError, "a canvas of " + std::to_string(width) + " x " + std::to_string(height) +
                                           " pixels has no room to draw in");
    emscripten_set_canvas_element_size(kCanvas, width, height);
    if (context_ <= 0) {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.majorVersion = 2;
        attributes.minorVersion = 0;
        attributes.alpha = EM_FALSE;
        attributes.depth = EM_FALSE;
        attributes.stencil = EM_FALSE;
        attributes.antialias = EM_FALSE;
        attributes.premultipliedAlpha = EM_FALSE;
        // The tests read the canvas between frames.
        attributes.preserveDrawingBuffer = EM_TRUE;
        context_ = emscripten_webgl_create_context(kCanvas, &attributes);
        if (context_ <= 0) {
            ShowPageMessage("This game needs WebGL 2, which this browser does not offer.");
            throw RuntimeError(kOpenError, "the browser offers no WebGL 2");
        }
        emscripten_webgl_make_context_current(context_);

        program_ = glCreateProgram();
        const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
        glAttachShader(program_, vertex);
        glAttachShader(program_, fragment);
        glLinkProgram(program_);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        glUseProgram(program_);
        viewportLocation_ = glGetUniformLocation(program_, "viewport");
        alphaRefLocation_ = glGetUniformLocation(program_, "alphaRef");
        glUniform1i(glGetUniformLocation(program_, "picture"), 0);

        glGenVertexArrays(1, &vertexArray_);
        glBindVertexArray(vertexArray_);
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        maxTextureSize_ = maxSize;
        MakeWhiteTexture();
        input_->Listen();
    } else {
        FlushDrawing();
    }
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    glUniform2f(viewportLocation_, static_cast<float>(width), static_cast<float>(height));

    clearR_ = clearG_ = clearB_ = 0;
    drawR_ = drawG_ = drawB_ = 255;
    alpha_ = 1.0f;
    blendMode_ = 1;
    lineWidth_ = 1.0f;
    lineSmooth_ = false;
    UpdateColour();
    ApplyBlendMode();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void WebBackend::MakeWhiteTexture() {
    TPixmap pixels;
    pixels.width = 2;
    pixels.height = 1;
    pixels.rgba = {255, 255, 255, 255, 255, 255, 255, 0};
    white_ = std::make_shared<WebTexture>(std::move(pixels), true);
}

void WebBackend::SetWindowTitle(const std::string& title) { SetPageTitle(title.c_str()); }

void WebBackend::PresentFrame() {
    FlushDrawing();
    WaitForNextFrame();
}

void WebBackend::ClearFrame() {
    if (context_ <= 0) return;
    FlushDrawing();
    glClearColor(static_cast<float>(clearR_) / 255.0f, static_cast<float>(clearG_) / 255.0f,
                 static_cast<float>(clearB_) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// ---------------------------------------------------------------- drawing state

void WebBackend::SetClearColor(int r, int g, int b) {
    clearR_ = std::clamp(r, 0, 255);
    clearG_ = std::clamp(g, 0, 255);
    clearB_ = std::clamp(b, 0, 255);
}

void WebBackend::SetDrawColor(int r, int g, int b) {
    drawR_ = r;
    drawG_ = g;
    drawB_ = b;
    UpdateColour();
}

void WebBackend::SetDrawAlpha(float alpha) {
    alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    UpdateColour();
}

void WebBackend::UpdateColour() {
    colour_ = PackColour(drawR_, drawG_, drawB_, static_cast<int>(std::lround(alpha_ * 255.0f)));
}

void WebBackend::SetBlendMode(int mode) {
    mode = mode < 1 || mode > 5 ? 2 : mode;
    if (mode == blendMode_) return;
    FlushDrawing();
    blendMode_ = mode;
    if (context_ > 0) ApplyBlendMode();
}

void WebBackend::ApplyBlendMode() {
    glUniform1f(alphaRefLocation_, blendMode_ == 1 ? 0.5f : 0.0f);
    switch (blendMode_) {
    case 3:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case 4:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case 5:
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        break;
    default: glDisable(GL_BLEND); break;
    }
}

void WebBackend::SetLineWidth(float width) { lineWidth_ = width; }

void WebBackend::SetLineSmooth(bool on) {
    if (context_ > 0) lineSmooth_ = on;
}

// ---------------------------------------------------------------- drawing

void WebBackend::UseTexture(const WebTexture* texture) {
    if (texture == texture_) return;
    FlushDrawing();
    texture_ = texture;
}

void WebBackend::AddQuad(const std::array<Vertex, 4>& c) {
    vertices_.insert(vertices_.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
}

void WebBackend::FlushDrawing() {
    if (vertices_.empty() || context_ <= 0) {
        vertices_.clear();
        return;
    }
    const GLuint id = texture_ ? texture_->Id() : 0;
    if (id != 0) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, id);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    }
    vertices_.clear();
}

void WebBackend::DrawRectangle(float x, float y, float width, float height) {
    if (context_ <= 0) return;
    UseTexture(white_.get());
    const float x1 = x + width, y1 = y + height;
    AddQuad({Vertex{x, y, kOpaqueU, 0.5f, colour_}, Vertex{x1, y, kOpaqueU, 0.5f, colour_},
             Vertex{x1, y1, kOpaqueU, 0.5f, colour_}, Vertex{x, y1, kOpaqueU, 0.5f, colour_}});
}

void WebBackend::DrawLineSegment(float x1, float y1, float x2, float y2, int lastPixel) {
    if (context_ <= 0) return;
    const double ax = static_cast<double>(x1) + kLineOffset, ay = static_cast<double>(y1) + kLineOffset;
    const double bx = static_cast<double>(x2) + kLineOffset, by = static_cast<double>(y2) + kLineOffset;
    double dx = bx - ax, dy = by - ay;
    const double length = std::hypot(dx, dy);
    if (!std::isfinite(length)) return;
    if (length == 0.0) {
        if (lastPixel == 0) return; // a segment from a point to itself without its end is empty
        dx = 1.0;
        dy = 0.0;
    } else {
        dx /= length;
        dy /= length;
    }
    UseTexture(white_.get());
    // Along the line: half a pixel before the start, half a pixel before or after the end.
    const double endReach = lastPixel != 0 ? 0.5 : -0.5;
    const double sx = ax - dx * 0.5, sy = ay - dy * 0.5;
    const double ex = bx + dx * endReach, ey = by + dy * endReach;
    const double width = std::isnan(lineWidth_) ? 1.0 : std::max(static_cast<double>(lineWidth_), 1.0);
    const double nx = -dy, ny = dx;
    const auto corner = [&](double px, double py, double across, float u) {
        return Vertex{static_cast<float>(px + nx * across), static_cast<float>(py + ny * across), u, 0.5f, colour_};
    };
    if (!lineSmooth_) {
        const double half = width / 2.0;
        AddQuad({corner(sx, sy, half, kOpaqueU), corner(ex, ey, half, kOpaqueU), corner(ex, ey, -half, kOpaqueU),
                 corner(sx, sy, -half, kOpaqueU)});
        return;
    }
    // Smoothed: a solid core and, on each long side, a one-pixel fade from
    // opaque to clear centred on the edge.
    const double core = std::max(width / 2.0 - 0.5, 0.0), outer = width / 2.0 + 0.5;
    for (const double side : {1.0, -1.0})
        AddQuad({corner(sx, sy, side * core, kOpaqueU), corner(ex, ey, side * core, kOpaqueU),
                 corner(ex, ey, side * outer, kClearU), corner(sx, sy, side * outer, kClearU)});
    if (core > 0.0)
        AddQuad({corner(sx, sy, core, kOpaqueU), corner(ex, ey, core, kOpaqueU), corner(ex, ey, -core, kOpaqueU),
                 corner(sx, sy, -core, kOpaqueU)});
}

void WebBackend::DrawPicture(const TImage& image, float x, float y, int /*frame*/) {
    if (context_ <= 0) return;
    const auto* texture = dynamic_cast<const WebTexture*>(image.texture.get());
    if (!texture) return;
    UseTexture(texture);
    const float x0 = x - image.handleX, y0 = y - image.handleY;
    const float x1 = x0 + static_cast<float>(image.width), y1 = y0 + static_cast<float>(image.height);
    AddQuad({Vertex{x0, y0, image.u0, image.v0, colour_}, Vertex{x1, y0, image.u1, image.v0, colour_},
             Vertex{x1, y1, image.u1, image.v1, colour_}, Vertex{x0, y1, image.u0, image.v1, colour_}});
}

void WebBackend::DrawText(const TFont& font, const std::string& text, float x, float y) {
    if (context_ <= 0 || !(std::fabs(x) < 1e9f) || !(std::fabs(y) < 1e9f)) return;
    font.AdoptPictureOwner(input_);
    // Whole pixels, so that every glyph lands on the grid.
    const int originX = static_cast<int>(std::floor(x + 0.5f)), originY = static_cast<int>(std::floor(y + 0.5f));
    LayOutText(
        font, text,
        [&](TFont::Glyph& glyph, int penX, int penY) {
            if (glyph.width <= 0 || glyph.height <= 0) return;
            if (!glyph.picture) {
                const TPixmap pixels = font.Rasterise(glyph);
                if (!pixels.Empty()) glyph.picture = CreatePicture(pixels, kPictureFiltered);
                // One that cannot be made draws nothing, and is not tried again.
                if (!glyph.picture) glyph.picture = std::make_shared<TImage>();
            }
            DrawPicture(*glyph.picture, static_cast<float>(originX + penX + glyph.left),
                        static_cast<float>(originY + penY - glyph.top), 0);
        },
        [](int) {});
}

// ---------------------------------------------------------------- pictures

TImagePtr WebBackend::CreatePicture(const TPixmap& pixels, int flags) {
    if (pixels.Empty() || pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4)
        return nullptr;
    if (maxTextureSize_ > 0 && (pixels.width > maxTextureSize_ || pixels.height > maxTextureSize_)) return nullptr;
    auto image = std::make_shared<TImage>();
    image->width = pixels.width;
    image->height = pixels.height;
    image->texture = std::make_shared<WebTexture>(pixels, flags >= 0 && (flags & kPictureFiltered) != 0);
    return image;
}

int WebBackend::MaxPictureSize() { return maxTextureSize_; }

// ---------------------------------------------------------------- clock and input

std::int32_t WebBackend::Milliseconds() {
    const double elapsed = emscripten_get_now() - start_;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed)));
}

int WebBackend::KeyWasHit(int key) { return key >= 1 && key <= 255 ? input_->TakeHits(key) : 0; }
int WebBackend::KeyIsDown(int key) { return key >= 1 && key <= 255 && input_->IsDown(key) ? 1 : 0; }
int WebBackend::MouseDown(int button) { return input_->ButtonDown(button) ? 1 : 0; }
int WebBackend::MousePosX() { return input_->X(); }
int WebBackend::MousePosY() { return input_->Y(); }
int WebBackend::MouseWheel(int axis) { return input_->TakeWheel(axis); }

int WebBackend::ConfirmDialog(const std::string& text, int /*serious*/) {
    const WebInput::Hits hitsBefore = input_->PendingHits();
    const int confirmed = AskPage(text.c_str());
    // The keys that answered the dialog must not reach the program; the page
    // sees no release of what was held while it was up.
    input_->RestoreHits(hitsBefore);
    input_->ReleaseAll();
    return confirmed;
}

} // namespace lawyer2d
