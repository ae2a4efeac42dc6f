#include "stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <utility>

#include "bit_cast.h"
#include "runtime_error.h"

namespace lawyer2d {

std::size_t MemoryStream::Read(void* buffer, std::size_t size) {
    const std::size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    const std::size_t count = size < available ? size : available;
    if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
}

void MemoryStream::Write(const void* buffer, std::size_t size) {
    if (size == 0) return;
    if (position_ + size > bytes_.size()) bytes_.resize(position_ + size);
    std::memcpy(bytes_.data() + position_, buffer, size);
    position_ += size;
}

namespace {

constexpr const char* kWriteError = "Error writing to stream";

// Makes the rename of a file in this folder survive a crash. Not reported
// when it fails: the new record is complete in place by then.
void SyncFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The file a write to path replaces: the end of its chain of symbolic
// links, which need not exist yet (a dangling link names the file to make).
std::string ReplacedFile(const std::string& path) {
    std::filesystem::path current = path;
    for (int hop = 0; hop < 40; ++hop) { // as many links as the system follows
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current.string();
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error) return current.string();
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current.string(); // a loop of links
}

// Creates a new temporary file beside target (mode 0666 less the umask);
// its descriptor, or -1.
int CreateTemporaryBeside(const std::string& target, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path path(target);
    // Short enough that the longest file name still leaves room for the suffix.
    const std::string name = path.filename().string().substr(0, 200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            (path.parent_path() / ("." + name + ".save-" + std::to_string(getpid()) + "-" + std::to_string(counter++)))
                .string();
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

} // namespace

FileStream::FileStream(const std::string& path, Mode mode) {
    if (!Open(path, mode)) throw RuntimeError("Unable to open stream: " + path);
}

FileStream::~FileStream() {
    if (!file_) return;
    if (writing_ && !failed_ && std::uncaught_exceptions() <= exceptionsAtOpen_) {
        try {
            Close();
        } catch (const RuntimeError& error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
        return;
    }
    Discard();
}

std::unique_ptr<FileStream> FileStream::TryOpen(const std::string& path, Mode mode) {
    std::unique_ptr<FileStream> stream(new FileStream());
    if (!stream->Open(path, mode)) return nullptr;
    return stream;
}

bool FileStream::Open(const std::string& path, Mode mode) {
    exceptionsAtOpen_ = std::uncaught_exceptions();
    if (mode == Mode::Read) {
        file_ = std::fopen(path.c_str(), "rb");
        return file_ != nullptr;
    }
    return OpenForWriting(path);
}

bool FileStream::OpenForWriting(const std::string& path) {
    writing_ = true;
    const std::string target = ReplacedFile(path);
    struct stat info {};
    const bool exists = stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        // A device or FIFO has no folder entry to replace and is written in
        // place; a folder fails here. A FIFO that nobody reads fails too,
        // rather than block the open.
        const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        const int flags = fcntl(fd, F_GETFL);
        if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || !(file_ = fdopen(fd, "wb"))) {
            close(fd);
            return false;
        }
        return true;
    }
    std::string temporary;
    const int fd = CreateTemporaryBeside(target, temporary);
    if (fd < 0) return false;
    if (exists) fchmod(fd, info.st_mode & 07777); // the new file keeps the old one's permissions
    file_ = fdopen(fd, "wb");
    if (!file_) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    target_ = target;
    temporary_ = temporary;
    return true;
}

std::size_t FileStream::Read(void* buffer, std::size_t size) {
    if (!file_) throw RuntimeError("Error reading from stream");
    const std::size_t count = std::fread(buffer, 1, size, file_);
    if (count < size && std::ferror(file_)) throw RuntimeError("Error reading from stream");
    return count;
}

void FileStream::Write(const void* buffer, std::size_t size) {
    if (!file_ || failed_) FailWriting();
    if (std::fwrite(buffer, 1, size, file_) != size) FailWriting();
}

void FileStream::Flush() {
    if (!file_) return;
    if (failed_ || std::fflush(file_) != 0) FailWriting();
}

void FileStream::Close() {
    if (!file_) return;
    if (!writing_) {
        std::fclose(std::exchange(file_, nullptr));
        return;
    }
    if (failed_) {
        Discard();
        throw RuntimeError(kWriteError);
    }
    std::FILE* file = std::exchange(file_, nullptr);
    bool written = std::fflush(file) == 0;
    if (!temporary_.empty()) written = written && fsync(fileno(file)) == 0;
    written = std::fclose(file) == 0 && written;
    if (written && !temporary_.empty()) written = std::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!written) {
        failed_ = true;
        Discard();
        throw RuntimeError(kWriteError);
    }
    if (!temporary_.empty()) {
        temporary_.clear();
        SyncFolder(target_);
    }
}

void FileStream::Discard() {
    if (file_) std::fclose(std::exchange(file_, nullptr));
    if (!temporary_.empty()) unlink(std::exchange(temporary_, {}).c_str());
}

void FileStream::FailWriting() {
    failed_ = true;
    throw RuntimeError(kWriteError);
}

namespace {

std::uint32_t ReadBigEndian32(Stream& stream) {
    std::uint8_t bytes[4] = {0, 0, 0, 0}; // missing bytes at the end read as 0
    stream.Read(bytes, sizeof bytes);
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
float ReadFloat32(Stream& stream) { return BitCast<float>(ReadBigEndian32(stream)); }
void WriteFloat32(Stream& stream, float value) { WriteBigEndian32(stream, BitCast<std::uint32_t>(value)); }

} // namespace lawyer2d
