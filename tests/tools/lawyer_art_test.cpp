// lawyer-art, run as a program: the folder it writes and the contact sheet.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The names as they appear in the picture files; their number is also the number of rows expected
// in a contact sheet.
const std::vector<std::string> kDirections{"Right", "Down Right", "Down", "Down Left",
                                           "Left",  "Up Left",    "Up",   "Up Right"};

// A status of -1 stands for a run that did not exit normally, so it matches no exit code a test
// expects.
struct Result {
    int status = -1;
    std::string errors;
};

// Keeps a path with spaces, such as "Lawyer Anims", one argument to the shell. The text must hold
// no single quote itself, since that would end the quoting.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Runs lawyer-art with the arguments; its standard error goes to `scratch`.
Result RunTool(const std::string& arguments, const TempFolder& scratch) {
    // The redirection empties this file on each run, so the result holds the messages of the
    // latest run only. It lies beside the picture folder, not in it, and so never counts as a
    // stray picture.
    const std::string errorFile = scratch / "errors.txt";
    const int raw = std::system((Quoted(LAWYER_ART) + " " + arguments + " 2> " + Quoted(errorFile)).c_str());
    std::ifstream in(errorFile);
    // std::system returns a wait status, not the exit code: it has to be unpacked before it can be
    // compared with 0, 1 or 2.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(std::istreambuf_iterator<char>(in), {})};
}

// A file that cannot be opened gives an empty vector, so two missing files would compare equal;
// compare the names first.
std::vector<unsigned char> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The default value, 0 by 0 with colour type -1, also stands for a picture that could not be read.
// Rows run from the top down, four bytes a pixel: in a picture 10 wide, pixel (2, 1) starts at
// byte (1 * 10 + 2) * 4 = 48 and its alpha is byte 51.
struct Png {
    int width = 0, height = 0, bitDepth = 0, colourType = -1;
    std::vector<unsigned char> rgba; // when 8-bit RGBA

    unsigned char Alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
    // Points at the pixel's four bytes inside rgba, so it is valid only while this object lives
    // unchanged.
    const unsigned char* Pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// libpng reports a failure by a long jump back here; the file is its caller's to close.
Png ReadPngFrom(FILE* file) {
    Png result;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        // A new empty value rather than `result`, whose contents cannot be relied on after the
        // jump because it was changed since setjmp.
        return Png{};
    }
    png_init_io(png, file);
    png_read_info(png, info);
    result.width = static_cast<int>(png_get_image_width(png, info));
    result.height = static_cast<int>(png_get_image_height(png, info));
    result.bitDepth = png_get_bit_depth(png, info);
    result.colourType = png_get_color_type(png, info);
    // Pixels are read for this format only, as the buffer counts on four bytes a pixel. For others
    // the size and format are still reported and rgba stays empty, so a test must check the format
    // before it asks for a pixel.
    if (result.bitDepth == 8 && result.colourType == PNG_COLOR_TYPE_RGBA) {
        // Has to be asked for before png_read_update_info, which settles how the rows will be
        // delivered.
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        result.rgba.resize(static_cast<std::size_t>(result.width) * result.height * 4);
        // One pointer per row into rgba, so rgba must already have its full size: resizing it
        // later could move the bytes away from under them.
        std::vector<png_bytep> rows;
        for (int y = 0; y < result.height; ++y)
            rows.push_back(&result.rgba[static_cast<std::size_t>(y) * result.width * 4]);
        png_read_image(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

Png ReadPng(const fs::path& path) {
    struct Close {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    // Closes the file on both ways out of ReadPngFrom. The deleter is not called for a null
    // pointer, so a file that did not open just gives the empty Png.
    const std::unique_ptr<FILE, Close> file(std::fopen(path.c_str(), "rb"));
    return file ? ReadPngFrom(file.get()) : Png{};
}

// A set, because a folder is listed in no fixed order and two listings must compare equal. Throws
// when the folder does not exist.
std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The middle of the figure: the mean position of its opaque pixels.
std::pair<double, double> Centre(const Png& picture) {
    // Only alpha 255 counts, so soft edges do not weigh in. Opaque pixels at columns 10 and 13
    // alone give x = 11.5; with none at all the result is NaN, which fails every EXPECT_NEAR.
    double x = 0.0, y = 0.0, count = 0.0;
    for (int row = 0; row < picture.height; ++row)
        for (int column = 0; column < picture.width; ++column)
            if (picture.Alpha(column, row) == 255) {
                x += column;
                y += row;
                ++count;
            }
    return {x / count, y / count};
}

// One folder drawn for all the tests of this file (the drawing takes a moment).
class LawyerArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new TempFolder;
        // Only the path is made here; the tool has to create the folder itself. The space in the
        // name also puts the quoting to use.
        folder_ = new fs::path(scratch_->Path() / "Lawyer Anims");
        const Result result = RunTool(Quoted(folder_->string()), *scratch_);
        ASSERT_EQ(result.status, 0) << result.errors;
    }
    static void TearDownTestSuite() {
        delete folder_;
        // Removes the pictures from the disk too, through TempFolder's destructor.
        delete scratch_;
    }

    static fs::path Picture(const std::string& name) { return *folder_ / (name + ".png"); }
    // The number follows the direction without a space, padded to three digits: frame 7 of "Down
    // Left" is "Run Down Left007".
    static std::string FrameName(const std::string& direction, int frame) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", frame);
        return "Run " + direction + number;
    }
    // The number of run frames of the direction (frames 000, 001, ... that exist).
    static int FrameCount(const std::string& direction) {
        // Stops at the first gap: with frames 000, 001 and 003 on disk the count is 2.
        int count = 0;
        while (fs::exists(Picture(FrameName(direction, count)))) ++count;
        return count;
    }

    // Static because the suite's set-up and tear-down are; the tests share the folder, so they
    // must only read it.
    static TempFolder* scratch_;
    static fs::path* folder_;
};

TempFolder* LawyerArt::scratch_ = nullptr;
fs::path* LawyerArt::folder_ = nullptr;

TEST_F(LawyerArt, WritesExactlyTheStillPicturesAndTheRunSeries) {
    std::set<std::string> expected;
    for (const std::string& direction : kDirections) {
        expected.insert("Face " + direction + ".png");
        // The length of a series is taken from the disk, so the test fixes only a minimum of 8 and
        // that each direction has as many frames as "Right".
        const int frames = FrameCount(direction);
        EXPECT_GE(frames, 8) << direction;
        EXPECT_EQ(frames, FrameCount("Right")) << direction;
        for (int frame = 0; frame < frames; ++frame) expected.insert(FrameName(direction, frame) + ".png");
    }
    // Nothing else: no gap in a series (a frame past it would be left over), no stray file.
    EXPECT_EQ(FileNames(*folder_), expected);
}

TEST_F(LawyerArt, PicturesAreRgbaOfOneSizeWithTheFigureOnATransparentGround) {
    // Any picture would do as the measure of size. Were this one unreadable, its width of 0 would
    // fail the checks at the end.
    const Png first = ReadPng(Picture("Face Right"));
    for (const auto& entry : fs::directory_iterator(*folder_)) {
        SCOPED_TRACE(entry.path().filename().string());
        const Png picture = ReadPng(entry.path());
        // These two must stop the test on failure: Alpha below reads rgba, which is filled for
        // 8-bit RGBA only.
        ASSERT_EQ(picture.bitDepth, 8);
        ASSERT_EQ(picture.colourType, PNG_COLOR_TYPE_RGBA);
        EXPECT_EQ(picture.width, first.width);
        EXPECT_EQ(picture.height, first.height);
        // The four corners.
        for (int x : {0, picture.width - 1})
            for (int y : {0, picture.height - 1}) EXPECT_EQ(picture.Alpha(x, y), 0) << x << "," << y;
        // The body, in the middle of the picture, is fully opaque.
        EXPECT_EQ(picture.Alpha(picture.width / 2, picture.height / 2), 255);
        int opaque = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) opaque += picture.Alpha(x, y) == 255;
        // More than an eighth of the picture: at 48 by 72, that is over 432 of 3456 pixels.
        EXPECT_GT(opaque, picture.width * picture.height / 8);
    }
    EXPECT_GE(first.width, 48);
    EXPECT_GE(first.height, 72);
}

// The pictures are drawn centred on the Lawyer's position: starting or
// stopping a run must not make the figure jump.
TEST_F(LawyerArt, FigureStaysInPlaceBetweenStandingAndRunning) {
    for (const std::string& direction : kDirections) {
        SCOPED_TRACE(direction);
        const auto [stillX, stillY] = Centre(ReadPng(Picture("Face " + direction)));
        for (int frame = 0; frame < FrameCount(direction); ++frame) {
            const auto [x, y] = Centre(ReadPng(Picture(FrameName(direction, frame))));
            // Measured against the standing picture, not the frame before, so a slow drift through
            // the series is caught as well. A stride shifts the middle a little, hence the
            // tolerance.
            EXPECT_NEAR(x, stillX, 6.0) << frame;
            EXPECT_NEAR(y, stillY, 8.0) << frame;
        }
    }
}

TEST_F(LawyerArt, LeftwardPicturesMirrorTheRightwardOnes) {
    // "Up" and "Down" have no partner.
    const std::vector<std::pair<std::string, std::string>> pairs{
        {"Left", "Right"}, {"Up Left", "Up Right"}, {"Down Left", "Down Right"}};
    for (const auto& [left, right] : pairs) {
        std::vector<std::pair<std::string, std::string>> names{{"Face " + left, "Face " + right}};
        for (int frame = 0; frame < FrameCount(left); ++frame)
            names.push_back({FrameName(left, frame), FrameName(right, frame)});
        for (const auto& [leftName, rightName] : names) {
            SCOPED_TRACE(leftName);
            const Png a = ReadPng(Picture(leftName));
            const Png b = ReadPng(Picture(rightName));
            // One pair of loop bounds serves both pictures, so their sizes must agree before
            // pixels are compared.
            ASSERT_EQ(a.width, b.width);
            ASSERT_EQ(a.height, b.height);
            // Counted rather than expected pixel by pixel, so a bad picture gives one failure
            // instead of thousands. Column x is held against column width - 1 - x: at a width of
            // 48, column 0 against column 47, all four bytes.
            int differing = 0;
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x)
                    differing += !std::equal(a.Pixel(x, y), a.Pixel(x, y) + 4, b.Pixel(a.width - 1 - x, y));
            EXPECT_EQ(differing, 0);
        }
    }
    // The directions themselves differ: facing up is not facing down.
    EXPECT_NE(Bytes(Picture("Face Up")), Bytes(Picture("Face Down")));
}

TEST_F(LawyerArt, WritesTheSameBytesOnEveryRun) {
    TempFolder again;
    ASSERT_EQ(RunTool(Quoted(again / "Lawyer Anims"), again).status, 0);
    const fs::path second = again.Path() / "Lawyer Anims";
    // Must come before the bytes: a name present on one side only would otherwise be compared with
    // an empty file.
    ASSERT_EQ(FileNames(second), FileNames(*folder_));
    for (const std::string& name : FileNames(*folder_)) EXPECT_EQ(Bytes(second / name), Bytes(*folder_ / name)) << name;
}

TEST_F(LawyerArt, ContactSheetHoldsEveryPicture) {
    TempFolder scratch;
    const int pictures = static_cast<int>(FileNames(*folder_).size());
    const Png frame = ReadPng(Picture("Face Right"));
    // The first case reads the pictures from a folder; the second names no folder and asks for
    // twice the size.
    const struct {
        std::string arguments;
        int scale;
    } cases[] = {
        {"--contact-sheet " + Quoted(scratch / "from folder.png") + " " + Quoted(folder_->string()), 1},
        {"--contact-sheet " + Quoted(scratch / "drawn.png") + " --scale 2", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Result result = RunTool(c.arguments, scratch);
        ASSERT_EQ(result.status, 0) << result.errors;
    }
    const Png fromFolder = ReadPng(scratch / "from folder.png");
    const Png drawn = ReadPng(scratch / "drawn.png");
    // A row per direction, a column per picture of the row.
    const int columns = pictures / static_cast<int>(kDirections.size());
    // At least, not exactly, which leaves room for space around the pictures.
    EXPECT_GE(fromFolder.width, columns * frame.width);
    EXPECT_GE(fromFolder.height, static_cast<int>(kDirections.size()) * frame.height);
    // Exactly double, so the scale has to apply to the whole sheet, including whatever lies
    // between the pictures.
    EXPECT_EQ(drawn.width, 2 * fromFolder.width);
    EXPECT_EQ(drawn.height, 2 * fromFolder.height);
}

TEST_F(LawyerArt, FailsWithAMessage) {
    TempFolder scratch;
    // A file where a folder is needed: the case that writes to "plain file/inside" cannot create
    // its folder.
    scratch.Write("plain file", std::string("not a folder"));
    fs::create_directory(scratch.Path() / "broken");
    // Has a picture's name but not its contents, so the failure comes on reading and must name the
    // file.
    scratch.Write("broken/Face Up.png", std::string("not a picture"));
    // Status 2 goes with a wrong command line and the usage text, status 1 with a proper command
    // whose work fails.
    const struct {
        std::string arguments;
        int status;
        std::string message;
    } cases[] = {
        {"", 2, "usage: lawyer-art"},
        {"--scale 2 " + Quoted(scratch / "out"), 2, "usage: lawyer-art"},
        {"--contact-sheet", 2, "usage: lawyer-art"},
        {"--scale 0 --contact-sheet " + Quoted(scratch / "s.png"), 2, "usage: lawyer-art"},
        {Quoted(scratch / "plain file/inside"), 1, "lawyer-art: "},
        {"--contact-sheet " + Quoted(scratch / "s.png") + " " + Quoted(scratch / "missing"), 1, "missing"},
        {"--contact-sheet " + Quoted(scratch / "s.png") + " " + Quoted(scratch / "broken"), 1, "Face Up.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Result result = RunTool(c.arguments, scratch);
        EXPECT_EQ(result.status, c.status);
        EXPECT_THAT(result.errors, ::testing::HasSubstr(c.message));
    }
    // The cases that name a sheet share this path, so one look at the end shows that none of them
    // left a file behind.
    EXPECT_FALSE(fs::exists(scratch.Path() / "s.png"));
}

} // namespace
