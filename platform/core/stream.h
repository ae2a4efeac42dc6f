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

// A stream on a file. Opening fails with RuntimeError naming the path.
//
// Reading works on the file itself.
//
// Writing never touches a regular file until the record is complete: the
// bytes go into a new temporary file in the same folder (".NAME.save-...",
// with the target's permissions), and Close() flushes it, syncs it to disk,
// renames it over the target and syncs the folder. If anything fails on the
// way (a full disk, a file-size limit, an I/O error) the target keeps exactly
// the bytes it had and the temporary file is removed. A symbolic link is
// followed: the file it names is replaced (made when it is missing), the
// link stays. A target that is
// not a regular file (a device such as /dev/full, a FIFO) cannot be replaced
// and is written in place; a FIFO without a reader does not open.
//
// A failure is raised as RuntimeError("Error writing to stream") by the Write
// or Flush that could not write, or at the latest by Close(). Writes are
// buffered, so call Close() to learn whether everything arrived.
//
// A writing stream destroyed without Close():
// - while an exception unwinds past it, or after one of its writes failed,
//   discards what was written (the target keeps its old bytes);
// - otherwise closes as Close() would, and as a destructor cannot throw, a
//   failure then is written to standard error as "Error writing to stream"
//   (the target again keeps its old bytes).
class FileStream : public Stream {
public:
    enum class Mode { Read, Write };
    FileStream(const std::string& path, Mode mode);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::size_t Read(void* buffer, std::size_t size) override;
    void Write(const void* buffer, std::size_t size) override;
    // Hands the buffered bytes to the file (the temporary one while writing).
    void Flush();
    // Finishes the stream: for writing, commits the bytes to the target as
    // described above or throws, leaving the target as it was. Later calls
    // do nothing.
    void Close();

    // Opens the file, or returns nullptr when it cannot be opened.
    static std::unique_ptr<FileStream> TryOpen(const std::string& path, Mode mode);

private:
    FileStream() = default;
    bool Open(const std::string& path, Mode mode);
    bool OpenForWriting(const std::string& path);
    void Discard();
    [[noreturn]] void FailWriting();

    std::FILE* file_ = nullptr;
    bool writing_ = false;
    bool failed_ = false;
    std::string target_; // the file Close() replaces; empty when written in place
    std::string temporary_; // the file written until then
    int exceptionsAtOpen_ = 0;
};

std::int32_t ReadInt32(Stream& stream);
void WriteInt32(Stream& stream, std::int32_t value);
float ReadFloat32(Stream& stream);
void WriteFloat32(Stream& stream, float value);

} // namespace lawyer2d
