// Where text's glyphs go on the draw list, with the atlas's textures names
// only: no GPU and no window.

#include "platform/text_layout/glyph_placing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/text/text.h"

using namespace lawyer2d;

namespace {

class NamesOnly : public TextureUploader {
public:
    unsigned int MakeTexture(int /*width*/, int /*height*/, bool /*filtered*/) override {
        ++asked;
        return refuse ? 0 : asked;
    }
    bool WriteTexels(unsigned int, int, int, int, int, const std::uint8_t*) override { return true; }
    unsigned int MakeTarget(unsigned int /*name*/) override { return 0; }
    void ReleaseTexture(const AtlasTexture& /*texture*/) override {}

    unsigned int asked = 0;
    bool refuse = false;
};

// Every vertex the lists handed over held.
class Recorder : public DrawListExecutor {
public:
    void Execute(const DrawList& list) override {
        for (const DrawCommand& c : list.Commands())
            vertices.insert(vertices.end(), list.Vertices() + c.first, list.Vertices() + c.first + c.count);
    }
    std::vector<DrawVertex> vertices;
};

struct Corner {
    float x, y;
    bool operator==(const Corner&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Corner& c) { return out << "(" << c.x << ", " << c.y << ")"; }

class GlyphPlacing : public ::testing::Test {
protected:
    GlyphPlacing() {
        atlas.SetTextureLimit(4096);
        list.Allocate(&recorder);
        list.SetBounds(640, 512);
    }
    ~GlyphPlacing() override { atlas.Close(); }

    // The first corner of each quad the text made.
    std::vector<Corner> Placed(const std::string& text, float x, float y) {
        recorder.vertices.clear();
        PlaceText(atlas, list, transform, DrawList::kWhite, *font, text, x, y);
        list.Flush();
        std::vector<Corner> corners;
        for (std::size_t i = 0; i < recorder.vertices.size(); i += 4)
            corners.push_back({recorder.vertices[i].x, recorder.vertices[i].y});
        return corners;
    }

    NamesOnly gpu;
    PictureAtlas atlas{&gpu};
    Recorder recorder;
    DrawList list;
    DrawTransform transform;
    const TFontPtr font = LoadFont("", 24);
};

} // namespace

// Upright, the pen starts on the whole pixel nearest the point moved by the
// origin, and each glyph's box lies where its metrics and the kerning put it;
// scaled, the glyphs are placed about the point itself.
TEST_F(GlyphPlacing, GlyphsGoWhereThePenAndTheirMetricsPutThem) {
    ASSERT_TRUE(font) << LastLoadFailure();
    const TFont::Glyph& a = font->GlyphFor('A');
    const TFont::Glyph& v = font->GlyphFor('V');
    const int kerning = font->Kerning(a, v);
    ASSERT_NE(kerning, 0);
    const struct {
        const char* name;
        float x, y, originX, originY, scale;
        float penX, penY; // where the pen starts
    } cases[] = {
        {"on a pixel", 10, 100, 0, 0, 1, 10, 100},
        {"rounded to the nearest", 10.4f, 100.6f, 0, 0, 1, 10, 101},
        {"the origin in the rounding", 10.4f, 100.6f, 0.3f, -0.4f, 1, 11, 100},
        {"scaled: not rounded", 10.25f, 100.5f, 0, 0, 2, 10.25f, 100.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transform.SetOrigin(c.originX, c.originY);
        transform.SetScale(c.scale, c.scale);
        const float s = c.scale;
        const float vLeft = static_cast<float>(a.advance + kerning + v.left);
        EXPECT_EQ(Placed("AV", c.x, c.y), (std::vector<Corner>{{c.penX + s * a.left, c.penY - s * a.top},
                                                               {c.penX + s * vLeft, c.penY - s * v.top}}));
    }
    // Text whose position is past what an int holds, or not a number, draws nothing.
    transform = DrawTransform{};
    EXPECT_TRUE(Placed("AV", 3e9f, 100).empty());
    EXPECT_TRUE(Placed("AV", 20, std::nanf("")).empty());
}

// A glyph the atlas cannot take draws nothing and is not made again; a
// blank one is never made.
TEST_F(GlyphPlacing, AGlyphTheAtlasRefusesIsTriedOnce) {
    ASSERT_TRUE(font) << LastLoadFailure();
    gpu.refuse = true;
    EXPECT_TRUE(Placed("A", 10, 100).empty());
    const unsigned int asked = gpu.asked;
    EXPECT_GT(asked, 0u);
    gpu.refuse = false;
    EXPECT_TRUE(Placed("A A", 10, 100).empty());
    EXPECT_EQ(gpu.asked, asked);
    EXPECT_EQ(Placed("V", 10, 100).size(), 1u);
}
