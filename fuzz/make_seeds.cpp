// Writes the fuzzers' seed corpora: a few valid files of every picture format
// and variant the decoders read, a few records, a few scripts and texts.
//   make_seeds FOLDER  ->  FOLDER/pictures, FOLDER/records, FOLDER/script, FOLDER/text

#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "draw/color.h"
#include "draw/draw_style.h"
#include "platform/core/stream.h"
#include "platform/image/decode.h"
#include "support/picture_files.h"

using namespace lawyer2d;

namespace {

namespace fs = std::filesystem;

// Builds small inputs in memory and writes them to disk as starting points for the fuzz targets.
// main walks a table that pairs a folder name with the function that fills it, and creates each
// folder before calling its function. Pictures, records, scripts and texts all end in the
// byte-vector WriteFile, pictures only after a trial decode, while sounds are written by
// libsndfile straight to their path. A failed write or decode throws, and main catches nothing, so
// the run ends there and the files already written stay. Sample values are computed from
// positions, not drawn at random.
void WriteFile(const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Every picture seed must decode: a seed that does not starts the fuzzer
// from nothing.
void WritePicture(const fs::path& path, const std::vector<unsigned char>& bytes) {
    if (DecodePicture(bytes.data(), bytes.size()).Empty()) throw std::runtime_error("no picture: " + path.string());
    WriteFile(path, bytes);
}

// String literals pick this overload. They convert to std::string up to their first NUL, so a seed
// holding a zero byte has to be passed as a byte vector.
void WriteFile(const fs::path& path, const std::string& text) {
    WriteFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// A small picture with a gradient and a few transparent pixels, so that
// every encoder has runs and changes to write.
TPixmap Gradient(int width, int height) {
    TPixmap pixels = SolidPixmap(width, height, 0, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.Pixel(x, y);
            // Integer division by the full width stays below 255: at width 8 the last column gets
            // 7 * 255 / 8 = 223.
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            // Blue is a single step at half the width, so each row has two flat runs beside the
            // changing red.
            p[2] = static_cast<std::uint8_t>(x < width / 2 ? 40 : 200);
            p[3] = static_cast<std::uint8_t>((x + y) % 5 == 0 ? 0 : 255);
        }
    return pixels;
}

// The modulo keeps each value in 0..maxValue, which must suit the bit depth or palette size of the
// caller. With maxValue 3 the sequence starts 0, 3, 2, 2, 1. The count is width * height *
// channels, worked out by the caller.
std::vector<std::uint16_t> Samples(std::size_t count, int maxValue) {
    std::vector<std::uint16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::uint16_t>((i * 7 + i / 3) % (maxValue + 1));
    return samples;
}

std::vector<std::uint8_t> JpegSamples(int width, int height, int components) {
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(width) * height * components);
    // The cast keeps the low eight bits: i = 20 gives 260 ^ 1 = 261, stored as 5.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>((i * 13) ^ (i >> 4));
    return samples;
}

void Pictures(const fs::path& folder) {
    const TPixmap small = Gradient(8, 6);
    WritePicture(folder / "rgba.png", EncodeRgbaPng(small));

    PngOptions palette{.width = 5, .height = 4, .colorType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 4};
    // Four bits could index 16 colours, but the palette has four, so the samples stop at 3. Five
    // pixels of 4 bits also leave half a byte of padding in each row.
    palette.samples = Samples(20, 3);
    palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // PNG treats palette entries beyond the transparency list as opaque, so only the first two
    // colours are affected.
    palette.paletteAlpha = {0, 128};
    WritePicture(folder / "palette-trns.png", EncodePng(palette));

    // Interlaced PNG spreads the pixels over seven passes, and 9 by 7 is large enough that none of
    // them is empty.
    PngOptions deep{.width = 9, .height = 7, .colorType = PNG_COLOR_TYPE_RGB, .bitDepth = 16, .interlaced = true};
    deep.samples = Samples(9 * 7 * 3, 65535);
    WritePicture(folder / "rgb16-interlaced.png", EncodePng(deep));

    PngOptions grey{.width = 6, .height = 3, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 2};
    // Six pixels of 2 bits fill one and a half bytes, so these rows end in padding too.
    grey.samples = Samples(18, 3);
    WritePicture(folder / "grey2.png", EncodePng(grey));

    PngOptions greyAlpha{.width = 3, .height = 3, .colorType = PNG_COLOR_TYPE_GRAY_ALPHA, .bitDepth = 8};
    greyAlpha.samples = Samples(18, 255);
    WritePicture(folder / "grey-alpha.png", EncodePng(greyAlpha));

    WritePicture(folder / "baseline.jpg", EncodeJpeg({.width = 16, .height = 12, .samples = JpegSamples(16, 12, 3)}));
    WritePicture(folder / "progressive.jpg",
                 EncodeJpeg({.width = 16, .height = 12, .progressive = true, .samples = JpegSamples(16, 12, 3)}));
    WritePicture(folder / "grey.jpg",
                 EncodeJpeg({.width = 8, .height = 8, .components = 1, .samples = JpegSamples(8, 8, 1)}));
    WritePicture(folder / "cmyk.jpg",
                 EncodeJpeg({.width = 8, .height = 8, .components = 4, .samples = JpegSamples(8, 8, 4)}));

    WritePicture(folder / "rgb24.bmp", EncodeBmp(small, 24));
    WritePicture(folder / "rgba32-topdown.bmp", EncodeBmp(small, 32, true));
    WritePicture(folder / "rgb24.tga", EncodeTga(small, 24));
    // One flat colour gives the run-length encoder rows of 20 equal pixels, which the gradient
    // would not.
    WritePicture(folder / "rgba32-rle-topdown.tga", EncodeTga(SolidPixmap(20, 3, 9, 8, 7), 32, true, true));
}

void Records(const fs::path& folder) {
    MemoryStream color;
    Color::Create(255, 128, 0)->Save(color);
    WriteFile(folder / "color", color.Bytes());

    MemoryStream style;
    DrawStyle::Create(10, 20, 30, 3, 0.5f, 1)->Save(style);
    WriteFile(folder / "style", style.Bytes());

    // A style record is 24 bytes long, as the records fuzzer reads it. Stopping after 15 makes
    // that fuzzer take the last nine as zeros.
    std::vector<unsigned char> cut(style.Bytes().begin(), style.Bytes().begin() + 15);
    WriteFile(folder / "style-cut", cut);
}

void Scripts(const fs::path& folder) {
    // Leaves a global f, which the script fuzzer calls again after the chunk has run. The chunk's
    // own call joins nine pieces of three characters, one of four and nine commas, so it returns
    // 40.
    WriteFile(folder / "functions.lua", "function f(n, s, b)\n"
                                        "  local t = {}\n"
                                        "  for i = 1, 10 do t[#t + 1] = string.format('%d:%s', i, s) end\n"
                                        "  return table.concat(t, ','), n * 2, not b\n"
                                        "end\n"
                                        "local x = f(3, 'a', true)\n"
                                        "return #x\n");
    // Covers error values that are not strings: a table, nil, and an object with __tostring. The
    // last one is raised outside pcall, so the chunk itself ends in an error.
    WriteFile(folder / "errors.lua", "local ok, e = pcall(error, {code = 1})\n"
                                     "assert(not ok and type(e) == 'table')\n"
                                     "print(pcall(error))\n"
                                     "print(select('#', echo(1, 'two', 3.5, 4)))\n"
                                     "error(setmetatable({}, {__tostring = function() return 'boxed' end}))\n");
    // Uses the globals pile and pixels that the script fuzzer prepares, and plain file names,
    // since its sandbox refuses slashes. Many arguments are NaN or beyond 32-bit range, such as
    // 2^31. f is assigned last, so an error outside pcall would end the chunk before it exists. It
    // drops the pile and collects garbage, then reads a picture fetched from that pile earlier.
    WriteFile(folder / "toolkit.lua",
              "local still = pile:GetByName('Still')\n"
              "DrawPicture(still, 1.5, -2, 0) CentreHandle(still) still.handleX = 0/0\n"
              "local run = Animation.Create('Run', pile, 1, 1 / 30) run:Play() run:Update()\n"
              "run.frame = 7 pcall(run.Draw, run, 1e300, -1e300) run.frames = {5, -1}\n"
              "local ok, e = pcall(pile.GetByIndex, pile, 2^31) pcall(Animation.Create, 'x', nil)\n"
              "local c = Color.Create(1, 2, 3) c:Save('c.col') local d = Color.Load('c.col')\n"
              "local s = DrawStyle.Create(1, 2, 3, 4, 0.5, 1) s.color = nil s:Set() s:Save('s.style')\n"
              "DrawColorBars(0, 0, 2^31, -5, 1e9, 0, 0/0) PickRed(2147483600, 2147483600, 100, 100, 3)\n"
              "local p = ResizePixels(pixels, 100000, 100000) pcall(LoadPicture, pixels, -1)\n"
              "pile:AddResized('big', 'c.col', 2^31, 1) LoadFolder('.', pile)\n"
              "local font = LoadFont('', 12) if font then DrawText(font, 'a\\tb\\n\\255', 0, 0) end\n"
              "SetDrawAlpha(0/0) KeyIsDown(1e10) ConfirmDialog(string.rep('x', 100), 1)\n"
              "f = function(n) pile = nil collectgarbage() return still.width + n end\n");
    // echo returns its first argument as text, its second as a number and its third as a boolean
    // made from an integer, for which 2^40 is too large for 32 bits. The text '7' comes back
    // equal, so raise runs and a C++ exception starts inside a host function.
    WriteFile(folder / "host.lua", "local a, b, c = echo('7', 8.25, 2^40)\n"
                                   "if a == '7' then raise() end\n");
    // The wrapped coroutine yields 2 for co(1) and returns 40 for co(20). f then goes through both
    // metamethods, giving 'name!' and 0 before its own arguments.
    WriteFile(folder / "coroutines.lua",
              "local co = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b * 2 end)\n"
              "print(co(1), co(20))\n"
              "local mt = {__index = function(t, k) return k .. '!' end, __add = function(a, b) return 0 end}\n"
              "local o = setmetatable({}, mt)\n"
              "f = function(...) return o.name, o + o, ... end\n");
    // gmatch keeps walking the original string while s is replaced. Each of the ten passes turns
    // the first 'abc' still in lower case into capitals. The // and << operators need Lua 5.3 or
    // later; an older one rejects the whole file when loading it.
    WriteFile(folder / "strings.lua",
              "local s = ('abc'):rep(10, '-')\n"
              "for w in s:gmatch('%a+') do s = s:gsub(w, string.upper, 1) end\n"
              "print(string.byte(s, 1, -1), utf8 and utf8.char(72), math.tointeger(3.0), 7 // 2, 1 << 62)\n"
              "goto done\n"
              "::done::\n");
    // Takes the script fuzzer's branch for a failed load, where the engine must have left an error
    // text.
    WriteFile(folder / "syntax-error.lua", "function f( return end\n");
}

// Text in several scripts, lines and tabs, and a few malformed sequences.
void Texts(const fs::path& folder) {
    WriteFile(folder / "hello.txt", "Hello, Lawyer\nAVATAR To\tWAVE\r\n");
    // Holds two-, three- and four-byte UTF-8 sequences beside plain ASCII.
    WriteFile(folder / "scripts.txt",
              "\xC3\xA9t\xC3\xA9 \xCE\xB1\xCE\xB2\xCE\xB3 \xD0\xB4\xD0\xB0 \xE2\x82\xAC \xF0\x9F\x98\x80");
    // In order: a stray continuation byte, an overlong form, a three-byte sequence cut short by
    // 'A', a surrogate, a code point above U+10FFFF, two bytes that UTF-8 never uses, and a
    // four-byte sequence cut off by the end. The literal is split before 'A' because A is a hex
    // digit and would otherwise join the \x82 escape.
    WriteFile(folder / "malformed.txt", "\x80\xC0\xAF\xE2\x82"
                                        "A\xED\xA0\x80\xF4\x90\x80\x80\xF5\xFF\xF0\x9F\x98");
}

// Short sounds in every container libsndfile writes that the loaders read,
// written by libsndfile itself.
void Sounds(const fs::path& folder) {
    const struct {
        const char* name;
        int format;
        int channels;
        int rate;
    } kinds[] = {
        {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000},
        {"stereo-float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100},
        {"stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 22050},
        {"mono.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 1, 32000},
        {"mono.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 48000},
    };
    // Room for 400 frames of two channels. Mono files use only the first 400 values.
    std::vector<short> samples(2 * 400);
    // Multiplying by a large odd number scatters the values over the whole short range. With a
    // 64-bit size_t, i = 1 gives 20251 and i = 2 gives 40503, which wraps to -25033.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<short>((i * 2654435761u) >> 17);
    for (const auto& kind : kinds) {
        SF_INFO info{};
        info.format = kind.format;
        info.channels = kind.channels;
        info.samplerate = kind.rate;
        const std::string path = (folder / kind.name).string();
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        // A libsndfile built without a codec, such as FLAC or Vorbis, cannot open that kind for
        // writing. It is skipped and the other sounds are still made.
        if (!file) continue;
        // The count is in frames, not single values: 400 frames read 400 shorts for mono and 800
        // for stereo.
        sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size() / 2));
        sf_close(file);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    const struct {
        const char* name;
        void (*write)(const fs::path&);
    } kinds[] = {
        {"pictures", Pictures}, {"records", Records}, {"script", Scripts}, {"text", Texts}, {"sounds", Sounds}};
    for (const auto& kind : kinds) {
        // Opening a file for writing creates no folders, so this has to come first. A folder that
        // already exists is accepted, and files of the same name in it are overwritten.
        fs::create_directories(root / kind.name);
        kind.write(root / kind.name);
    }
    return 0;
}
