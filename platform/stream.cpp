/*
 * Moves raw bytes to and from memory or a C file, and packs 32-bit integers and floats on top of
 * that. The number helpers need only the Stream interface, so both kinds of stream store the same
 * bytes. Integers and floats share one pair of big-endian routines, floats passing through as
 * their bit pattern.
 */
#include "stream.h"

#include <bit>
#include <cstring>

#include "runtime_error.h"

namespace lawyer2d {

std::size_t MemoryStream::Read(void* buffer, std::size_t size) {
    // Seek accepts a position past the end; the test keeps the unsigned subtraction from wrapping,
    // and such a read returns 0.
    const std::size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    const std::size_t count = size < available ? size : available;
    if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
}

void MemoryStream::Write(const void* buffer, std::size_t size) {
    if (size == 0) return;
    // Overwrites in place and grows only when needed. After a Seek past the end the gap is filled
    // with zeros: 4 bytes, Seek(6) and a 2-byte write give 8 bytes, of which 4 and 5 are 0.
    if (position_ + size > bytes_.size()) bytes_.resize(position_ + size);
    std::memcpy(bytes_.data() + position_, buffer, size);
    position_ += size;
}

FileStream::FileStream(const std::string& path, Mode mode)
    : file_(std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "wb")) {
    if (!file_) throw RuntimeError("Unable to open stream: " + path);
}

FileStream::~FileStream() {
    if (file_) std::fclose(file_);
}

std::unique_ptr<FileStream> FileStream::TryOpen(const std::string& path, Mode mode) {
    std::FILE* file = std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "wb");
    if (!file) return nullptr;
    // The default constructor is private, so std::make_unique could not call it.
    std::unique_ptr<FileStream> stream(new FileStream());
    stream->file_ = file;
    return stream;
}

std::size_t FileStream::Read(void* buffer, std::size_t size) {
    const std::size_t count = std::fread(buffer, 1, size, file_);
    // A short count alone may just be the end of the file; ferror tells a real failure apart.
    if (count < size && std::ferror(file_)) throw RuntimeError("Error reading from stream");
    return count;
}

void FileStream::Write(const void* buffer, std::size_t size) {
    if (std::fwrite(buffer, 1, size, file_) != size) throw RuntimeError("Error writing to stream");
}

void FileStream::Flush() {
    if (std::fflush(file_) != 0) throw RuntimeError("Error writing to stream");
}

namespace {

std::uint32_t ReadBigEndian32(Stream& stream) {
    std::uint8_t bytes[4] = {0, 0, 0, 0}; // missing bytes at the end read as 0
    stream.Read(bytes, sizeof bytes);
    // With only 01 02 left in the stream the result is 0x01020000.
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

void WriteBigEndian32(Stream& stream, std::uint32_t value) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    stream.Write(bytes, sizeof bytes);
}

} // namespace

std::int32_t ReadInt32(Stream& stream) { return static_cast<std::int32_t>(ReadBigEndian32(stream)); }
void WriteInt32(Stream& stream, std::int32_t value) { WriteBigEndian32(stream, static_cast<std::uint32_t>(value)); }
float ReadFloat32(Stream& stream) { return std::bit_cast<float>(ReadBigEndian32(stream)); }
void WriteFloat32(Stream& stream, float value) { WriteBigEndian32(stream, std::bit_cast<std::uint32_t>(value)); }

} // namespace lawyer2d
