/*
 * Checks how DrawList gathers quads and lines into commands, colour runs and vertices, and where
 * DrawTransform places them. Quads collect under the current texture and state until the list goes
 * to its executor, which happens on Flush, when the list is full, or when a texture it holds is
 * about to go. The recorder copies what it is handed, so a test can look at it after the list has
 * started afresh. The fixture gives a 100 by 80 window; tests driven by a table of cases build a
 * new list for each case so that nothing carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/draw/draw_list.h"
#include "platform/draw/draw_transform.h"

using namespace lawyer2d;

namespace {

// A list as an executor was handed it.
struct Executed {
    std::vector<DrawCommand> commands;
    std::vector<DrawVertex> vertices;
    std::vector<ColourRun> runs;
};

// Stands in for the real executor. It has to copy, since the commands, vertices and runs belong to
// the list, which starts over once Execute returns.
class Recorder : public DrawListExecutor {
public:
    void Execute(const DrawList& list) override {
        Executed e{list.Commands(), {}, list.Runs()};
        // Vertices() is a bare pointer without a length, so the number to copy is taken from the
        // commands: the largest first + count. Commands covering 0 to 8 and 8 to 12 mean 12
        // vertices.
        std::size_t end = 0;
        for (const DrawCommand& c : list.Commands()) end = std::max(end, c.first + c.count);
        e.vertices.assign(list.Vertices(), list.Vertices() + end);
        lists.push_back(std::move(e));
    }
    std::vector<Executed> lists;
};

constexpr std::uint32_t kRed = 0xff0000ffu; // R first in memory on a little-endian machine

class DrawListTest : public ::testing::Test {
protected:
    DrawListTest() {
        // The executor has to be set before anything is flushed, and the bounds before quads are
        // added, because they are trimmed or dropped as they come in.
        list.Allocate(&recorder);
        list.SetBounds(100, 80);
    }
    // Flushes and gives the one list it made.
    Executed Flushed() {
        list.Flush();
        // ASSERT_EQ cannot be used in a function that returns a value, so the check goes on after
        // a failure and the next line must cope with having no list at all.
        EXPECT_EQ(recorder.lists.size(), 1u);
        return recorder.lists.empty() ? Executed{} : recorder.lists.back();
    }
    // Declared before the list, which keeps a pointer to it, so that it is destroyed after the
    // list.
    Recorder recorder;
    DrawList list;
    DrawTexture page{7, 64, 64, true, true};
    DrawTexture other{8, 32, 32, false, false};
};

// Corners run from (x0, y0) along the top to x1, down to y1 and back, which is clockwise on a
// screen where y grows downwards. The texture coordinates go the same way round.
void ExpectQuad(const DrawVertex* q, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    const DrawVertex want[4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(q[i].x, want[i].x) << i;
        EXPECT_FLOAT_EQ(q[i].y, want[i].y) << i;
        EXPECT_FLOAT_EQ(q[i].u, want[i].u) << i;
        EXPECT_FLOAT_EQ(q[i].v, want[i].v) << i;
    }
}

TEST_F(DrawListTest, PicturesOnOnePageInOneColourAreOneCommandAndOneRun) {
    list.UseTexture(&page);
    list.AddQuad(10, 20, 42, 52, 0.0f, 0.0f, 0.5f, 0.5f, DrawList::kWhite);
    list.AddQuad(0, 0, 32, 32, 0.5f, 0.5f, 1.0f, 1.0f, DrawList::kWhite);
    const Executed e = Flushed();
    ASSERT_EQ(e.commands.size(), 1u);
    const DrawCommand& c = e.commands[0];
    EXPECT_EQ(c.texture, &page);
    EXPECT_EQ(c.state, DrawState{});
    EXPECT_EQ(c.first, 0u);
    // Two quads of four corners each, with no shared vertices, so the second one starts at vertex
    // 4.
    EXPECT_EQ(c.count, 8u);
    ASSERT_EQ(c.runCount, 1u);
    EXPECT_EQ(e.runs[c.firstRun].colour, DrawList::kWhite);
    ExpectQuad(&e.vertices[0], 10, 20, 42, 52, 0.0f, 0.0f, 0.5f, 0.5f);
    ExpectQuad(&e.vertices[4], 0, 0, 32, 32, 0.5f, 0.5f, 1.0f, 1.0f);
}

TEST_F(DrawListTest, ATextureOrStateChangeEndsTheCommandAndAnUnchangedOneDoesNot) {
    DrawClip clip;
    clip.x = 5;
    clip.y = 6;
    clip.width = 20;
    clip.height = 10;
    clip.on = true;
    list.UseTexture(&page);
    list.AddQuad(0, 0, 1, 1, 0, 0, 1, 1, kRed);
    list.SetBlendMode(1); // as it was
    // Choosing the texture already in use must not split the command either, which is why the
    // first expected command holds 8 vertices.
    list.UseTexture(&page);
    list.AddQuad(1, 0, 2, 1, 0, 0, 1, 1, kRed);
    list.SetBlendMode(3);
    list.AddQuad(2, 0, 3, 1, 0, 0, 1, 1, kRed);
    // The clip only travels with the command as state. The quads added under it lie above y 6,
    // outside the clip, and are still listed; trimming looks at the window alone.
    list.SetClip(clip);
    list.AddQuad(3, 0, 4, 1, 0, 0, 1, 1, kRed);
    list.UseTexture(&other);
    list.AddQuad(4, 0, 5, 1, 0, 0, 1, 1, kRed);
    list.SetLineWidth(3.0f);
    list.AddQuad(5, 0, 6, 1, 0, 0, 1, 1, kRed);
    // Puts blend mode, clip and line width back to their defaults but keeps the texture, as the
    // last expected command shows with &other.
    list.ResetState();
    list.AddQuad(6, 0, 7, 1, 0, 0, 1, 1, kRed);
    const Executed e = Flushed();
    struct Want {
        const DrawTexture* texture;
        int blend;
        bool clipped;
        float lineWidth;
        std::size_t first, count;
    };
    // The vertices of successive commands follow on without gaps, so each first is the sum of the
    // counts before it.
    const Want wants[] = {{&page, 1, false, 1.0f, 0, 8},  {&page, 3, false, 1.0f, 8, 4},
                          {&page, 3, true, 1.0f, 12, 4},  {&other, 3, true, 1.0f, 16, 4},
                          {&other, 3, true, 3.0f, 20, 4}, {&other, 1, false, 1.0f, 24, 4}};
    ASSERT_EQ(e.commands.size(), std::size(wants));
    for (std::size_t i = 0; i < std::size(wants); ++i) {
        const DrawCommand& c = e.commands[i];
        EXPECT_EQ(c.texture, wants[i].texture) << i;
        EXPECT_EQ(c.state.blendMode, wants[i].blend) << i;
        EXPECT_EQ(c.state.clip.on, wants[i].clipped) << i;
        if (wants[i].clipped) {
            EXPECT_EQ(c.state.clip, clip) << i;
        }
        EXPECT_EQ(c.state.lineWidth, wants[i].lineWidth) << i;
        EXPECT_EQ(c.first, wants[i].first) << i;
        EXPECT_EQ(c.count, wants[i].count) << i;
        // Each command's colours are its own, even when the colour goes on.
        ASSERT_EQ(c.runCount, 1u) << i;
        // A run must start at the command's own first vertex; otherwise an executor drawing this
        // command would need the colour from the one before.
        EXPECT_EQ(e.runs[c.firstRun].first, c.first) << i;
    }
}

TEST_F(DrawListTest, EachColourChangeStartsARun) {
    list.UseTexture(&page);
    // The two reds in a row share a run of 8 vertices, white starts at vertex 8, and red comes
    // back at 12 as a third run, because only neighbours are merged.
    for (const std::uint32_t colour : {kRed, kRed, DrawList::kWhite, kRed})
        list.AddQuad(0, 0, 1, 1, 0, 0, 1, 1, colour);
    const Executed e = Flushed();
    ASSERT_EQ(e.runs.size(), 3u);
    const ColourRun want[] = {{0, kRed}, {8, DrawList::kWhite}, {12, kRed}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e.runs[i].first, want[i].first) << i;
        EXPECT_EQ(e.runs[i].colour, want[i].colour) << i;
    }
}

TEST_F(DrawListTest, QuadsAreTrimmedToTheWindowWithTheirTextureOrDropped) {
    struct Case {
        const char* name;
        float x0, y0, x1, y1; // given; texture 0..1 over it
        bool drawn;
        float tx0 = 0, ty0 = 0, tx1 = 0, ty1 = 0, u0 = 0, v0 = 0, u1 = 0, v1 = 0; // as listed
    };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    // Trimming moves the texture coordinates in proportion. From -5 to 15 is 20 wide and 5 of it
    // is cut, so u starts at 5 / 20 = 0.25; from -15 to 5, 15 of 20 is cut, so v starts at 0.75.
    // An infinite edge has no such proportion, since infinity over infinity is NaN, and is passed
    // on untouched. A quad starting exactly at x 100 covers nothing of the window.
    const Case cases[] = {
        {"inside", 10, 10, 20, 20, true, 10, 10, 20, 20, 0, 0, 1, 1},
        {"across the left and top", -5, -15, 15, 5, true, 0, 0, 15, 5, 0.25f, 0.75f, 1, 1},
        {"across the right and bottom", 90, 70, 110, 90, true, 90, 70, 100, 80, 0, 0, 0.5f, 0.5f},
        {"reversed corners (a mirrored quad) go as given", 15, 5, -5, -15, true, 15, 5, -5, -15, 0, 0, 1, 1},
        {"wholly left", -20, 10, -1, 20, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"wholly below", 10, 80, 20, 90, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"touching the right edge from outside", 100, 10, 120, 20, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"a NaN corner", nan, 10, 20, 20, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"an edge at infinity is kept as it is", -inf, 10, 20, 20, true, -inf, 10, 20, 20, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        DrawList one;
        Recorder r;
        one.Allocate(&r);
        one.SetBounds(100, 80);
        one.UseTexture(&page);
        one.AddQuad(c.x0, c.y0, c.x1, c.y1, 0, 0, 1, 1, kRed);
        one.Flush();
        // A flush with nothing listed does not call the executor at all, so a dropped quad shows
        // as no list rather than an empty one.
        if (!c.drawn) {
            EXPECT_TRUE(r.lists.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(r.lists.size(), 1u) << c.name;
        // ExpectQuad's messages give only the number of the corner; the trace adds the name of the
        // case to them.
        SCOPED_TRACE(c.name);
        ExpectQuad(&r.lists[0].vertices[0], c.tx0, c.ty0, c.tx1, c.ty1, c.u0, c.v0, c.u1, c.v1);
    }
}

TEST_F(DrawListTest, WithoutATextureNothingIsListed) {
    // Without a texture the quad is dropped, not kept for later. That is why the quad added after
    // UseTexture still starts at vertex 0.
    list.AddQuad(0, 0, 10, 10, 0, 0, 1, 1, kRed);
    list.Flush();
    EXPECT_TRUE(recorder.lists.empty());
    list.UseTexture(&page);
    list.AddQuad(0, 0, 10, 10, 0, 0, 1, 1, kRed);
    EXPECT_EQ(Flushed().commands[0].first, 0u);
}

TEST_F(DrawListTest, AFullListGoesToTheExecutorAndTheNextQuadStartsAFreshOne) {
    list.UseTexture(&page);
    const std::size_t quads = DrawList::kMaxVertices / 4;
    // The loop uses <= on purpose: it adds one quad more than a list can hold.
    for (std::size_t i = 0; i <= quads; ++i) list.AddQuad(0, 0, 1, 1, 0, 0, 1, 1, kRed);
    ASSERT_EQ(recorder.lists.size(), 1u);
    EXPECT_EQ(recorder.lists[0].commands[0].count, DrawList::kMaxVertices);
    list.Flush();
    ASSERT_EQ(recorder.lists.size(), 2u);
    const Executed& rest = recorder.lists[1];
    // Texture and colour have not changed, yet the fresh list needs a command and a run of its
    // own, as nothing in it can refer back to the list already handed over.
    ASSERT_EQ(rest.commands.size(), 1u);
    EXPECT_EQ(rest.commands[0].count, 4u);
    ASSERT_EQ(rest.runs.size(), 1u);
    EXPECT_EQ(rest.runs[0].colour, kRed);
}

TEST_F(DrawListTest, AGoingTextureIsDrawnFirstOnlyWhenTheListHoldsIt) {
    list.UseTexture(&page);
    list.AddQuad(0, 0, 1, 1, 0, 0, 1, 1, kRed);
    list.UseTexture(&other);
    list.AddQuad(0, 0, 1, 1, 0, 0, 1, 1, kRed);
    DrawTexture unused{9, 4, 4, false, false};
    // The list does not hold this texture, so there is no reason to draw early.
    list.Forget(&unused);
    EXPECT_TRUE(recorder.lists.empty());
    // Its quad has to be drawn while the texture still exists. The whole list goes, with both
    // commands, so the drawing order is kept.
    list.Forget(&page); // held by an ended command
    ASSERT_EQ(recorder.lists.size(), 1u);
    EXPECT_EQ(recorder.lists[0].commands.size(), 2u);
    EXPECT_TRUE(list.Uses(&other));
    // The flush just before emptied the list but left this texture in use. Forgetting it must end
    // that as well, or later quads would be listed with a texture that is gone.
    list.Forget(&other); // the one in use
    EXPECT_FALSE(list.Uses(&other));
    EXPECT_TRUE(list.Commands().empty());
}

TEST_F(DrawListTest, ShapesUseTheWhiteTexelOfTheirPage) {
    // There is no page to take the white texel from and no texture in use, so solid shapes cannot
    // be drawn and the caller is told so.
    EXPECT_FALSE(list.UseWhite(nullptr, false));
    ASSERT_TRUE(list.UseWhite(&page, true));
    list.AddSolidQuad(2, 3, 12, 8, kRed);
    // A horizontal segment on row 20 from x 10 to 40 with its last pixel, one pixel wide.
    list.AddLine(10, 20, 40, 20, true, 1.0f, false, kRed);
    const Executed e = Flushed();
    ASSERT_EQ(e.commands.size(), 1u);
    EXPECT_EQ(e.commands[0].count, 8u);
    // All four corners share one texture coordinate, so the whole quad samples the white texel and
    // shows only the vertex colour.
    ExpectQuad(&e.vertices[0], 2, 3, 12, 8, page.whiteU, page.whiteV, page.whiteU, page.whiteV);
    // Lines are shifted up and left by 1/64 of a pixel. The segment from 10 to 40 with its last
    // pixel covers 31 pixels, so it runs from 10 - 1/64 to 41 - 1/64, and row 20 spans y 20 to 21
    // less the same shift.
    const float low = 20.0f - 1.0f / 64.0f, high = 21.0f - 1.0f / 64.0f;
    const DrawVertex* line = &e.vertices[4];
    EXPECT_FLOAT_EQ(line[0].x, 10.0f - 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(line[1].x, 41.0f - 1.0f / 64.0f);
    // Taking the smaller and larger y leaves open which long side of the line is listed first.
    EXPECT_FLOAT_EQ(std::min(line[0].y, line[3].y), low);
    EXPECT_FLOAT_EQ(std::max(line[0].y, line[3].y), high);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(line[i].u, page.whiteU);
    // A page without the corner is left for the white page.
    list.UseTexture(&other);
    // The texture in use cannot supply the white texel, so the call has to switch to the page, and
    // Uses confirms that it did.
    EXPECT_TRUE(list.UseWhite(&page, false));
    EXPECT_TRUE(list.Uses(&page));
}

} // namespace

namespace {

// A quad with free corners is either listed whole or dropped whole, judged by the box around its
// corners. The diamond at the window's corner keeps its negative coordinates, where AddQuad would
// have cut them and adjusted the texture.
TEST_F(DrawListTest, FreeQuadsAreCulledByTheirBoundsAndOtherwiseKeptAsGiven) {
    struct Case {
        const char* name;
        DrawVertex corners[4];
        bool drawn;
    };
    const float nan = std::nanf("");
    // The box on the right starts at x 101 and the one above ends at y -1, both just outside the
    // window. A single NaN corner is enough to drop the quad.
    const Case cases[] = {
        {"a diamond inside", {{50, 10, 0, 0}, {60, 20, 1, 0}, {50, 30, 1, 1}, {40, 20, 0, 1}}, true},
        {"a diamond across the corner, untrimmed",
         {{0, -10, 0, 0}, {10, 0, 1, 0}, {0, 10, 1, 1}, {-10, 0, 0, 1}},
         true},
        {"bounds wholly right of the window",
         {{110, 10, 0, 0}, {120, 20, 1, 0}, {110, 30, 1, 1}, {101, 20, 0, 1}},
         false},
        {"bounds wholly above it", {{50, -30, 0, 0}, {60, -20, 1, 0}, {50, -1, 1, 1}, {40, -20, 0, 1}}, false},
        {"a NaN corner", {{50, 10, 0, 0}, {nan, 20, 1, 0}, {50, 30, 1, 1}, {40, 20, 0, 1}}, false},
    };
    for (const Case& c : cases) {
        DrawList one;
        Recorder r;
        one.Allocate(&r);
        one.SetBounds(100, 80);
        one.UseTexture(&page);
        one.AddFreeQuad(c.corners, kRed);
        one.Flush();
        ASSERT_EQ(r.lists.size(), c.drawn ? 1u : 0u) << c.name;
        if (!c.drawn) continue;
        for (int i = 0; i < 4; ++i) {
            // Compared exactly, without a tolerance, because the corners must pass through with no
            // arithmetic done on them.
            EXPECT_EQ(r.lists[0].vertices[i].x, c.corners[i].x) << c.name << " " << i;
            EXPECT_EQ(r.lists[0].vertices[i].y, c.corners[i].y) << c.name << " " << i;
        }
    }
}

} // namespace

namespace {

// The bounds of a flushed list's corners.
struct CornerBounds {
    float left, top, right, bottom;
};
CornerBounds BoundsOf(const std::vector<DrawVertex>& vertices) {
    // Starts from the first corner, not from zero, which would wrongly widen a box lying away from
    // the origin. at() throws if there are no vertices.
    CornerBounds b{vertices.at(0).x, vertices.at(0).y, vertices.at(0).x, vertices.at(0).y};
    for (const DrawVertex& v : vertices) {
        b.left = std::min(b.left, v.x);
        b.right = std::max(b.right, v.x);
        b.top = std::min(b.top, v.y);
        b.bottom = std::max(b.bottom, v.y);
    }
    return b;
}

// A line's quads turn and scale about its first end point, its width with
// them, after the origin moves it. Upright, the segment (10, 10)-(20, 10)
// with its last pixel spans x 10 - e to 21 - e and y 10 - e to 11 - e
// (e = 1/64, the nudge off the pixel centres); each case says where that
// box goes.
TEST_F(DrawListTest, TurnedLinesTurnAndScaleAboutTheirFirstEndPoint) {
    constexpr float e = 1.0f / 64.0f;
    struct Case {
        const char* name;
        float degrees, sx, sy, ox, oy;
        bool smooth;
        std::size_t vertices;
        CornerBounds want;
    };
    // The quarter turn worked through: measured from (10, 10), the upright box is -e to 11 - e by
    // -e to 1 - e. Doubling x gives -2e to 22 - 2e. The turn takes (x, y) to (-y, x), so x now
    // spans -1 + e to e and y spans -2e to 22 - 2e. Adding the end point moved to (15, 10) gives
    // the numbers listed.
    const Case cases[] = {
        {"upright, moved by the origin", 0, 1, 1, 5, 3, false, 4, {15 - e, 13 - e, 26 - e, 14 - e}},
        {"a quarter turn, twice as long", 90, 2, 1, 5, 0, false, 4, {14 + e, 10 - 2 * e, 15 + e, 32 - 2 * e}},
        {"a half turn", 180, 1, 1, 0, 0, false, 4, {-1 + e, 9 + e, 10 + e, 10 + e}},
        {"mirrored", 0, -1, 1, 40, 0, false, 4, {39 + e, 10 - e, 50 + e, 11 - e}},
        // Smoothed, the long sides fade over a pixel centred on them: upright, y 9.5 - e to 11.5 - e.
        {"smoothed and three times the size",
         0,
         3,
         3,
         0,
         0,
         true,
         8,
         {10 - 3 * e, 8.5f - 3 * e, 43 - 3 * e, 14.5f - 3 * e}},
    };
    for (const Case& c : cases) {
        DrawList one;
        Recorder r;
        one.Allocate(&r);
        one.SetBounds(100, 80);
        ASSERT_TRUE(one.UseWhite(&page, true));
        DrawTransform transform;
        transform.SetRotation(c.degrees);
        transform.SetScale(c.sx, c.sy);
        // The origin is added without being scaled: in the quarter turn case it moves the line by
        // 5, not by 10, although the line is drawn twice as long.
        transform.SetOrigin(c.ox, c.oy);
        transform.AddLine(one, kRed, 10, 10, 20, 10, true, 1.0f, c.smooth);
        one.Flush();
        ASSERT_EQ(r.lists.size(), 1u) << c.name;
        ASSERT_EQ(r.lists[0].vertices.size(), c.vertices) << c.name;
        const CornerBounds got = BoundsOf(r.lists[0].vertices);
        // The tolerance allows for rounding in the turn but is far below e, about 0.0156, so a
        // line missing its nudge would still fail.
        EXPECT_NEAR(got.left, c.want.left, 1e-4) << c.name;
        EXPECT_NEAR(got.top, c.want.top, 1e-4) << c.name;
        EXPECT_NEAR(got.right, c.want.right, 1e-4) << c.name;
        EXPECT_NEAR(got.bottom, c.want.bottom, 1e-4) << c.name;
    }
}

} // namespace

namespace {

// A turned quad's corners lie where the turn in double puts them, to within
// a float's rounding, over many angles; at whole quarter turns exactly.
TEST_F(DrawListTest, TurnedCornersLieWhereTheTurnPutsThem) {
    std::vector<float> angles;
    // The uneven step gives about 2,700 angles that do not keep landing on round values. All their
    // quads must fit into one list, since Flushed expects exactly one.
    for (float a = -1000.0f; a < 1000.0f; a += 0.731f) angles.push_back(a);
    // These include angles beyond a full turn: 450 and -630 both equal 90, and 3600 is ten whole
    // turns. The last is 2^24 quarter turns, which a float still holds exactly and which comes
    // back to no turn at all.
    const float quarters[] = {0, 90, -90, 180, -180, 270, 450, -630, 3600, 16777216.0f * 90.0f};
    angles.insert(angles.end(), std::begin(quarters), std::end(quarters));
    list.UseTexture(&page);
    DrawTransform transform;
    for (const float a : angles) {
        transform.SetRotation(a);
        // The quad is 10 by 10 with its first corner on the turning point (50, 40). No corner gets
        // further away than about 14.2, so the quad stays inside the window at every angle and is
        // never dropped, which the indexing by 4 * i below relies on.
        transform.PlaceQuad(list, kRed, 50, 40, 0, 0, 10, 10, 0, 0, 1, 1);
    }
    const Executed e = Flushed();
    ASSERT_EQ(e.vertices.size(), angles.size() * 4);
    for (std::size_t i = 0; i < angles.size(); ++i) {
        // Whole turns are taken off in degrees, where fmod is exact. Converting a huge angle to
        // radians first would carry the rounding of pi into the result.
        const double r = std::fmod(static_cast<double>(angles[i]), 360.0) * std::numbers::pi / 180.0;
        double c = 10.0 * std::cos(r), s = 10.0 * std::sin(r);
        // The quarter turns were appended last, so they are the final entries of the list.
        const bool quarter = i >= angles.size() - std::size(quarters);
        if (quarter) {
            // In double the cosine of 90 degrees comes out as a tiny nonzero number. Rounding
            // gives the true 0, 10 or -10, so the corners can be required to match with no
            // tolerance.
            c = std::round(c);
            s = std::round(s);
        }
        // Near 50 neighbouring floats are about 4e-6 apart, so 2e-5 leaves room for a few
        // roundings and no more.
        const double tolerance = quarter ? 0.0 : 2e-5;
        // The corners (10, 0) and (0, 10) from the point turned about.
        const DrawVertex& across = e.vertices[4 * i + 1];
        const DrawVertex& down = e.vertices[4 * i + 3];
        // Turning (x, y) gives (x cos - y sin, x sin + y cos), so (10, 0) goes to (c, s) and (0,
        // 10) to (-s, c). At 90 degrees that puts the first at (50, 50) and the second at (40,
        // 40), a clockwise turn on a screen whose y grows downwards.
        EXPECT_NEAR(across.x, 50.0 + c, tolerance) << angles[i];
        EXPECT_NEAR(across.y, 40.0 + s, tolerance) << angles[i];
        EXPECT_NEAR(down.x, 50.0 - s, tolerance) << angles[i];
        EXPECT_NEAR(down.y, 40.0 + c, tolerance) << angles[i];
    }
}

} // namespace
