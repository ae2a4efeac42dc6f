/*
 * Turns a file or a block of bytes into pixels, or into an empty pixmap and a reason. DecodeFile
 * reads a regular file whole into memory, lets the caller's admit callback weigh the
 * DecodeFootprint of those bytes, then hands them to DecodePicture. DecodePicture and
 * DecodeFootprint both pick their branch through SniffFormat, so the estimate and the decoding
 * agree on the format. The TGA header check doubles as that format's sniffing test.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "decoders.h"

namespace lawyer2d {

using namespace decode_detail;

namespace {

// No picture within the limits needs a bigger file; anything larger is
// refused before a byte of it is read.
constexpr std::int64_t kMaxFileBytes = std::int64_t{512} << 20;

// The length is passed in because some magics hold a zero byte, where strlen would stop short. The
// size test comes first, so memcmp never reads past the data.
bool StartsWith(const std::uint8_t* data, std::size_t size, const char* magic, std::size_t length) {
    return size >= length && std::memcmp(data, magic, length) == 0;
}

// The name of a well-known picture format that no decoder here reads, told by
// its first bytes; empty when the bytes are not one of them.
const char* UnreadFormatName(const std::uint8_t* data, std::size_t size) {
    if (StartsWith(data, size, "GIF8", 4)) return "GIF";
    if (size >= 12 && StartsWith(data, size, "RIFF", 4) && std::memcmp(data + 8, "WEBP", 4) == 0) return "WebP";
    if (StartsWith(data, size, "II*\0", 4) || StartsWith(data, size, "MM\0*", 4)) return "TIFF";
    if (StartsWith(data, size, "qoif", 4)) return "QOI";
    if (size >= 12 && std::memcmp(data + 4, "ftyp", 4) == 0) return "HEIF or AVIF";
    if (StartsWith(data, size, "<svg", 4) || StartsWith(data, size, "<?xml", 5)) return "SVG";
    // The empty name makes DecodePicture fall back to its general message.
    return "";
}

std::string SystemReason(int error) {
    switch (error) {
    case ENOENT: return "no such file";
    case EACCES: return "not allowed to read it";
    case ENOTDIR: return "a folder on its path is a file";
    case ELOOP: return "too many symbolic links on its path";
    case ENAMETOOLONG: return "the path is too long";
    default: return std::strerror(error);
    }
}

// Owns one descriptor and closes it on whichever return DecodeFile takes. Copying is deleted
// because two owners would close the same number twice; a negative number, from a failed open, is
// held but not closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

} // namespace

namespace decode_detail {

// Decides whether the first 18 bytes could be a TGA header, since there is no signature to
// compare. Text that begins "Hello" fails, for instance: its second byte, 101, is neither of the
// colour map types 0 and 1. The fields are filled in before they are judged, so after a false
// return they may hold nonsense.
bool ParseTgaHeader(const std::uint8_t* data, std::size_t size, TgaHeader& header) {
    if (size < 18) return false;
    header.idLength = data[0];
    header.colorMapType = data[1];
    header.imageType = data[2];
    header.colorMapFirst = static_cast<int>(ReadLe16(data + 3));
    header.colorMapLength = static_cast<int>(ReadLe16(data + 5));
    header.colorMapBits = data[7];
    header.width = static_cast<int>(ReadLe16(data + 12));
    header.height = static_cast<int>(ReadLe16(data + 14));
    header.bitsPerPixel = data[16];
    header.descriptor = data[17];

    if (header.width < 1 || header.height < 1) return false;
    if ((header.descriptor & 0xC0) != 0) return false; // interleaved rows were never in use
    const int bits = header.bitsPerPixel;
    if (header.colorMapType == 1) {
        // Colour-mapped, plain or run-length: 8- or 16-bit indices into a
        // palette of 8-, 15-, 16-, 24- or 32-bit entries.
        if (header.imageType != 1 && header.imageType != 9) return false;
        // Indices need a palette to point into, so one without entries is refused.
        if (header.colorMapLength < 1 || (bits != 8 && bits != 16)) return false;
        const int entry = header.colorMapBits;
        return entry == 8 || entry == 15 || entry == 16 || entry == 24 || entry == 32;
    }
    if (header.colorMapType != 0) return false;
    if (header.imageType == 2 || header.imageType == 10) // true colour
        return bits == 15 || bits == 16 || bits == 24 || bits == 32;
    if (header.imageType == 3 || header.imageType == 11) // grey, with an optional alpha byte
        return bits == 8 || bits == 16;
    return false;
}

} // namespace decode_detail

// The order matters: the TGA test is the loosest, so it runs after the signatures. Null data
// returns before anything compares bytes.
PictureFormat SniffFormat(const std::uint8_t* data, std::size_t size) {
    if (!data) return PictureFormat::Unknown;
    if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8)) return PictureFormat::Png;
    if (StartsWith(data, size, "\xff\xd8\xff", 3)) return PictureFormat::Jpeg;
    if (StartsWith(data, size, "BM", 2)) return PictureFormat::Bmp;
    if (StartsWith(data, size, "GIF8", 4)) return PictureFormat::Unknown;
    // TGA carries no signature: only a plausible header, once the formats
    // that do have one are ruled out.
    TgaHeader header;
    if (ParseTgaHeader(data, size, header)) return PictureFormat::Tga;
    return PictureFormat::Unknown;
}

std::uint64_t DecodeFootprint(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits) {
    std::int64_t width = 0, height = 0;
    switch (SniffFormat(data, size)) {
    case PictureFormat::Png:
        // IHDR comes first, right after the signature.
        if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return 0;
        // The signature takes 8 bytes and the chunk's length 4, which puts the IHDR name at 12,
        // the width at 16 and the height at 20; hence the 24 bytes required above.
        width = ReadBe32(data + 16);
        height = ReadBe32(data + 20);
        break;
    case PictureFormat::Jpeg: return JpegFootprint(data, size, limits);
    case PictureFormat::Bmp:
        if (!BmpSides(data, size, width, height)) return 0;
        // A negative height marks rows stored top to bottom: -480 counts as 480 rows. In 64 bits
        // even the lowest 32-bit height can be negated.
        height = height < 0 ? -height : height;
        break;
    case PictureFormat::Tga: {
        TgaHeader header;
        // The result can be ignored: SniffFormat answers Tga only after this same parse has
        // succeeded on the same bytes.
        ParseTgaHeader(data, size, header);
        width = header.width;
        height = header.height;
        break;
    }
    case PictureFormat::Unknown: return 0;
    }
    if (!WithinLimits(width, height, limits)) return 0;
    // Four bytes a pixel, so 640 by 480 gives 1228800.
    return static_cast<std::uint64_t>(width * height * 4);
}

// The reason is gathered locally and copied out only when the pixmap is empty, so a successful
// decode leaves *why as it was.
TPixmap DecodePicture(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits, std::string* why) {
    std::string reason;
    TPixmap pixels;
    if (limits.maxSide < 1 || limits.maxPixels < 1) {
        reason = "no picture size is allowed";
    } else {
        switch (SniffFormat(data, size)) {
        case PictureFormat::Png: pixels = DecodePng(data, size, limits, reason); break;
        case PictureFormat::Jpeg: pixels = DecodeJpeg(data, size, limits, reason); break;
        case PictureFormat::Bmp: pixels = DecodeBmp(data, size, limits, reason); break;
        case PictureFormat::Tga: pixels = DecodeTga(data, size, limits, reason); break;
        case PictureFormat::Unknown: {
            const std::string name = data ? UnreadFormatName(data, size) : "";
            reason = name.empty() ? "not a picture file this toolkit reads (it reads PNG, JPEG, BMP and TGA)"
                                  : "not a picture file this toolkit reads (" + name + ")";
            break;
        }
        }
        // Covers a decoder that returned nothing without giving its own reason, so a failure never
        // comes with an empty one.
        if (pixels.Empty() && reason.empty()) reason = "the picture data is damaged";
    }
    if (why && pixels.Empty()) *why = std::move(reason);
    return pixels;
}

TPixmap DecodeFile(const std::string& path, const DecodeLimits& limits, std::string* why, const AdmitDecode& admit) {
    std::string ignored;
    // Gives the failure paths below something to write to, whether or not the caller passed a
    // string.
    std::string& reason = why ? *why : ignored;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer. Whatever is opened, only a regular file is read.
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        reason = SystemReason(errno);
        return {};
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the checks and the reading concern the same
    // file even if the path is replaced meanwhile.
    if (fstat(file.Get(), &info) != 0) {
        reason = SystemReason(errno);
        return {};
    }
    if (S_ISDIR(info.st_mode)) {
        reason = "a folder, not a picture file";
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file (a pipe, socket or device)";
        return {};
    }
    if (info.st_size <= 0) {
        reason = "the file is empty";
        return {};
    }
    if (info.st_size > kMaxFileBytes) {
        reason = "the file is larger than the 512 MiB a picture file may be";
        return {};
    }

    // The checks above leave 1 to 536870912 bytes, which the cast keeps intact.
    const auto size = static_cast<std::size_t>(info.st_size);
    // Left unset, as make_unique_for_overwrite would (not in every standard library yet).
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    std::size_t got = 0;
    // One read may return less than was asked for: if a 10000-byte file yields 4096 bytes first,
    // the next call asks for 5904 at offset 4096. Bytes added to the file after fstat are not
    // read.
    while (got < size) {
        const ssize_t n = read(file.Get(), bytes.get() + got, size - got);
        // A signal interrupted the call before it read anything; trying again loses nothing.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = SystemReason(errno);
            return {};
        }
        if (n == 0) break; // the file shrank while being read: decode what is there
        got += static_cast<std::size_t>(n);
    }
    // From here on the length is got, not size, because the buffer's tail is uninitialised when
    // the file shrank. The callback is asked even when the footprint is 0, and DecodePicture then
    // supplies the reason for the refusal.
    if (admit && !admit(DecodeFootprint(bytes.get(), got, limits))) {
        reason = "not decoded: the load stopped first";
        return {};
    }
    return DecodePicture(bytes.get(), got, limits, why);
}

} // namespace lawyer2d
