#include "music_stream.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace lawyer2d {

namespace {

// The decoder looks for room in the ring this often while the audio thread
// plays (a block lasts about 21 ms); requests from the game wake it at once.
constexpr auto kDecoderPoll = std::chrono::milliseconds(4);
constexpr auto kFirstBlockWait = std::chrono::seconds(5);

} // namespace

std::shared_ptr<MusicStream> MusicStream::Open(const std::string& path, std::string* why) {
    auto reader = SoundFileReader::Open(path, why);
    if (!reader) return nullptr;
    return std::shared_ptr<MusicStream>(new MusicStream(std::move(reader)));
}

MusicStream::MusicStream(std::unique_ptr<SoundFileReader> reader)
    : reader_(std::move(reader)), length_(reader_->Frames()) {
    decoder_ = std::thread([this] { Decode(); });
}

MusicStream::~MusicStream() {
    {
        const std::lock_guard<std::mutex> hold(wakeLock_);
        quit_ = true;
    }
    wake_.notify_one();
    decoder_.join();
}

void MusicStream::Restart(std::int64_t frame, bool playing) {
    std::uint32_t epoch = 0;
    {
        const std::lock_guard<std::mutex> hold(wakeLock_);
        seekTo_.store(std::clamp<std::int64_t>(frame, 0, length_));
        epoch = epoch_.load() + 1;
        epoch_.store(epoch, std::memory_order_release);
        playing_.store(playing);
    }
    wake_.notify_one();
    WaitForFirstBlock(epoch);
}

void MusicStream::WaitForFirstBlock(std::uint32_t epoch) {
    const auto until = std::chrono::steady_clock::now() + kFirstBlockWait;
    const auto ringFull = [this] { return tail_.load() - head_.load() == kBlocks; };
    while (decodedEpoch_.load(std::memory_order_acquire) != epoch && epoch_.load() == epoch && !ringFull() &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void MusicStream::Play() {
    paused_.store(false);
    Restart(0, true);
}

void MusicStream::Pause() { paused_.store(true); }

void MusicStream::Resume() { paused_.store(false); }

void MusicStream::Stop() {
    paused_.store(false);
    Restart(0, false);
}

void MusicStream::Seek(double seconds) {
    const double frame = std::isnan(seconds) ? 0.0 : seconds * kAudioRate;
    Restart(static_cast<std::int64_t>(std::clamp(frame, 0.0, static_cast<double>(length_))), playing_.load());
}

void MusicStream::SetLooping(bool looping) { looping_.store(looping); }

void MusicStream::SetVolume(float volume) { volume_.store(std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f)); }

bool MusicStream::IsPlaying() const {
    const std::uint32_t epoch = epoch_.load(std::memory_order_acquire);
    return playing_.load() && !paused_.load() && finishedEpoch_.load(std::memory_order_acquire) != epoch;
}

bool MusicStream::IsPaused() const { return playing_.load() && paused_.load(); }

double MusicStream::Position() const {
    const std::uint32_t epoch = epoch_.load(std::memory_order_acquire);
    if (finishedEpoch_.load(std::memory_order_acquire) == epoch) return Length();
    if (heardEpoch_.load(std::memory_order_acquire) != epoch) return static_cast<double>(seekTo_.load()) / kAudioRate;
    return static_cast<double>(heardFrame_.load(std::memory_order_acquire)) / kAudioRate;
}

double MusicStream::Length() const { return static_cast<double>(length_) / kAudioRate; }

// ---- The audio thread.

void MusicStream::MixInto(float* mix, int count) {
    const std::uint32_t epoch = epoch_.load(std::memory_order_acquire);
    const std::uint64_t tail = tail_.load(std::memory_order_acquire);
    std::uint64_t head = head_.load(std::memory_order_relaxed);
    // Blocks of an earlier play or seek go unheard.
    while (head != tail && blocks_[head % kBlocks].epoch != epoch) {
        ++head;
        offset_ = 0;
    }
    const bool audible = playing_.load(std::memory_order_relaxed) && !paused_.load(std::memory_order_relaxed) &&
                         finishedEpoch_.load(std::memory_order_relaxed) != epoch;
    const float volume = volume_.load(std::memory_order_relaxed);
    int done = 0;
    while (audible && done < count && head != tail) {
        const Block& block = blocks_[head % kBlocks];
        const int n = std::min(count - done, block.frames - offset_);
        const float* from = block.samples.data() + static_cast<std::size_t>(offset_) * 2;
        for (int i = 0; i < 2 * n; ++i) mix[2 * done + i] += from[i] * volume;
        done += n;
        offset_ += n;
        heardFrame_.store(block.start + offset_, std::memory_order_relaxed);
        heardEpoch_.store(epoch, std::memory_order_release);
        if (offset_ < block.frames) break;
        ++head;
        offset_ = 0;
        if (block.last) finishedEpoch_.store(epoch, std::memory_order_release);
    }
    head_.store(head, std::memory_order_release);
}

// ---- The decoder thread.

void MusicStream::Decode() {
    std::uint32_t epoch = 0; // of the blocks being made
    std::int64_t frame = 0; // the next one decoded
    bool ended = true; // nothing more to decode for this epoch
    std::unique_lock<std::mutex> hold(wakeLock_);
    while (!quit_) {
        const std::uint32_t wanted = epoch_.load(std::memory_order_acquire);
        if (wanted != epoch) {
            epoch = wanted;
            frame = seekTo_.load();
            ended = !reader_->Seek(frame);
        }
        const std::uint64_t tail = tail_.load(std::memory_order_relaxed);
        if (ended || tail - head_.load(std::memory_order_acquire) == kBlocks) {
            wake_.wait_for(hold, kDecoderPoll);
            continue;
        }
        hold.unlock();
        Block& block = blocks_[tail % kBlocks];
        block.epoch = epoch;
        block.start = frame;
        block.frames = reader_->Read(block.samples.data(), kBlockFrames);
        frame += block.frames;
        block.last = false;
        if (block.frames < kBlockFrames) {
            if (looping_.load() && frame > 0) {
                frame = 0;
                ended = !reader_->Seek(0);
            } else {
                ended = true;
            }
            block.last = ended;
        }
        tail_.store(tail + 1, std::memory_order_release);
        decodedEpoch_.store(epoch, std::memory_order_release);
        hold.lock();
    }
}

} // namespace lawyer2d
