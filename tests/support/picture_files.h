#pragma once

// Picture files made in the test, so that no binary fixture is committed.

#include <cstdio> // before jpeglib.h, which needs FILE

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/picture.h"

using namespace lawyer2d;

// A pixmap of one colour.
inline TPixmap SolidPixmap(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                           std::uint8_t a = 255) {
    TPixmap pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.hasAlpha = true;
    pixels.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        pixels.rgba[i] = r;
        pixels.rgba[i + 1] = g;
        pixels.rgba[i + 2] = b;
        pixels.rgba[i + 3] = a;
    }
    return pixels;
}

// ---------------------------------------------------------------------------
// Encoders for decoding fixtures: every format and variant the decoders read,
// written in the test so that no binary file is committed.

// The first `length` bytes of a file: a file cut short.
inline std::vector<unsigned char> Prefix(const std::vector<unsigned char>& bytes, std::size_t length) {
    return std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// Appends four bytes, most significant first.
inline void PutBe32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// Appends one PNG chunk (length, type, data, CRC) to a file being built.
inline void AppendPngChunk(std::vector<unsigned char>& file, const char type[4],
                           const std::vector<unsigned char>& data) {
    PutBe32(file, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    PutBe32(file, static_cast<std::uint32_t>(crc32(0, file.data() + typeAt, static_cast<uInt>(data.size() + 4))));
}

// A PNG signature and an IHDR chunk for an 8-bit RGBA picture of any size.
inline std::vector<unsigned char> PngHead(std::uint32_t width, std::uint32_t height) {
    std::vector<unsigned char> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> ihdr;
    PutBe32(ihdr, width);
    PutBe32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    AppendPngChunk(file, "IHDR", ihdr);
    return file;
}

// Any PNG colour type, bit depth and interlace. samples holds, pixel by pixel
// and row by row, the colour type's channels (a palette index; grey; grey and
// alpha; red, green, blue; or red, green, blue, alpha), each below 2^bitDepth.
struct PngOptions {
    int width = 1;
    int height = 1;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::uint16_t> samples{};
    std::vector<png_color> palette{};
    std::vector<png_byte> paletteAlpha{}; // tRNS of a palette file
    std::optional<png_color_16> transparent{}; // tRNS of a grey or RGB file
};

inline int PngChannels(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGBA: return 4;
    default: return 1; // grey, palette
    }
}

inline std::vector<unsigned char> EncodePng(const PngOptions& options) {
    const int channels = PngChannels(options.colorType);
    const std::size_t rowSamples = static_cast<std::size_t>(options.width) * channels;
    if (options.samples.size() != rowSamples * options.height) throw std::invalid_argument("sample count");
    const std::size_t rowBytes = (rowSamples * options.bitDepth + 7) / 8;
    std::vector<png_byte> packed(rowBytes * options.height, 0);
    for (int y = 0; y < options.height; ++y) {
        png_byte* row = packed.data() + rowBytes * y;
        for (std::size_t i = 0; i < rowSamples; ++i) {
            const std::uint16_t value = options.samples[rowSamples * y + i];
            if (options.bitDepth == 16) {
                row[2 * i] = static_cast<png_byte>(value >> 8);
                row[2 * i + 1] = static_cast<png_byte>(value);
            } else if (options.bitDepth == 8) {
                row[i] = static_cast<png_byte>(value);
            } else {
                const std::size_t bit = i * options.bitDepth;
                row[bit / 8] |= static_cast<png_byte>(value << (8 - options.bitDepth - bit % 8));
            }
        }
    }
    std::vector<png_bytep> rows(options.height);
    for (int y = 0; y < options.height; ++y) rows[y] = packed.data() + rowBytes * y;

    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* sink = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
            sink->insert(sink->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(options.width), static_cast<png_uint_32>(options.height),
                 options.bitDepth, options.colorType, options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!options.palette.empty())
        png_set_PLTE(png, info, options.palette.data(), static_cast<int>(options.palette.size()));
    if (!options.paletteAlpha.empty())
        png_set_tRNS(png, info, options.paletteAlpha.data(), static_cast<int>(options.paletteAlpha.size()), nullptr);
    if (options.transparent) {
        png_color_16 colour = *options.transparent;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An 8-bit RGBA PNG of the pixmap.
inline std::vector<unsigned char> EncodeRgbaPng(const TPixmap& pixels) {
    PngOptions options;
    options.width = pixels.width;
    options.height = pixels.height;
    options.samples.assign(pixels.rgba.begin(), pixels.rgba.end());
    return EncodePng(options);
}

// A JPEG of 1 (grey), 3 (RGB) or 4 (CMYK, with the Adobe marker libjpeg
// writes for it) components; samples holds the components pixel by pixel.
struct JpegOptions {
    int width = 1;
    int height = 1;
    int components = 3;
    bool progressive = false;
    int quality = 95;
    std::vector<std::uint8_t> samples{};
    bool arithmetic = false; // arithmetic coding instead of Huffman
    bool fullChroma = false; // 4:4:4: colour at every pixel, not every second one
};

namespace picture_files_detail {

struct JpegEncodeErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Holds the setjmp frame, so it owns plain C data only; the caller frees
// *buffer with free().
inline bool EncodeJpegRaw(const JpegOptions& options, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct cinfo;
    JpegEncodeErrors errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = [](j_common_ptr c) {
        std::longjmp(reinterpret_cast<JpegEncodeErrors*>(c->err)->jump, 1);
    };
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = static_cast<JDIMENSION>(options.width);
    cinfo.image_height = static_cast<JDIMENSION>(options.height);
    cinfo.input_components = options.components;
    cinfo.in_color_space = options.components == 1 ? JCS_GRAYSCALE : options.components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    if (options.components == 4) jpeg_set_colorspace(&cinfo, JCS_CMYK);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive) jpeg_simple_progression(&cinfo);
    cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
    if (options.fullChroma) cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(options.width) * options.components;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(options.samples.data() + stride * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

inline void PutLe(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

} // namespace picture_files_detail

inline std::vector<unsigned char> EncodeJpeg(const JpegOptions& options) {
    if (options.samples.size() != static_cast<std::size_t>(options.width) * options.height * options.components)
        throw std::invalid_argument("sample count");
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = picture_files_detail::EncodeJpegRaw(options, &buffer, &size);
    std::vector<unsigned char> out;
    if (ok) out.assign(buffer, buffer + size);
    std::free(buffer);
    if (!ok) throw std::runtime_error("JPEG encoding failed");
    return out;
}

// An uncompressed BMP of the pixmap: 24 bits (the alpha is dropped) or 32
// bits with an alpha mask, rows bottom-up or (a negative height) top-down.
inline std::vector<unsigned char> EncodeBmp(const TPixmap& pixels, int bitsPerPixel = 24, bool topDown = false) {
    using picture_files_detail::PutLe;
    const std::uint32_t infoSize = bitsPerPixel == 32 ? 108 : 40;
    const std::uint32_t stride = (static_cast<std::uint32_t>(pixels.width) * bitsPerPixel + 31) / 32 * 4;
    const std::uint32_t pixelOffset = 14 + infoSize;
    std::vector<unsigned char> out{'B', 'M'};
    PutLe(out, pixelOffset + stride * pixels.height, 4);
    PutLe(out, 0, 4);
    PutLe(out, pixelOffset, 4);
    PutLe(out, infoSize, 4);
    PutLe(out, static_cast<std::uint32_t>(pixels.width), 4);
    PutLe(out, static_cast<std::uint32_t>(topDown ? -pixels.height : pixels.height), 4);
    PutLe(out, 1, 2); // planes
    PutLe(out, static_cast<std::uint32_t>(bitsPerPixel), 2);
    PutLe(out, bitsPerPixel == 32 ? 3 : 0, 4); // BI_BITFIELDS or BI_RGB
    PutLe(out, stride * pixels.height, 4);
    PutLe(out, 2835, 4); // 72 dpi
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    if (bitsPerPixel == 32) {
        PutLe(out, 0x00FF0000, 4);
        PutLe(out, 0x0000FF00, 4);
        PutLe(out, 0x000000FF, 4);
        PutLe(out, 0xFF000000, 4);
        PutLe(out, 0x73524742, 4); // "sRGB"
        out.resize(pixelOffset, 0); // end points and gamma: unused
    }
    for (int row = 0; row < pixels.height; ++row) {
        const int y = topDown ? row : pixels.height - 1 - row;
        const std::size_t start = out.size();
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint8_t* p = pixels.Pixel(x, y);
            out.insert(out.end(), {p[2], p[1], p[0]});
            if (bitsPerPixel == 32) out.push_back(p[3]);
        }
        out.resize(start + stride, 0);
    }
    return out;
}

// A true-colour TGA of the pixmap: 24 or 32 bits, plain or run-length
// encoded, rows bottom-up or top-down.
inline std::vector<unsigned char> EncodeTga(const TPixmap& pixels, int bitsPerPixel = 24, bool rle = false,
                                            bool topDown = false) {
    using picture_files_detail::PutLe;
    std::vector<unsigned char> out{0, 0, static_cast<unsigned char>(rle ? 10 : 2)};
    out.resize(12, 0); // no colour map, origin 0, 0
    PutLe(out, static_cast<std::uint32_t>(pixels.width), 2);
    PutLe(out, static_cast<std::uint32_t>(pixels.height), 2);
    out.push_back(static_cast<unsigned char>(bitsPerPixel));
    out.push_back(static_cast<unsigned char>((bitsPerPixel == 32 ? 8 : 0) | (topDown ? 0x20 : 0)));

    const int bytes = bitsPerPixel / 8;
    std::vector<std::vector<unsigned char>> stored; // pixels in file order, as BGR(A)
    for (int row = 0; row < pixels.height; ++row) {
        const int y = topDown ? row : pixels.height - 1 - row;
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint8_t* p = pixels.Pixel(x, y);
            stored.push_back({p[2], p[1], p[0], p[3]});
            stored.back().resize(bytes);
        }
    }
    if (!rle) {
        for (const auto& p : stored) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    for (std::size_t i = 0; i < stored.size();) {
        std::size_t run = 1;
        while (i + run < stored.size() && run < 128 && stored[i + run] == stored[i]) ++run;
        if (run > 1) {
            out.push_back(static_cast<unsigned char>(0x80 | (run - 1)));
            out.insert(out.end(), stored[i].begin(), stored[i].end());
            i += run;
            continue;
        }
        std::size_t raw = 1; // up to the next pair of equal pixels
        while (i + raw < stored.size() && raw < 128 &&
               !(i + raw + 1 < stored.size() && stored[i + raw] == stored[i + raw + 1]))
            ++raw;
        out.push_back(static_cast<unsigned char>(raw - 1));
        for (std::size_t k = 0; k < raw; ++k) out.insert(out.end(), stored[i + k].begin(), stored[i + k].end());
        i += raw;
    }
    return out;
}
