/*
 * Checks text from bytes to glyphs: decoding UTF-8, loading fonts, measuring lines and handing
 * draws to the backend. Widths are compared with sums built from the font's own advances and
 * kerning, so they do not depend on fixed numbers. Damaged fonts are made by cutting or patching
 * the bytes of the default font in a temporary folder. A recording backend stands in where a draw
 * call or a backend is needed, so no window is opened.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/recording/recording_backend.h"
#include "platform/text/default_font.h"
#include "platform/text/font.h"
#include "platform/text/text.h"
#include "platform/text/utf8.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

std::vector<char32_t> Decode(const std::string& text) {
    std::vector<char32_t> out;
    // NextCodePoint moves pos forward itself. The loop ends only because each call uses up at
    // least one byte, malformed or not.
    for (std::size_t pos = 0; pos < text.size();) out.push_back(NextCodePoint(text, pos));
    return out;
}

std::vector<unsigned char> DefaultFontBytes() {
    std::string why;
    std::ifstream in(DefaultFontPath(why), std::ios::binary);
    // Stream buffer iterators copy the bytes as they are, white space included. A file that does
    // not open gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An empty path loads the default font. The static pointer loads it once and keeps it alive, so
// tests may hold plain references into it.
TFontPtr Sans24() {
    static const TFontPtr font = LoadFont("", 24);
    return font;
}

} // namespace

// One replacement stands for the longest start that could still have become a character. E2 82 is
// such a start and gives one. In E0 80 AF the 80 may not follow E0, so each of the three bytes is
// replaced by itself.
TEST(Utf8, DecodesWellFormedTextAndReplacesEveryMalformedSequence) {
    constexpr char32_t R = kReplacementCharacter;
    // In the table, a string is split before the letter A because a hex escape takes in every hex
    // digit that follows, and A is one.
    const struct {
        std::string bytes;
        std::vector<char32_t> codePoints;
    } cases[] = {
        {"Az", {'A', 'z'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"\x80", {R}}, // a stray continuation byte
        {"\xE2\x82"
         "A",
         {R, 'A'}}, // cut short: one replacement, then on
        {"\xF0\x9F\x98", {R}}, // cut short by the end of the text
        {"\xC0\xAF", {R, R}}, // overlong
        {"\xE0\x80\xAF", {R, R, R}}, // overlong
        {"\xED\xA0\x80", {R, R, R}}, // a surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}}, // past U+10FFFF
        {"\xF5\xFF", {R, R}},
    };
    for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.codePoints) << c.bytes;
}

TEST(Text, DrawTextReachesTheBackendWithItsFontTextAndPosition) {
    ScopedRecordingBackend backend;
    const TFontPtr font = Sans24();
    ASSERT_TRUE(font);
    DrawText(*font, "Hello, Lawyer", 10.5f, 40);
    DrawText(*font, "", 0, 0);
    // The empty text is passed on as well, so two draws are recorded.
    ASSERT_EQ(backend->Ops(), (std::vector<std::string>{"DrawText", "DrawText"}));
    EXPECT_EQ(backend->calls[0].text, "Hello, Lawyer");
    EXPECT_EQ(backend->calls[0].args, (std::vector<double>{10.5, 40}));
    EXPECT_EQ(backend->calls[0].font, font.get());
    // Measuring needs no backend.
    TextWidth(*font, "Hello");
    LineHeight(*font);
    EXPECT_EQ(backend->calls.size(), 2u);
}

TEST(Text, TheDefaultFontIsDejaVuSansWithItsMetrics) {
    const TFontPtr font = Sans24();
    ASSERT_TRUE(font) << LastLoadFailure();
    EXPECT_NE(font->Path().find("DejaVuSans.ttf"), std::string::npos) << font->Path();
    EXPECT_EQ(font->PixelSize(), 24);
    EXPECT_EQ(LineHeight(*font), 28.0f);
    EXPECT_TRUE(font->HasKerning());
    EXPECT_TRUE(LastLoadFailure().empty());
}

TEST(Text, WidthIsTheSumOfAdvancesAndKerningOfTheWidestLine) {
    const TFont& font = *Sans24();
    const auto advance = [&](char32_t c) { return font.GlyphFor(c).advance; };
    const auto kern = [&](char32_t a, char32_t b) { return font.Kerning(font.GlyphFor(a), font.GlyphFor(b)); };
    // Both pairs must really be kerned, or the widths below would also pass with kerning left out.
    ASSERT_LT(kern('A', 'V'), 0);
    ASSERT_LT(kern('T', 'o'), 0);
    const float av = static_cast<float>(advance('A') + kern('A', 'V') + advance('V'));
    const float to = static_cast<float>(advance('T') + kern('T', 'o') + advance('o'));
    // A tab counts as four spaces. A skipped '\r' does not part its neighbours, so A and V are
    // still kerned across it, while a line break does part them.
    const struct {
        std::string text;
        float width;
    } cases[] = {
        {"", 0},
        {"AV", av},
        {"To", to},
        {"AV\nA", av}, // the widest line
        {"A\nAV", av},
        {"A\nV", static_cast<float>(std::max(advance('A'), advance('V')))}, // no kerning across lines
        {"\t", static_cast<float>(4 * advance(' '))},
        {"A\rV", av}, // '\r' is skipped
    };
    for (const auto& c : cases) EXPECT_EQ(TextWidth(font, c.text), c.width) << c.text;
}

TEST(Text, WidthsPastThirtyTwoBitsAreRight) {
    const TFontPtr font = LoadFont("", 1024);
    ASSERT_TRUE(font);
    const TFont::Glyph& w = font->GlyphFor('W');
    // Held as doubles so that the expected products below cannot overflow an int.
    const double advance = w.advance, kern = font->Kerning(w, w), space = font->GlyphFor(' ').advance;
    const struct {
        const char* what;
        std::string text;
        double width;
    } cases[] = {
        {"3 million W", std::string(3'000'000, 'W'), 3'000'000 * advance + 2'999'999 * kern},
        {"2 million tabs", std::string(2'000'000, '\t'), 8'000'000 * space},
        {"3 million lines", std::string(3'000'000, '\n') + "W", advance}, // the pen goes 3.6e9 pixels down
    };
    // n letters have n - 1 kerned pairs, and two million tabs are eight million spaces. The
    // tolerance is a millionth of the width, because a float cannot hold such sums exactly.
    for (const auto& c : cases) EXPECT_NEAR(TextWidth(*font, c.text), c.width, c.width * 1e-6) << c.what;
    // Makes sure the first case really passes the largest 32-bit integer and so tests what it is
    // meant to.
    EXPECT_GT(TextWidth(*font, cases[0].text), 2147483647.0f);
}

TEST(Text, MalformedBytesAndMissingCharactersTakeTheReplacementGlyph) {
    const TFont& font = *Sans24();
    const TFont::Glyph& replacement = font.GlyphFor(kReplacementCharacter);
    // Glyph 0 is what a TrueType font shows for characters it lacks, so another index means that
    // the font has a real replacement glyph.
    EXPECT_NE(replacement.index, 0u);
    EXPECT_EQ(font.GlyphFor(0x10FFFD).index, replacement.index); // a private-use code point the font lacks
    // EF BF BD is the replacement character itself in UTF-8, so a bad byte must measure the same
    // as that character written out.
    EXPECT_EQ(TextWidth(font, "\xFF"), TextWidth(font, "\xEF\xBF\xBD"));
    EXPECT_EQ(TextWidth(font, "A\xE2\x82"), TextWidth(font, "A\xEF\xBF\xBD"));
    EXPECT_GT(TextWidth(font, "\xFF"), 0.0f);
}

TEST(Text, LoadFontGivesNothingAndSaysWhyForWhatIsNotAFont) {
    TempFolder folder;
    const std::vector<unsigned char> font = DefaultFontBytes();
    ASSERT_GT(font.size(), 1000u);
    // Entries are built from top to bottom: whole.ttf is written by the entry with size 0, and the
    // entry with size 1025 then uses the same file.
    const struct {
        std::string path;
        int size;
        std::string cause;
    } cases[] = {
        {folder / "missing.ttf", 24, "cannot be opened"},
        {folder.Write("empty.ttf", std::vector<unsigned char>{}), 24, "not a font"},
        {folder.Write("picture.ttf", EncodeRgbaPng(SolidPixmap(2, 2, 1, 2, 3))), 24, "not a font"},
        {folder.Write("cut.ttf", Prefix(font, 300)), 24, "not a font"},
        {folder.Write("whole.ttf", font), 0, "not between 1 and 1024"},
        {folder / "whole.ttf", 1025, "not between 1 and 1024"},
        {folder / "fifo.ttf", 24, "not a regular file"}, // refused, never opened: it would wait for a writer
        {folder.Path().string(), 24, "not a regular file"},
    };
    // The table only names the fifo, so it has to be created before the loop.
    ASSERT_EQ(mkfifo((folder / "fifo.ttf").c_str(), 0600), 0);
    for (const auto& c : cases) {
        EXPECT_EQ(LoadFont(c.path, c.size), nullptr) << c.path;
        EXPECT_NE(LastLoadFailure().find(c.path + ": "), std::string::npos) << LastLoadFailure();
        EXPECT_NE(LastLoadFailure().find(c.cause), std::string::npos) << LastLoadFailure();
    }
    // The same file loads at the smallest size allowed, which shows that 0 and 1025 were refused
    // for the size alone. The success also clears the failure text.
    EXPECT_TRUE(LoadFont(folder / "whole.ttf", 1));
    EXPECT_TRUE(LastLoadFailure().empty());
}

TEST(Text, AFontCutShortLoadsNoneOrDrawsWhatItCan) {
    TempFolder folder;
    const std::vector<unsigned char> font = DefaultFontBytes();
    ScopedRecordingBackend backend;
    for (std::size_t length : {font.size() / 8, font.size() / 2, font.size() - 1000}) {
        const TFontPtr cut = LoadFont(folder.Write("cut.ttf", Prefix(font, length)), 16);
        // Both outcomes are accepted. If the cut font loads, measuring and rasterising each
        // printable character must still get through.
        if (!cut) continue;
        std::string text;
        for (char c = ' '; c <= '~'; ++c) text += c;
        EXPECT_GE(TextWidth(*cut, text + "\xC3\xA9\xE2\x82\xAC"), 0.0f) << length;
        for (char c = ' '; c <= '~'; ++c) cut->Rasterise(cut->GlyphFor(static_cast<unsigned char>(c)));
    }
}

// The font with its head table claiming `unitsPerEm`, so every glyph
// comes out that much larger or smaller.
std::vector<unsigned char> WithUnitsPerEm(std::vector<unsigned char> font, int unitsPerEm) {
    // Font files store numbers with the high byte first. The table count is at byte 4, and the
    // 16-byte entries start at byte 12, each with a tag and, 8 bytes in, the table's offset.
    const auto word = [&](std::size_t at) { return static_cast<std::size_t>(font[at] << 8 | font[at + 1]); };
    const std::size_t tables = word(4);
    for (std::size_t entry = 12; entry < 12 + 16 * tables; entry += 16) {
        if (std::string(font.begin() + entry, font.begin() + entry + 4) != "head") continue;
        const std::size_t head = word(entry + 8) << 16 | word(entry + 10);
        // The units per em are a 16-bit number 18 bytes into the head table. Glyph outlines are
        // left alone, so a smaller number makes each of them larger in pixels.
        font[head + 18] = static_cast<unsigned char>(unitsPerEm >> 8);
        font[head + 19] = static_cast<unsigned char>(unitsPerEm);
    }
    return font;
}

TEST(Text, AGlyphAFontBlowsUpIsRefusedAndMemoryStaysBounded) {
    TempFolder folder;
    const std::vector<unsigned char> font = DefaultFontBytes();
    const TFontPtr huge = LoadFont(folder.Write("huge.ttf", WithUnitsPerEm(font, 256)), 1024);
    const TFontPtr intact = LoadFont(folder.Write("intact.ttf", font), 1024);
    ASSERT_TRUE(huge && intact);
    std::size_t refused = 0;
    for (char32_t c = ' '; c <= '~'; ++c) {
        const TFont::Glyph& glyph = huge->GlyphFor(c);
        // Twice the pixel size is the most a glyph may measure on a side. A larger one keeps its
        // entry but has a width of 0.
        EXPECT_LE(glyph.width, 2 * 1024) << static_cast<char>(c);
        EXPECT_LE(glyph.height, 2 * 1024) << static_cast<char>(c);
        // Counts a glyph only if the intact font has a picture for it, so the space, which is
        // empty anyway, is left out.
        refused += glyph.width == 0 && intact->GlyphFor(c).width > 0;
    }
    EXPECT_GT(refused, 80u); // eight times the size: hardly any fit
    // The intact font at the same size keeps every glyph.
    EXPECT_GT(intact->GlyphFor('W').width, 512);
    EXPECT_GT(intact->GlyphFor('@').width, 512);
}

TEST(Text, GlyphPicturesAreLetGoWhenAnotherAtlasDrawsTheFont) {
    const TFontPtr font = LoadFont("", 20);
    ASSERT_TRUE(font);
    TFont::Glyph& glyph = font->GlyphFor('Q');
    // Any shared pointer can play the atlas here: what counts is which object it is, not the
    // number in it.
    auto first = std::make_shared<int>(1);
    font->AdoptPictureOwner(first);
    glyph.picture = std::make_shared<TImage>();
    font->AdoptPictureOwner(first);
    EXPECT_TRUE(glyph.picture); // the same atlas keeps them
    auto second = std::make_shared<int>(2);
    font->AdoptPictureOwner(second);
    EXPECT_FALSE(glyph.picture);
    // An atlas that is gone never matches one made later.
    glyph.picture = std::make_shared<TImage>();
    second.reset();
    // The new owner may be placed where the old one was in memory, so an equal address must not be
    // taken for the same atlas.
    font->AdoptPictureOwner(std::make_shared<int>(3));
    EXPECT_FALSE(glyph.picture);
}
