/*
 * Turns sound files into float samples at the mixer's rate by two paths. DecodeSoundFile reads a
 * file into memory and DecodeSound decodes all of it; SoundFileReader::Open gives a
 * StreamingReader that decodes and resamples pieces as Read asks for them. Both paths share the
 * file checks, the format and truncation refusals and Tame, which runs before resampling. A
 * refusal travels as text: an empty string means no objection, and later checks run only while it
 * is still empty.
 */
#include "sound_decoding.h"

#include <fcntl.h>
#include <samplerate.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace lawyer2d {

namespace {

constexpr const char* kUnknownFormat =
    "not a sound file this toolkit reads (it reads WAV, AIFF, FLAC, Ogg Vorbis, Opus and MP3)";
// Larger files are refused before they are read: ten minutes of 32-bit
// stereo at 192 kHz is about 460 MB.
constexpr off_t kMaxFileBytes = off_t{512} << 20;
constexpr int kMaxSourceRate = 768000;
constexpr int kChunkFrames = 4096;

// Bytes in memory seen as a file by libsndfile.
struct MemoryFile {
    const std::uint8_t* data;
    sf_count_t size;
    sf_count_t at = 0;
};

sf_count_t MemoryLength(void* user) { return static_cast<MemoryFile*>(user)->size; }

// A target from 0 up to and including the size is accepted; otherwise the position stays put and
// the answer is -1. With size 100 and position 40, SEEK_CUR by 60 lands on 100, the end, while 61
// is refused.
sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = file->at;
    if (whence == SEEK_END) base = file->size;
    const sf_count_t target = base + offset;
    if (target < 0 || offset > file->size || target > file->size) return -1;
    file->at = target;
    return target;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(file->size - file->at, 0, std::max<sf_count_t>(count, 0));
    if (n > 0) std::memcpy(out, file->data + file->at, static_cast<std::size_t>(n));
    file->at += n;
    return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemoryTell(void* user) { return static_cast<MemoryFile*>(user)->at; }

// Why libsndfile refused to open, in our words.
std::string OpenRefusal(int error) {
    if (error == SF_ERR_UNRECOGNISED_FORMAT) return kUnknownFormat;
    if (error == SF_ERR_UNSUPPORTED_ENCODING)
        return std::string("the sound's encoding is not one this toolkit reads (") + sf_error_number(error) + ")";
    return std::string("the sound data is damaged (") + sf_error_number(error) + ")";
}

// Why the stream's format is one we do not play; empty when we do.
std::string FormatRefusal(const SF_INFO& info) {
    if (info.channels < 1 || info.channels > 2)
        return "the sound has " + std::to_string(info.channels) + " channels; a sound has one or two";
    if (info.samplerate < 1 || info.samplerate > kMaxSourceRate)
        return "the sound's rate of " + std::to_string(info.samplerate) + " Hz is out of range";
    return {};
}

std::int64_t AtMixRate(std::int64_t frames, int rate) {
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(frames) * kAudioRate / rate));
}

// Float files may hold anything: NaN and infinities become silence, and
// levels are held to +-64 (far above any real sound's 1) so that resampling
// and mixing cannot overflow.
void Tame(float* samples, std::size_t count) {
    // Finiteness is tested first because clamp would let NaN through. A sample of 100 becomes 64,
    // an infinite one 0.
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = std::isfinite(samples[i]) ? std::clamp(samples[i], -64.0f, 64.0f) : 0.0f;
}

// Resamples interleaved frames to the mixer's rate.
bool Resample(std::vector<float>& samples, int channels, int rate, std::string& why) {
    if (rate == kAudioRate) return true;
    const auto inFrames = static_cast<long>(samples.size() / channels);
    const double ratio = static_cast<double>(kAudioRate) / rate;
    std::vector<float> out(static_cast<std::size_t>(AtMixRate(inFrames, rate) + 16) * channels);
    SRC_DATA job{};
    job.data_in = samples.data();
    job.input_frames = inFrames;
    job.data_out = out.data();
    job.output_frames = static_cast<long>(out.size() / channels);
    job.src_ratio = ratio;
    job.end_of_input = 1;
    if (const int error = src_simple(&job, SRC_SINC_MEDIUM_QUALITY, channels); error != 0) {
        why = std::string("the sound could not be resampled (") + src_strerror(error) + ")";
        return false;
    }
    out.resize(static_cast<std::size_t>(job.output_frames_gen) * channels);
    samples = std::move(out);
    return true;
}

// WAV and AIFF files whose header claims more sample data than the file
// holds: libsndfile plays what is there and says so only in its log, as a
// line "data : 9600 (should be 1956)" (SSND for AIFF). Empty when the sizes agree.
std::string CutShort(SNDFILE* file) {
    char log[4096] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    const std::string text = log;
    // The leading line break ties the match to the start of a line. The line is then cut out
    // without the break, and c_str() + 7 skips "data : " to reach the numbers. The line quoted
    // above gives claimed 9600 and held 1956, a refusal; a line without the bracketed part yields
    // one number and passes.
    for (const char* chunk : {"\ndata : ", "\nSSND : "}) {
        const std::size_t at = text.find(chunk);
        if (at == std::string::npos) continue;
        const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
        long long claimed = 0, held = 0;
        if (std::sscanf(line.c_str() + 7, "%lld (should be %lld)", &claimed, &held) == 2 && claimed > held)
            return "the sound data ends early (the header claims " + std::to_string(claimed) +
                   " bytes of samples, the file holds " + std::to_string(held) + ")";
    }
    return {};
}

std::shared_ptr<const SoundData> ReadWhole(SNDFILE* file, const SF_INFO& info, std::string& why) {
    // Has to come first: further down the channel count sizes the chunk and the rate is a divisor
    // in the resampling.
    why = FormatRefusal(info);
    if (why.empty()) why = CutShort(file);
    if (!why.empty()) return nullptr;
    // The header's frame count may be anything: the samples are read a chunk
    // at a time, up to the limit, and never allocated from the claim.
    const std::int64_t maxSourceFrames = kMaxSoundFrames * info.samplerate / kAudioRate;
    std::vector<float> samples;
    std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames) * info.channels);
    std::int64_t got = 0;
    for (;;) {
        const sf_count_t n = sf_readf_float(file, chunk.data(), kChunkFrames);
        if (n <= 0) break;
        got += n;
        // The limit is ten minutes counted at the source's own rate, so a file at twice the
        // mixer's rate may have twice kMaxSoundFrames. It is tested before the chunk is appended,
        // which keeps samples within it.
        if (got > maxSourceFrames) {
            why = "the sound is longer than the ten minutes a sound loaded whole may be; play it as music";
            return nullptr;
        }
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + n * info.channels);
    }
    // The loop ends in the same way at a decoding error as at the end of the file, so the two are
    // told apart here.
    if (sf_error(file) != SF_ERR_NO_ERROR) {
        why = std::string("the sound data is damaged (") + sf_strerror(file) + ")";
        return nullptr;
    }
    if (got < info.frames) {
        why = "the sound data ends early (" + std::to_string(got) + " of " + std::to_string(info.frames) + " frames)";
        return nullptr;
    }
    if (got == 0) {
        why = "the sound has no samples";
        return nullptr;
    }
    // Done before resampling, since the filter would spread one NaN over its neighbours.
    Tame(samples.data(), samples.size());
    if (!Resample(samples, info.channels, info.samplerate, why)) return nullptr;
    // A few frames at a high rate can resample to none at all.
    if (samples.empty()) {
        why = "the sound is too short to play (" + std::to_string(got) + " frames at " +
              std::to_string(info.samplerate) + " Hz)";
        return nullptr;
    }
    auto sound = std::make_shared<SoundData>();
    sound->channels = info.channels;
    sound->samples = std::move(samples);
    return sound;
}

std::string SystemReason(int error) { return std::strerror(error); }

// Opens a regular file for reading without blocking on a FIFO; -1 with why.
int OpenRegularFile(const std::string& path, off_t& size, std::string& why) {
    // The flags let a FIFO without a writer open at once instead of waiting, keep a terminal from
    // becoming the process's controlling one, and keep the descriptor from programs started with
    // exec.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = SystemReason(errno);
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0)
        why = SystemReason(errno);
    else if (S_ISDIR(info.st_mode))
        why = "a folder, not a sound file";
    else if (!S_ISREG(info.st_mode))
        why = "not a regular file (a pipe, socket or device)";
    else if (info.st_size <= 0)
        why = "the file is empty";
    // Any text counts as a refusal, so why has to be empty on entry.
    if (!why.empty()) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    size = info.st_size;
    return fd;
}

// Music: the file decoded a piece at a time, in stereo, resampled as it goes.
class StreamingReader : public SoundFileReader {
public:
    // Takes over file and resampler and frees both in the destructor. A null resampler means the
    // file already has the mixer's rate.
    StreamingReader(SNDFILE* file, const SF_INFO& info, SRC_STATE* resampler)
        : file_(file), info_(info), resampler_(resampler) {}
    ~StreamingReader() override {
        if (resampler_) src_delete(resampler_);
        sf_close(file_);
    }

    // Input is decoded in blocks of kChunkFrames and fed to the resampler until out holds the
    // frames asked for; what a call leaves over waits in input_ for the next. From a source at
    // twice the mixer's rate, a call for 1024 frames uses about 2048 of a block's 4096.
    int Read(float* out, int frames) override {
        if (!resampler_) return ReadStereo(out, frames);
        int made = 0;
        while (made < frames) {
            if (pending_ == 0 && !ended_) {
                pending_ = ReadStereo(input_.data(), kChunkFrames);
                offset_ = 0;
                // A short block marks the end of the file. It is still handed on, with
                // end_of_input set so that the resampler gives up the tail it holds back.
                ended_ = pending_ < kChunkFrames;
            }
            SRC_DATA job{};
            job.data_in = input_.data() + static_cast<std::size_t>(offset_) * 2;
            job.input_frames = pending_;
            job.data_out = out + static_cast<std::size_t>(made) * 2;
            job.output_frames = frames - made;
            job.src_ratio = static_cast<double>(kAudioRate) / info_.samplerate;
            job.end_of_input = ended_ ? 1 : 0;
            if (src_process(resampler_, &job) != 0) break;
            offset_ += static_cast<int>(job.input_frames_used);
            pending_ -= static_cast<int>(job.input_frames_used);
            made += static_cast<int>(job.output_frames_gen);
            // Input used up is not enough to stop: the resampler may still hold frames, so it is
            // called until it makes none.
            if (ended_ && pending_ == 0 && job.output_frames_gen == 0) break;
        }
        return made;
    }

    bool Seek(std::int64_t frame) override {
        // Frames count at the mixer's rate here and at the file's rate in libsndfile: with a file
        // at half the mixer's rate, frame 1000 is source frame 500.
        const auto source = static_cast<sf_count_t>(static_cast<double>(frame) * info_.samplerate / kAudioRate);
        if (sf_seek(file_, std::clamp<sf_count_t>(source, 0, info_.frames), SEEK_SET) < 0) return false;
        // The resampler's history and the input still waiting belong to the old place and would be
        // heard after the jump. offset_ needs no reset, as the next refill sets it.
        if (resampler_) src_reset(resampler_);
        pending_ = 0;
        ended_ = false;
        return true;
    }

    std::int64_t Frames() const override { return AtMixRate(info_.frames, info_.samplerate); }

private:
    int ReadStereo(float* out, int frames) {
        const int n = static_cast<int>(std::max<sf_count_t>(sf_readf_float(file_, out, frames), 0));
        // Mono is doubled in place from the back. With 3 frames, sample 2 goes to 4 and 5, then
        // sample 1 to 2 and 3; from the front, writing frame 0 would overwrite sample 1 before it
        // was read.
        if (info_.channels == 1)
            for (int i = n - 1; i >= 0; --i) out[2 * i] = out[2 * i + 1] = out[i];
        Tame(out, 2 * n);
        return n;
    }

    SNDFILE* file_;
    SF_INFO info_;
    SRC_STATE* resampler_;
    std::vector<float> input_ = std::vector<float>(static_cast<std::size_t>(kChunkFrames) * 2);
    int pending_ = 0;
    int offset_ = 0;
    bool ended_ = false;
};

} // namespace

std::shared_ptr<const SoundData> DecodeSound(const std::uint8_t* data, std::size_t size, std::string* why) {
    std::string ignored;
    std::string& reason = why ? *why : ignored;
    if (!data || size == 0) {
        reason = "the file is empty";
        return nullptr;
    }
    MemoryFile memory{data, static_cast<sf_count_t>(size)};
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) {
        reason = OpenRefusal(sf_error(nullptr));
        return nullptr;
    }
    auto sound = ReadWhole(file, info, reason);
    sf_close(file);
    return sound;
}

std::shared_ptr<const SoundData> DecodeSoundFile(const std::string& path, std::string* why) {
    std::string ignored;
    std::string& reason = why ? *why : ignored;
    off_t size = 0;
    const int fd = OpenRegularFile(path, size, reason);
    if (fd < 0) return nullptr;
    if (size > kMaxFileBytes) {
        close(fd);
        reason = "the file is larger than the 512 MiB a sound file may be";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t got = 0;
    // A read may give less than asked or be interrupted, so it is repeated. A file that shrank
    // meanwhile ends the loop early, and only the bytes got are decoded.
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    return DecodeSound(bytes.data(), got, why);
}

std::unique_ptr<SoundFileReader> SoundFileReader::Open(const std::string& path, std::string* why) {
    std::string ignored;
    std::string& reason = why ? *why : ignored;
    off_t size = 0;
    const int fd = OpenRegularFile(path, size, reason);
    if (fd < 0) return nullptr;
    SF_INFO info{};
    // The last argument hands fd to libsndfile, whose sf_close also closes it, so no close(fd)
    // follows.
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, 1);
    if (!file) {
        reason = OpenRefusal(sf_error(nullptr));
        return nullptr;
    }
    reason = FormatRefusal(info);
    if (reason.empty()) reason = CutShort(file);
    if (reason.empty() && info.frames <= 0) reason = "the sound has no samples";
    if (!reason.empty()) {
        sf_close(file);
        return nullptr;
    }
    SRC_STATE* resampler = nullptr;
    if (info.samplerate != kAudioRate) {
        int error = 0;
        // Two channels even for mono files, because ReadStereo doubles them before resampling.
        resampler = src_new(SRC_SINC_MEDIUM_QUALITY, 2, &error);
        if (!resampler) {
            reason = std::string("the sound could not be resampled (") + src_strerror(error) + ")";
            sf_close(file);
            return nullptr;
        }
    }
    return std::make_unique<StreamingReader>(file, info, resampler);
}

} // namespace lawyer2d
