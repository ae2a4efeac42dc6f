#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace lawyer2d {

// Byte streams for the stored records. Values are four bytes, most
// significant first, whatever the host's byte order. Reading past the end
// gives 0 for the missing bytes; a stream that fails (an I/O error, not the
// end) throws RuntimeError("Error reading from stream") or
// RuntimeError("Error writing to stream").
class Stream {
public:
    virtual ~Stream() = default;
    // Reads up to size bytes; returns how many were read (fewer only at the end).
    virtual std::size_t Read(void* buffer, std::size_t size) = 0;
    // Writes all size bytes or throws.
    virtual void Write(const void* buffer, std::size_t size) = 0;
};

// A stream on bytes held in memory, readable and writable at one position.
class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::size_t Read(void* buffer, std::size_t size) override;
    void Write(const void* buffer, std::size_t size) override;

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::size_t Position() const { return position_; }
    void Seek(std::size_t position) { position_ = position; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// A stream on a file. Opening fails with RuntimeError naming the path;
// the file is closed when the stream is destroyed.
class FileStream : public Stream {
public:
    enum class Mode { Read, Write };
    FileStream(const std::string& path, Mode mode);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::size_t Read(void* buffer, std::size_t size) override;
    void Write(const void* buffer, std::size_t size) override;
    void Flush();

    // Opens the file, or returns nullptr when it cannot be opened.
    static std::unique_ptr<FileStream> TryOpen(const std::string& path, Mode mode);

private:
    FileStream() = default;
    std::FILE* file_ = nullptr;
};

std::int32_t ReadInt32(Stream& stream);
void WriteInt32(Stream& stream, std::int32_t value);
float ReadFloat32(Stream& stream);
void WriteFloat32(Stream& stream, float value);

} // namespace lawyer2d
