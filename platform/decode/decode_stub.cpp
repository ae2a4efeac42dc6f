// Placeholder until the decoders land: nothing decodes.
#include "decode.h"

PictureFormat SniffFormat(const std::uint8_t*, std::size_t) { return PictureFormat::Unknown; }
TPixmap DecodePicture(const std::uint8_t*, std::size_t, const DecodeLimits&) { return {}; }
TPixmap DecodeFile(const std::string&, const DecodeLimits&) { return {}; }
