// JPEG through libjpeg-turbo, scanlines straight into the pixmap's rows.
//
// libjpeg's error_exit must not return, so ours longjmps. The functions that
// hold the setjmp frame (Create, ReadHeader, ReadRows) own nothing with a
// destructor: they work on the plain C state of JpegState and on a raw
// pointer to rows allocated by their caller, so no jump skips a C++
// destructor.
//
// Greyscale and colour files come out as RGBA. CMYK and YCCK files are
// converted to RGB here (libjpeg has no such conversion). A file that
// decodes only with "corrupt data" or "premature end" warnings is damaged and
// gives an empty pixmap.

#include <cstdio> // jpeglib.h needs FILE and size_t declared first

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <string>

#include "decoders.h"

namespace lawyer2d {

namespace decode_detail {

namespace {

// A progressive file may repeat scans without end, each one a pass over the
// whole coefficient buffer; real encoders write at most a few dozen.
constexpr int kMaxScans = 500;

// What decoding one JPEG may hold at once: the file's bytes, the coefficient
// buffer of a progressive (or multi-scan) file, which keeps 128 bytes for
// every 8 x 8 block of every component until the last scan is in, and the
// RGBA pixels. An 8000 x 8000 progressive file with full colour resolution
// would need 610 MiB of it and is refused; with colour at half resolution
// (as most encoders write) it takes about 440 MiB.
constexpr std::uint64_t kMaxDecodeBytes = std::uint64_t{512} << 20;
// libjpeg's own tables and row buffers, beside the coefficients.
constexpr std::uint64_t kWorkingBytes = std::uint64_t{16} << 20;

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    int damage; // warnings that mean the data is corrupt or cut short
    int failureCode; // the message code of the error, or of the first damage warning
    bool tooLarge; // the header's size is beyond the limits
    bool endedEarly; // the data stopped before the picture was complete
    std::uint64_t needsBytes; // set when decoding would hold more than kMaxDecodeBytes
};

struct JpegState {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    bool created;
    bool cmyk;
};

void OnErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    errors->failureCode = errors->manager.msg_code;
    std::longjmp(errors->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return; // trace messages
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    ++errors->manager.num_warnings;
    // An unknown JFIF revision or Adobe transform code says nothing about the pixels.
    const int code = errors->manager.msg_code;
    if (code == JWRN_JPEG_EOF) errors->endedEarly = true;
    if (code != JWRN_JFIF_MAJOR && code != JWRN_ADOBE_XFORM && errors->damage++ == 0) errors->failureCode = code;
}

void OnOutputMessage(j_common_ptr) {}

void OnProgress(j_common_ptr cinfo) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > kMaxScans) {
        cinfo->err->msg_code = JERR_BAD_SCAN_SCRIPT;
        cinfo->err->error_exit(cinfo);
    }
}

// The coefficient buffer a file of this header decodes through: none for a
// single-scan file, every block of every component for a progressive one or
// one whose first scan does not hold every component.
std::uint64_t CoefficientBytes(const jpeg_decompress_struct& cinfo) {
    if (!cinfo.progressive_mode && cinfo.comps_in_scan >= cinfo.num_components) return 0;
    std::uint64_t blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        const auto RoundUp = [](std::uint64_t value, std::uint64_t step) { return (value + step - 1) / step * step; };
        blocks += RoundUp(component.width_in_blocks, static_cast<std::uint64_t>(component.h_samp_factor)) *
                  RoundUp(component.height_in_blocks, static_cast<std::uint64_t>(component.v_samp_factor));
    }
    return blocks * DCTSIZE2 * sizeof(JCOEF);
}

bool Create(JpegState& state, const std::uint8_t* data, std::size_t size) {
    state.cinfo.err = jpeg_std_error(&state.errors.manager);
    state.errors.manager.error_exit = OnErrorExit;
    state.errors.manager.emit_message = OnMessage;
    state.errors.manager.output_message = OnOutputMessage;
    state.errors.damage = 0;
    state.errors.failureCode = 0;
    state.errors.tooLarge = false;
    state.errors.endedEarly = false;
    state.errors.needsBytes = 0;
    if (setjmp(state.errors.jump)) return false;
    jpeg_create_decompress(&state.cinfo);
    state.created = true;
    state.progress.progress_monitor = OnProgress;
    state.cinfo.progress = &state.progress;
    jpeg_mem_src(&state.cinfo, data, static_cast<unsigned long>(size));
    return true;
}

// Everything decoding a file of this header holds at once.
std::uint64_t DecodeBytes(const jpeg_decompress_struct& cinfo, std::size_t fileBytes) {
    const std::uint64_t pixels = std::uint64_t{cinfo.image_width} * cinfo.image_height * 4;
    return fileBytes + CoefficientBytes(cinfo) + pixels + kWorkingBytes;
}

bool ReadHeaderOnly(JpegState& state) {
    if (setjmp(state.errors.jump)) return false;
    return jpeg_read_header(&state.cinfo, TRUE) == JPEG_HEADER_OK;
}

bool ReadHeader(JpegState& state, std::size_t fileBytes, const DecodeLimits& limits) {
    if (setjmp(state.errors.jump)) return false;
    j_decompress_ptr cinfo = &state.cinfo;
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
    if (!WithinLimits(cinfo->image_width, cinfo->image_height, limits)) {
        state.errors.tooLarge = true;
        return false;
    }
    // Refused before a coefficient is allocated; libjpeg is held to what was
    // counted for it (beyond that it fails with its out-of-memory error).
    const std::uint64_t coefficients = CoefficientBytes(*cinfo);
    const std::uint64_t needs = DecodeBytes(*cinfo, fileBytes);
    if (needs > kMaxDecodeBytes) {
        state.errors.needsBytes = needs;
        return false;
    }
    cinfo->mem->max_memory_to_use = static_cast<long>(coefficients + kWorkingBytes);
    switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        cinfo->out_color_space = JCS_EXT_RGBA;
        state.cmyk = false;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        cinfo->out_color_space = JCS_CMYK;
        state.cmyk = true;
        break;
    default: state.errors.failureCode = JERR_CONVERSION_NOTIMPL; return false;
    }
    jpeg_start_decompress(cinfo);
    return cinfo->output_components == 4 && cinfo->output_width == cinfo->image_width &&
           cinfo->output_height == cinfo->image_height;
}

// CMYK to RGB in place, four bytes a pixel. Adobe's files store the inks
// inverted (255 is no ink), which is what the Adobe marker announces.
void CmykRowToRgba(std::uint8_t* row, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, row += 4) {
        unsigned c = row[0], m = row[1], y = row[2], k = row[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        row[0] = static_cast<std::uint8_t>((c * k + 127) / 255);
        row[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        row[2] = static_cast<std::uint8_t>((y * k + 127) / 255);
        row[3] = 255;
    }
}

bool ReadRows(JpegState& state, std::uint8_t* rgba) {
    if (setjmp(state.errors.jump)) return false;
    j_decompress_ptr cinfo = &state.cinfo;
    const std::size_t stride = static_cast<std::size_t>(cinfo->output_width) * 4;
    JSAMPROW rows[16];
    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION first = cinfo->output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(16, cinfo->output_height - first);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = rgba + (first + i) * stride;
        const JDIMENSION got = jpeg_read_scanlines(cinfo, rows, count);
        if (got == 0) return false;
        if (state.cmyk)
            for (JDIMENSION i = 0; i < got; ++i) CmykRowToRgba(rows[i], cinfo->output_width, cinfo->saw_Adobe_marker);
    }
    jpeg_finish_decompress(cinfo);
    return state.errors.damage == 0;
}

class JpegReader {
public:
    JpegReader() : state{} {}
    ~JpegReader() {
        if (state.created) jpeg_destroy_decompress(&state.cinfo);
    }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    JpegState state;
};

// libjpeg's reason for a failed decode, in plain words.
std::string FailureReason(JpegState& state, const DecodeLimits& limits) {
    j_decompress_ptr cinfo = &state.cinfo;
    if (state.errors.tooLarge) return SizeRefusal(cinfo->image_width, cinfo->image_height, limits);
    if (state.errors.endedEarly) return "JPEG data ends early";
    if (state.errors.needsBytes)
        return "decoding this JPEG would take " + std::to_string(state.errors.needsBytes >> 20) +
               " MiB, more than the " + std::to_string(kMaxDecodeBytes >> 20) + " MiB one picture may use" +
               (state.cinfo.progressive_mode ? " (a progressive file keeps every coefficient until its last scan)"
                                             : "");
    switch (state.errors.failureCode) {
    case JERR_INPUT_EMPTY:
    case JERR_INPUT_EOF:
    case JWRN_JPEG_EOF: return "JPEG data ends early";
    case JERR_OUT_OF_MEMORY:
    case JERR_TOO_LITTLE_DATA: return "the JPEG needs more memory than this toolkit gives one picture";
    case JERR_BAD_SCAN_SCRIPT: return "the JPEG's scans are damaged or more than " + std::to_string(kMaxScans);
    case JERR_ARITH_NOTIMPL:
    case JERR_NOT_COMPILED:
    case JERR_NOTIMPL:
    case JERR_SOF_UNSUPPORTED:
    case JERR_BAD_PRECISION:
    case JERR_CONVERSION_NOTIMPL:
        return "a kind of JPEG this toolkit does not read (lossless, 12-bit or an unusual colour space)";
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW: return "the JPEG claims a size too large to decode";
    case 0:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_NOT_SEQUENTIAL: return "the JPEG data is damaged";
    default: break;
    }
    // Anything else: libjpeg's own words.
    char message[JMSG_LENGTH_MAX] = {};
    state.errors.manager.msg_code = state.errors.failureCode;
    state.errors.manager.format_message(reinterpret_cast<j_common_ptr>(cinfo), message);
    return std::string("the JPEG data is damaged (") + message + ")";
}

} // namespace

TPixmap DecodeJpeg(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits, std::string& why) {
    JpegReader reader;
    if (!Create(reader.state, data, size)) {
        why = "the JPEG decoder could not start";
        return {};
    }
    if (!ReadHeader(reader.state, size, limits)) {
        why = FailureReason(reader.state, limits);
        return {};
    }
    TPixmap pixels = AllocatePixmap(static_cast<int>(reader.state.cinfo.output_width),
                                    static_cast<int>(reader.state.cinfo.output_height), false);
    if (!ReadRows(reader.state, pixels.rgba.data())) {
        why = FailureReason(reader.state, limits);
        return {};
    }
    return pixels;
}

std::uint64_t JpegFootprint(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits) {
    JpegReader reader;
    if (!Create(reader.state, data, size) || !ReadHeaderOnly(reader.state)) return 0;
    const jpeg_decompress_struct& cinfo = reader.state.cinfo;
    if (!WithinLimits(cinfo.image_width, cinfo.image_height, limits)) return 0;
    const std::uint64_t needs = DecodeBytes(cinfo, size);
    return needs > kMaxDecodeBytes ? 0 : needs;
}

} // namespace decode_detail

} // namespace lawyer2d
