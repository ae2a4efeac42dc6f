#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/picture.h"
#include "platform/core/picture_limits.h"

namespace lawyer2d {

// Picture decoding from bytes, with no window and no backend. Every decoder
// checks the size its header claims against the limits (picture_limits.h)
// before it allocates a single pixel row; a damaged, truncated or oversized
// file gives an empty pixmap, never an exception.
enum class PictureFormat { Unknown, Png, Jpeg, Bmp, Tga };

// Tells the format from the first bytes (TGA, which has no signature, from a
// plausible header).
PictureFormat SniffFormat(const std::uint8_t* data, std::size_t size);

// Every decoder that gives an empty pixmap says why in *why when it is given
// ("PNG data ends early", "not a picture file this toolkit reads (GIF)").
TPixmap DecodePicture(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits = {},
                      std::string* why = nullptr);

// The memory decoding these bytes takes, from the header alone: width x
// height x 4 (for JPEG, everything its decoder holds at once, the file and a
// progressive file's coefficients included); 0 when the bytes are no picture
// the decoders read, or one they refuse for its size before allocating.
std::uint64_t DecodeFootprint(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits = {});

// Asked, once a file is read and before any pixel is allocated, whether to
// decode it, with its DecodeFootprint; may wait until there is room. False:
// the file is not decoded (an empty pixmap).
using AdmitDecode = std::function<bool(std::uint64_t footprint)>;

// Reads a regular file whole (FIFOs, devices and folders are refused without
// blocking) and decodes it. Empty and oversized files (above 512 MiB, more
// than any picture within the limits needs) are refused before they are read.
//
// hasAlpha is set for PNG files with an alpha channel or tRNS, 32-bit BMP
// files whose alpha mask carries data that is not all opaque, and TGA files
// with an alpha channel; never for JPEG. CMYK JPEG files are converted to RGB.
// *why, when given, says why nothing was decoded (without the path). admit,
// when given, is asked once the file is read (not for a file that could not be).
TPixmap DecodeFile(const std::string& path, const DecodeLimits& limits = {}, std::string* why = nullptr,
                   const AdmitDecode& admit = {});

} // namespace lawyer2d
