#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/text/font.h"
#include "platform/text/text.h"
#include "support/gl_window.h"
#include "support/picture_files.h"

using namespace lawyer2d;

namespace {

// A filled block, so a sample from its middle has full coverage and shows the blended colour
// without an anti-aliased edge.
constexpr char32_t kFullBlock = 0x2588;

// Tests start from a cleared 640 by 512 frame in blend mode 3, the alpha blending that
// ExpectGlyphAt relies on. A test that changes the mode or colours need not restore them for the
// next one.
class Text : public ::testing::Test {
protected:
    void SetUp() override {
        TestWindow();
        OpenGraphics(640, 512, 0, 0);
        SetBlendMode(3);
        ClearFrame();
    }
};

// Loads a size on first use and keeps it. The size is the index, so it must lie between 0 and
// kMaxPixelSize. The vector never grows after it is made, so returned references stay valid.
const TFontPtr& Sans(int size) {
    static std::vector<TFontPtr> fonts(TFont::kMaxPixelSize + 1);
    if (!fonts[size]) fonts[size] = LoadFont("", size);
    return fonts[size];
}

// Encodes one code point below 0x10000 in one to three bytes; there is no four-byte form. For
// example, 0xE9 gives 0xC0 | 3 and 0x80 | 0x29, that is C3 A9, and 0x2588 gives E2 96 88.
std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The glyph drawn white on black under alpha blending with its pen at
// (penX, penY): within the box its metrics give, each pixel is its coverage;
// around the box (two pixels wide) nothing is drawn.
void ExpectGlyphAt(const TFont& font, const TFont::Glyph& glyph, int penX, int penY) {
    const TPixmap coverage = font.Rasterise(glyph);
    ASSERT_FALSE(coverage.Empty());
    constexpr int kMargin = 2;
    const int x0 = penX + glyph.left - kMargin, y0 = penY - glyph.top - kMargin;
    const int w = glyph.width + 2 * kMargin, h = glyph.height + 2 * kMargin;
    const std::vector<std::uint8_t> got = TestWindow().ReadPixels(x0, y0, w, h);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(w) * h * 4);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int gx = x - kMargin, gy = y - kMargin;
            const bool inside = gx >= 0 && gy >= 0 && gx < glyph.width && gy < glyph.height;
            const int want = inside ? coverage.Pixel(gx, gy)[3] : 0;
            const int value = got[(static_cast<std::size_t>(y) * w + x) * 4];
            if (std::abs(value - want) > 1 && wrong++ == 0)
                first = "at (" + std::to_string(x0 + x) + ", " + std::to_string(y0 + y) +
                        "): " + std::to_string(value) + " for " + std::to_string(want);
        }
    EXPECT_EQ(wrong, 0) << "glyph " << glyph.index << ", first " << first;
}

std::vector<std::uint8_t> Frame() { return TestWindow().ReadPixels(0, 0, 640, 512); }

} // namespace

TEST_F(Text, AGlyphLandsWhereItsMetricsPutIt) {
    const TFont& font = *Sans(24);
    const struct {
        std::string text;
        float x, y;
        int penX, penY;
    } cases[] = {
        {"H", 100.4f, 200.3f, 100, 200},
        {"g", 100.6f, 199.5f, 101, 200}, // a descender; the origin rounds to the nearest pixel
        {"j", 20, 30, 20, 30}, // a glyph reaching left of its pen
        {"\xC3\xA9", 300, 400, 300, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ClearFrame();
        DrawText(font, c.text, c.x, c.y);
        const char32_t codePoint = c.text.size() == 1 ? static_cast<unsigned char>(c.text[0]) : 0xE9;
        ExpectGlyphAt(font, font.GlyphFor(codePoint), c.penX, c.penY);
    }
    // Anti-aliased: the edges hold coverage between none and full.
    const TPixmap g = font.Rasterise(font.GlyphFor('g'));
    EXPECT_TRUE(std::any_of(g.rgba.begin(), g.rgba.end(), [](std::uint8_t v) { return v > 20 && v < 230; }));
}

TEST_F(Text, AStringIsItsGlyphsAtTheSumOfAdvancesAndKerning) {
    const TFont& font = *Sans(24);
    const std::u32string text = U"AVATAR To";
    // Each glyph alone at the pen that advances and kerning give.
    int pen = 0;
    int kerned = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The glyphs go into one frame in reading order, so where kerning makes boxes overlap they
        // blend just as they do in a single call.
        DrawText(font, Utf8(text[i]), static_cast<float>(50 + pen), 100);
        const TFont::Glyph& glyph = font.GlyphFor(text[i]);
        pen += glyph.advance;
        if (i + 1 < text.size()) {
            const int kerning = font.Kerning(glyph, font.GlyphFor(text[i + 1]));
            kerned += kerning != 0;
            pen += kerning;
        }
    }
    // Without enough kerned pairs the comparison would also pass for code that ignores kerning.
    ASSERT_GE(kerned, 3);
    const std::vector<std::uint8_t> apart = Frame();
    ClearFrame();
    DrawText(font, "AVATAR To", 50, 100);
    EXPECT_TRUE(Frame() == apart);
    // The pen has gained the last glyph's advance but no kerning after it, which is how TextWidth
    // is expected to count.
    EXPECT_EQ(TextWidth(font, "AVATAR To"), static_cast<float>(pen));

    // The next line starts LineHeight lower, at the left end again.
    ClearFrame();
    DrawText(font, "AV", 50, 100);
    DrawText(font, "To", 50, 100 + LineHeight(font));
    const std::vector<std::uint8_t> twoCalls = Frame();
    ClearFrame();
    DrawText(font, "AV\nTo", 50, 100);
    EXPECT_TRUE(Frame() == twoCalls);
}

TEST_F(Text, TheDrawColourAndAlphaTintTextInEveryBlendMode) {
    const TFont& font = *Sans(24);
    const TFont::Glyph& block = font.GlyphFor(kFullBlock);
    ASSERT_GT(block.width, 4);
    // Background 100, colour (200, 80, 40) at alpha 0.6.
    const struct {
        int mode;
        std::array<int, 3> inside;
        bool clearOutsideInk;
    } cases[] = {
        {1, {200, 80, 40}, true}, // mask: 0.6 passes and overwrites
        {2, {200, 80, 40}, false}, // solid
        {3, {160, 88, 64}, true}, // 0.6 of the colour over 0.4 of the background
        {4, {220, 148, 124}, true}, // 0.6 of the colour added
        {5, {78, 31, 16}, false}, // the background times the colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SetClearColor(100, 100, 100);
        ClearFrame();
        SetBlendMode(c.mode);
        SetDrawColor(200, 80, 40);
        SetDrawAlpha(0.6f);
        DrawText(font, Utf8(kFullBlock) + " " + Utf8(kFullBlock), 200, 300);
        const int midX = 200 + block.left + block.width / 2, midY = 300 - block.top + block.height / 2;
        const std::array<int, 4> got = PixelAt(midX, midY);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.inside[i], 2) << "channel " << i;
        // The space between the two blocks is never drawn; the pixels just
        // outside a block's cell only where the mode honours coverage.
        const int gapX = 200 + block.advance + font.GlyphFor(' ').advance / 2;
        EXPECT_EQ(PixelAt(gapX, midY), (std::array<int, 4>{100, 100, 100, 255}));
        if (c.clearOutsideInk) {
            EXPECT_EQ(PixelAt(midX, 300 - block.top - 1), (std::array<int, 4>{100, 100, 100, 255}));
        }
    }
}

TEST_F(Text, TextBetweenTwoPicturesKeepsTheDrawingOrderInTheSameBatch) {
    const TFont& font = *Sans(24);
    const TImagePtr red = LoadPicture(SolidPixmap(60, 60, 255, 0, 0));
    const TImagePtr blue = LoadPicture(SolidPixmap(6, 6, 0, 0, 255));
    ASSERT_TRUE(red && blue);
    // The reference is taken before drawing and its picture is read at the end, after DrawText has
    // used the glyph.
    TFont::Glyph& block = font.GlyphFor(kFullBlock);
    // The block's cell from (310, 310).
    const int penX = 310 - block.left, penY = 310 + block.top;
    DrawPicture(*red, 300, 300, 0);
    SetDrawColor(0, 255, 0);
    DrawText(font, Utf8(kFullBlock), static_cast<float>(penX), static_cast<float>(penY));
    // Back to white, so that the green chosen for the text does not carry over to the blue
    // picture.
    SetDrawColor(255, 255, 255);
    DrawPicture(*blue, 312, 312, 0);
    EXPECT_EQ(PixelAt(302, 302), (std::array<int, 4>{255, 0, 0, 255}));
    // Three rows above the bottom of the block, clear of the blue square, which ends at row 317.
    EXPECT_EQ(PixelAt(310 + block.width / 2, 310 + block.height - 3), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(314, 314), (std::array<int, 4>{0, 0, 255, 255}));
    // One page holds the glyph and both pictures, so nothing broke the batch.
    ASSERT_TRUE(block.picture);
    EXPECT_EQ(block.picture->texture, red->texture);
    EXPECT_EQ(block.picture->texture, blue->texture);
}

TEST_F(Text, AThousandDifferentGlyphsFitWithoutCorruptingPictures) {
    TPixmap pattern = SolidPixmap(16, 16, 0, 0, 128);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Red follows the column and green the row in steps of 16, so no two pixels are alike
            // and even a shift by one texel would show.
            pattern.Pixel(x, y)[0] = static_cast<std::uint8_t>(x * 16);
            pattern.Pixel(x, y)[1] = static_cast<std::uint8_t>(y * 16);
        }
    const TImagePtr picture = LoadPicture(pattern);
    ASSERT_TRUE(picture);
    DrawPicture(*picture, 600, 10, 0);
    const std::vector<std::uint8_t> before = TestWindow().ReadPixels(600, 10, 16, 16);

    // Large glyphs, so that they need more than one page.
    const TFont& font = *Sans(96);
    const unsigned int replacement = font.GlyphFor(0xFFFD).index;
    std::vector<char32_t> codePoints;
    std::set<unsigned int> seen;
    for (char32_t c = 0x21; c < 0x3000 && codePoints.size() < 1000; ++c) {
        const TFont::Glyph& glyph = font.GlyphFor(c);
        // Skips characters the font lacks, blank ones and those sharing a glyph already seen,
        // since none of these would take up new room in a page.
        if (glyph.index == replacement || glyph.width == 0 || !seen.insert(glyph.index).second) continue;
        codePoints.push_back(c);
    }
    ASSERT_EQ(codePoints.size(), 1000u);
    // Drawing is what gives the glyphs their pictures. That they pile up in one place does not
    // matter, as the frame is cleared before anything is compared.
    for (char32_t c : codePoints) DrawText(font, Utf8(c), 200, 300);

    std::set<const TextureStore*> pages;
    for (char32_t c : codePoints) pages.insert(font.GlyphFor(c).picture->texture.get());
    EXPECT_GE(pages.size(), 2u);

    ClearFrame();
    DrawPicture(*picture, 600, 10, 0);
    EXPECT_TRUE(TestWindow().ReadPixels(600, 10, 16, 16) == before);
    // Every 25th of the 1000 makes 40 glyphs, spread over the order in which they were first
    // drawn, so early and late ones are both checked.
    for (std::size_t i = 0; i < codePoints.size(); i += 25) {
        SCOPED_TRACE(static_cast<unsigned>(codePoints[i]));
        ClearFrame();
        DrawText(font, Utf8(codePoints[i]), 200, 300);
        ExpectGlyphAt(font, font.GlyphFor(codePoints[i]), 200, 300);
    }
}

// Glyph pages held to a small budget for one test.
struct GlyphBudget {
    explicit GlyphBudget(std::size_t bytes) { TestWindow().SetGlyphBudget(bytes); }
    ~GlyphBudget() { TestWindow().SetGlyphBudget(PictureAtlas::kGlyphBudget); }
    GlyphBudget(const GlyphBudget&) = delete;
    GlyphBudget& operator=(const GlyphBudget&) = delete;
};

// Distinct glyphs with pixels, from U+0021 on.
std::vector<char32_t> DistinctGlyphs(const TFont& font, std::size_t count) {
    const unsigned int replacement = font.GlyphFor(0xFFFD).index;
    std::vector<char32_t> codePoints;
    std::set<unsigned int> seen;
    for (char32_t c = 0x21; c < 0x3000 && codePoints.size() < count; ++c) {
        const TFont::Glyph& glyph = font.GlyphFor(c);
        if (glyph.index != replacement && glyph.width > 0 && seen.insert(glyph.index).second) codePoints.push_back(c);
    }
    return codePoints;
}

TEST_F(Text, GlyphPagesStayWithinTheirBudgetAndDroppedGlyphsDrawTheSameAgain) {
    constexpr std::size_t kBudget = std::size_t{2048} * 2048 * 4 * 2; // two pages
    const GlyphBudget budget(kBudget);
    struct Case {
        const char* name;
        int size;
        int tileSide; // 0: glyphs on pages; else most of them in tiles
    };
    for (const Case& c : {Case{"on pages", 300, 0}, Case{"in tiles", 290, 128}}) {
        SCOPED_TRACE(c.name);
        TestWindow().SetTileSide(c.tileSide);
        const TFont& font = *Sans(c.size);
        const std::vector<char32_t> codePoints = DistinctGlyphs(font, 160);
        ASSERT_EQ(codePoints.size(), 160u);
        // A few glyphs a frame, many more than two pages hold, each frame's pixels kept.
        std::vector<std::vector<std::uint8_t>> frames;
        for (std::size_t i = 0; i < codePoints.size(); ++i) {
            ClearFrame();
            DrawText(font, Utf8(codePoints[i]), 20, 320);
            frames.push_back(TestWindow().ReadPixels(0, 0, 400, 512));
            if (i % 4 == 3) PresentFrame();
            ASSERT_LE(TestWindow().GlyphBytes(), kBudget) << "after " << i + 1 << " glyphs";
        }
        PresentFrame();
        // The earliest glyph pages went; those glyphs are made again, pixel for pixel.
        int redrawn = 0;
        for (std::size_t i = 0; i < codePoints.size() && redrawn < 4; ++i) {
            const TFont::Glyph& glyph = font.GlyphFor(codePoints[i]);
            if (glyph.picture->texture) continue;
            ++redrawn;
            ClearFrame();
            DrawText(font, Utf8(codePoints[i]), 20, 320);
            EXPECT_TRUE(TestWindow().ReadPixels(0, 0, 400, 512) == frames[i]) << "glyph " << i;
            EXPECT_TRUE(glyph.picture->texture);
            PresentFrame();
        }
        EXPECT_EQ(redrawn, 4) << "too few glyph pages were dropped";
        TestWindow().SetTileSide(0);
    }
}

TEST_F(Text, GlyphsDrawnThisFrameKeepTheirPagesPastTheBudget) {
    const GlyphBudget budget(1); // every glyph page is past it
    const TFont& font = *Sans(280);
    const std::vector<char32_t> codePoints = DistinctGlyphs(font, 100);
    ASSERT_EQ(codePoints.size(), 100u);
    PresentFrame();
    ClearFrame();
    // The first on the oldest glyph page, the rest off the window.
    DrawText(font, Utf8(codePoints[0]), 40, 330);
    for (std::size_t i = 1; i < codePoints.size(); ++i) DrawText(font, Utf8(codePoints[i]), 2000, 330);
    EXPECT_GT(TestWindow().GlyphBytes(), 1u);
    for (std::size_t i = 0; i < codePoints.size(); ++i)
        ASSERT_TRUE(font.GlyphFor(codePoints[i]).picture->texture) << "glyph " << i << " lost its page";
    // The draw list is drawn when the pixels are read.
    ExpectGlyphAt(font, font.GlyphFor(codePoints[0]), 40, 330);
    PresentFrame();
}
