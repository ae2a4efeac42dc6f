// PNG through libpng's row API, straight into the pixmap's rows.
//
// libpng reports errors by longjmp. The two functions that hold a setjmp
// frame (ReadHeader, ReadRows) own nothing with a destructor: they work on
// plain C data and on a raw pointer to rows allocated by their caller, so no
// jump ever skips a C++ destructor. Every libpng error, including a bad CRC
// in any chunk, a missing IEND and a short file, makes the picture empty.

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "decoders.h"

namespace lawyer2d {

namespace decode_detail {

namespace {

// No chunk libpng keeps (PLTE, tRNS) comes near this; larger claims are
// refused before libpng allocates for them.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

constexpr const char* kEndsEarly = "file ends early";

struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource source{};
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int passes = 1;
    bool hasAlpha = false;
    bool tooLarge = false;
    char error[200] = {}; // libpng's message for the error that stopped it
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, kEndsEarly);
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

void OnError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    if (state && message) std::snprintf(state->error, sizeof state->error, "%s", message);
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Reads the chunks up to the first IDAT and sets the transforms that turn
// every colour type and depth into 8-bit RGBA.
bool ReadHeader(PngState& state, const DecodeLimits& limits) {
    png_structp png = state.png;
    png_infop info = state.info;
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_user_limits(png, static_cast<png_uint_32>(limits.maxSide), static_cast<png_uint_32>(limits.maxSide));
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    // Each IDAT's CRC already covers the compressed pixels; zlib's Adler-32
    // of the inflated bytes would add no check, at about 7% of a decode.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    // Only IHDR, PLTE, tRNS, IDAT and IEND matter here; the rest (text,
    // colour profiles, ...) is skipped unparsed, its CRC still checked.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_read_fn(png, &state.source, ReadFromMemory);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!WithinLimits(width, height, limits)) {
        state.tooLarge = true;
        return false;
    }

    const int colorType = png_get_color_type(png, info);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_strip_16(png);
    png_set_expand(png); // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    state.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_channels(png, info) != 4 || png_get_bit_depth(png, info) != 8 ||
        png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        return false;

    state.width = width;
    state.height = height;
    state.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || hasTrns;
    return true;
}

// Decodes every pass into rgba (width * height * 4 bytes), then reads on to
// IEND so that a damaged or cut end of file is noticed too.
bool ReadRows(PngState& state, std::uint8_t* rgba) {
    png_structp png = state.png;
    if (setjmp(png_jmpbuf(png))) return false;
    const std::size_t stride = static_cast<std::size_t>(state.width) * 4;
    for (int pass = 0; pass < state.passes; ++pass)
        for (png_uint_32 y = 0; y < state.height; ++y) png_read_row(png, rgba + y * stride, nullptr);
    png_read_end(png, nullptr);
    return true;
}

class PngReader {
public:
    PngReader() {
        state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
        if (state.png) state.info = png_create_info_struct(state.png);
    }
    ~PngReader() {
        if (state.png) png_destroy_read_struct(&state.png, state.info ? &state.info : nullptr, nullptr);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    PngState state;
};

bool Contains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }

// libpng's reason for a failed decode, in plain words.
std::string FailureReason(const PngState& state, const std::uint8_t* data, std::size_t size,
                          const DecodeLimits& limits) {
    const char* error = state.error;
    // IHDR comes first, right after the signature: width and height at bytes
    // 16 and 20. A size beyond the limits is what libpng stopped on, whatever
    // its words for it.
    if (state.tooLarge || (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0)) {
        const std::string refusal = SizeRefusal(ReadBe32(data + 16), ReadBe32(data + 20), limits);
        if (!refusal.empty()) return refusal;
    }
    if (Contains(error, kEndsEarly)) return "PNG data ends early";
    if (Contains(error, "CRC")) return "the PNG data is damaged (a checksum does not match)";
    if (Contains(error, "chunk data is too large")) return "a PNG chunk is larger than this toolkit reads";
    if (Contains(error, "Not enough image data") || Contains(error, "Too much image data") ||
        Contains(error, "invalid") || Contains(error, "incorrect") || Contains(error, "unknown compression"))
        return std::string("the PNG's compressed pixels are damaged (") + error + ")";
    if (error[0] == '\0') return "the PNG data is damaged";
    return std::string("the PNG data is damaged (") + error + ")";
}

} // namespace

TPixmap DecodePng(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits, std::string& why) {
    PngReader reader;
    if (!reader.state.png || !reader.state.info) {
        why = "the PNG decoder could not start";
        return {};
    }
    reader.state.source = PngSource{data, size, 0};
    if (!ReadHeader(reader.state, limits)) {
        why = FailureReason(reader.state, data, size, limits);
        return {};
    }
    TPixmap pixels = AllocatePixmap(static_cast<int>(reader.state.width), static_cast<int>(reader.state.height),
                                    reader.state.hasAlpha);
    if (!ReadRows(reader.state, pixels.rgba.data())) {
        why = FailureReason(reader.state, data, size, limits);
        return {};
    }
    return pixels;
}

} // namespace decode_detail

} // namespace lawyer2d
