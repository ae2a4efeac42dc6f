/*
 * Draws a finished DrawList with WebGL 2, using one shader program, one vertex array and a fixed
 * index buffer of quads. Execute spreads the colour runs over the vertices, uploads positions and
 * colours once for the whole list, then issues one draw call per command. ApplyState and DrawInto
 * compare each command with the cached state_ and change GL only where it differs. The constructor
 * leaves the program, the vertex array and texture unit 0 current, and the other methods rely on
 * that without binding them again.
 */
#include "webgl_draw_executor.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/runtime_error.h"
#include "platform/draw/blend_factors.h"
#include "platform/gl/gl_framebuffers.h"

namespace lawyer2d {

// ApplyState hands these factors to glBlendFuncSeparate unconverted, so their values must be GL's
// own.
static_assert(kBlendZero == GL_ZERO && kBlendOne == GL_ONE && kBlendSourceAlpha == GL_SRC_ALPHA &&
              kBlendOneMinusSourceAlpha == GL_ONE_MINUS_SRC_ALPHA && kBlendDestinationColour == GL_DST_COLOR);

namespace {

// Positions are pixels of the target. In an 800 by 600 viewport, (200, 150) becomes (-0.5, 0.5)
// with down at 1 and (-0.5, -0.5) with down at -1.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texel;
layout(location = 2) in vec4 colour;
uniform vec2 viewport;
uniform float down; // 1: y runs down the screen (the window); -1: up from row 0 (a canvas)
out vec2 uv;
out vec4 tint;
void main() {
    uv = texel;
    tint = colour;
    gl_Position = vec4(position.x / viewport.x * 2.0 - 1.0, down * (1.0 - position.y / viewport.y * 2.0), 0.0, 1.0);
}
)";

// The mask mode drops what is less than half opaque (alphaRef 0.5), as the
// desktop's alpha test does; the other modes keep everything (alphaRef 0).
// BlendFactorsOf gives the reference.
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

// The colour with R, G and B multiplied by A, as a canvas's texels are.
std::uint32_t Premultiplied(std::uint32_t colour) {
    // The bytes are taken in memory order, alpha fourth, just as vertex attribute 2 reads them.
    // Adding 127 rounds to the nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100, and
    // alpha 255 leaves a colour unchanged.
    std::uint8_t c[4];
    std::memcpy(c, &colour, 4);
    for (int i = 0; i < 3; ++i) c[i] = static_cast<std::uint8_t>((c[i] * c[3] + 127) / 255);
    std::memcpy(&colour, c, 4);
    return colour;
}

// Returns a shader the caller must delete. On failure the log is read before the shader is
// deleted, then thrown as a RuntimeError, cut to what the 512 bytes hold.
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
        throw RuntimeError("Unable to set graphics mode", std::string("WebGL could not compile the shader: ") + log);
    }
    return shader;
}

} // namespace

WebGlDrawExecutor::WebGlDrawExecutor() : vertexColours_(new std::uint32_t[DrawList::kMaxVertices]) {
    program_ = glCreateProgram();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Deleting an attached shader only marks it; GL frees it once the program is deleted too.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glUseProgram(program_);
    viewportLocation_ = glGetUniformLocation(program_, "viewport");
    alphaRefLocation_ = glGetUniformLocation(program_, "alphaRef");
    downLocation_ = glGetUniformLocation(program_, "down");
    glUniform1f(downLocation_, 1.0f);
    glUniform1i(glGetUniformLocation(program_, "picture"), 0);

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &positions_);
    glGenBuffers(1, &colours_);
    glGenBuffers(1, &indices_);
    // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at the call, so
    // each buffer is bound before its own attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, positions_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<void*>(2 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, colours_);
    glEnableVertexAttribArray(2);
    // Normalised, so a byte of 0..255 reaches the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(std::uint32_t), reinterpret_cast<void*>(0));

    // Two triangles a quad, 0-1-2 and 0-2-3, for every quad a list can hold
    // (its vertices just fit 16-bit indices).
    static_assert(DrawList::kMaxVertices <= 65536);
    // The second quad gives 4, 5, 6, 4, 6, 7. These indices never change, so they are uploaded
    // once here.
    std::vector<std::uint16_t> quads;
    quads.reserve(DrawList::kMaxVertices / 4 * 6);
    for (std::size_t q = 0; q < DrawList::kMaxVertices; q += 4) {
        const auto at = [q](std::size_t corner) { return static_cast<std::uint16_t>(q + corner); };
        quads.insert(quads.end(), {at(0), at(1), at(2), at(0), at(2), at(3)});
    }
    // The vertex array remembers this binding, so it has to be current here, and Execute need not
    // bind the indices again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(std::uint16_t)), quads.data(),
                 GL_STATIC_DRAW);
    glActiveTexture(GL_TEXTURE0);
}

WebGlDrawExecutor::~WebGlDrawExecutor() {
    glDeleteBuffers(1, &positions_);
    glDeleteBuffers(1, &colours_);
    glDeleteBuffers(1, &indices_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
}

// Sets the window's size, which DrawInto restores when it returns from a canvas and ApplyState
// uses to flip clips. The viewport set here is the window's, which is the target Execute leaves
// behind.
void WebGlDrawExecutor::SetFrame(int width, int height) {
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    glUniform2f(viewportLocation_, static_cast<float>(width), static_cast<float>(height));
}

void WebGlDrawExecutor::Execute(const DrawList& list) {
    const std::vector<DrawCommand>& commands = list.Commands();
    if (commands.empty()) return;
    if (!known_) {
        // Any state other than this one is applied by the first command.
        state_ = DrawState{};
        state_.blendMode = 0;
        known_ = true;
    }
    // Taking the end of the last command as the total relies on commands lying in vertex order.
    const std::size_t used = commands.back().first + commands.back().count;
    // Each run's colour over its vertices, up to the next run or the end of its command.
    const std::vector<ColourRun>& runs = list.Runs();
    for (const DrawCommand& command : commands) {
        // A canvas's texels are multiplied by their alpha; so is the colour drawing them.
        const bool premultiply = command.texture->framebuffer != 0;
        // With a command of 12 vertices from 0 and runs starting at 0 and 8, the first run colours
        // 0..7 and the second 8..11.
        for (std::size_t r = 0; r < command.runCount; ++r) {
            const ColourRun& run = runs[command.firstRun + r];
            const std::size_t end =
                r + 1 < command.runCount ? runs[command.firstRun + r + 1].first : command.first + command.count;
            const std::uint32_t colour = premultiply ? Premultiplied(run.colour) : run.colour;
            for (std::size_t v = run.first; v < end; ++v) vertexColours_[v] = colour;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, positions_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(used * sizeof(DrawVertex)), list.Vertices(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, colours_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(used * sizeof(std::uint32_t)), vertexColours_.get(),
                 GL_STREAM_DRAW);
    // Texture bindings are not cached between lists, since other code such as WebCanvas::Make
    // binds its own. Starting from 0, which glGenTextures never returns, makes the first real
    // texture bind.
    unsigned bound = 0;
    for (const DrawCommand& command : commands) {
        if (command.texture->id != bound) {
            bound = command.texture->id;
            glBindTexture(GL_TEXTURE_2D, bound);
        }
        ApplyState(command);
        // The start is given as a byte offset into the indices: a command at vertex 8 has 2 quads
        // before it, so it begins at 2 * 6 * 2 = 24 bytes. Its 4 vertices a quad become 6 indices.
        const auto quadsBefore = static_cast<GLsizei>(command.first / 4);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.count / 4 * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(quadsBefore) * 6 * sizeof(std::uint16_t)));
    }
    // What is drawn outside the list (clearing) goes into the window and is never clipped.
    if (state_.target) DrawInto(nullptr);
    if (state_.clip.on) {
        glDisable(GL_SCISSOR_TEST);
        state_.clip = DrawClip{};
    }
}

// Switches to a canvas, or to the window when target is null. Viewport, size uniform and y
// direction change together, as the vertex shader needs all of them to match the framebuffer.
void WebGlDrawExecutor::DrawInto(const DrawTexture* target) {
    const int w = target ? target->width : width_, h = target ? target->height : height_;
    BindFramebuffer(target ? target->framebuffer : 0);
    glViewport(0, 0, w, h);
    glUniform2f(viewportLocation_, static_cast<float>(w), static_cast<float>(h));
    glUniform1f(downLocation_, target ? -1.0f : 1.0f);
    // The blend function and the clip depend on the target: set anew.
    state_.blendMode = 0;
    if (state_.clip.on) {
        glDisable(GL_SCISSOR_TEST);
        state_.clip = DrawClip{};
    }
    state_.target = target;
}

// The target goes first because DrawInto resets the cached blend mode and clip, which the
// comparisons below must then see.
void WebGlDrawExecutor::ApplyState(const DrawCommand& command) {
    const DrawState& state = command.state;
    if (state.target != state_.target) DrawInto(state.target);
    const bool premultiplied = command.texture->framebuffer != 0;
    // Whether the source is a canvas comes from the texture, not from DrawState, so it is compared
    // separately: the same blend mode can need other factors.
    if (state.blendMode != state_.blendMode || premultiplied != premultiplied_) {
        const BlendFactors factors = BlendFactorsOf(state.blendMode, premultiplied, state.target != nullptr);
        glUniform1f(alphaRefLocation_, factors.alphaRef);
        if (factors.blend) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(factors.source, factors.destination, factors.sourceAlpha, factors.destinationAlpha);
        } else {
            glDisable(GL_BLEND);
        }
        state_.blendMode = state.blendMode;
        premultiplied_ = premultiplied;
    }
    if (!(state.clip == state_.clip)) {
        if (state.clip.on) {
            glEnable(GL_SCISSOR_TEST);
            // GL counts rows from the bottom; a canvas's top row is row 0.
            const int y = state.target ? state.clip.y : height_ - state.clip.y - state.clip.height;
            // In a window 600 high, a clip at y 100 and 50 high starts at row 600 - 100 - 50 =
            // 450.
            glScissor(state.clip.x, y, state.clip.width, state.clip.height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        state_.clip = state.clip;
    }
}

} // namespace lawyer2d
