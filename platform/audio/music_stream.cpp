/*
 * Streams a sound file through a ring of blocks that a decoder fills at tail_ and the audio thread
 * empties at head_. Each play, stop or seek goes through Restart, which stores the wanted frame
 * and bumps epoch_; the decoder picks that up in HasWork and stamps its blocks with it, and
 * MixInto skips blocks with another stamp. The same number marks what was decoded, heard and
 * finished, so a restart makes old reports stale without resetting them. wakeLock_ guards the
 * decoder's place, and the audio thread only ever tries it.
 */
#include "music_stream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

namespace lawyer2d {

namespace {

// The decoder looks for room in the ring this often while the audio thread
// plays (a block lasts about 21 ms); requests from the game wake it at once.
constexpr auto kDecoderPoll = std::chrono::milliseconds(4);
// Bounds how long a slow file can hold up the game's call.
constexpr auto kFirstBlockWait = std::chrono::seconds(5);

} // namespace

std::shared_ptr<MusicStream> MusicStream::Open(const std::string& path, std::string* why) {
    auto reader = SoundFileReader::Open(path, why);
    if (!reader) return nullptr;
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<MusicStream>(new MusicStream(std::move(reader)));
}

// length_ reads from reader_, not from the parameter already moved from; this relies on reader_
// being declared first.
MusicStream::MusicStream(std::unique_ptr<SoundFileReader> reader)
    : reader_(std::move(reader)), length_(reader_->Frames()) {
    try {
        decoder_ = std::thread([this] { Decode(); });
    } catch (const std::system_error&) {
        inPlace_ = true; // no threads start (a web page without cross-origin isolation)
    }
}

MusicStream::~MusicStream() {
    if (inPlace_) return;
    {
        const std::lock_guard<std::mutex> hold(wakeLock_);
        // Set under the lock so that the decoder cannot miss it between its test and its wait.
        quit_ = true;
    }
    wake_.notify_one();
    decoder_.join();
}

void MusicStream::Restart(std::int64_t frame, bool playing) {
    std::uint32_t epoch = 0;
    {
        const std::lock_guard<std::mutex> hold(wakeLock_);
        // Stored before the epoch: whoever sees the new epoch with acquire also sees the frame
        // that belongs to it.
        seekTo_.store(std::clamp<std::int64_t>(frame, 0, length_));
        epoch = epoch_.load() + 1;
        epoch_.store(epoch, std::memory_order_release);
        playing_.store(playing);
    }
    wake_.notify_one();
    // Called with the lock released, since the decoder needs it to take up the request, and
    // decoding in place locks it again.
    WaitForFirstBlock(epoch);
}

void MusicStream::WaitForFirstBlock(std::uint32_t epoch) {
    if (inPlace_) {
        const std::lock_guard<std::mutex> hold(wakeLock_);
        DecodeAhead();
        return;
    }
    const auto until = std::chrono::steady_clock::now() + kFirstBlockWait;
    const auto ringFull = [this] { return tail_.load() - head_.load() == kBlocks; };
    // The wait also ends when another restart replaces this one, or when the ring is full, as no
    // block can be added until MixInto drops one.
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
    // Clamped as a double before the cast, because converting a value outside the integer's range
    // is undefined.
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
    // The end comes first, then a request not yet heard, which answers with its target: after
    // Seek(30) in a longer file this gives 30 before any of it has sounded.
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
        // offset_ belongs to the head block, so it starts again whenever head moves.
        offset_ = 0;
    }
    const bool audible = playing_.load(std::memory_order_relaxed) && !paused_.load(std::memory_order_relaxed) &&
                         finishedEpoch_.load(std::memory_order_relaxed) != epoch;
    const float volume = volume_.load(std::memory_order_relaxed);
    int done = 0;
    while (audible && done < count && head != tail) {
        const Block& block = blocks_[head % kBlocks];
        // For 1500 frames from a fresh block of 1024, the first pass takes 1024 and the second 476
        // of the next, where offset_ then stays.
        const int n = std::min(count - done, block.frames - offset_);
        const float* from = block.samples.data() + static_cast<std::size_t>(offset_) * 2;
        for (int i = 0; i < 2 * n; ++i) mix[2 * done + i] += from[i] * volume;
        done += n;
        offset_ += n;
        // The frame goes before the epoch, whose release lets Position trust the frame once the
        // epoch matches.
        heardFrame_.store(block.start + offset_, std::memory_order_relaxed);
        heardEpoch_.store(epoch, std::memory_order_release);
        if (offset_ < block.frames) break;
        ++head;
        offset_ = 0;
        // An empty last block also gets here, as when a read at the end yields no frames.
        if (block.last) finishedEpoch_.store(epoch, std::memory_order_release);
    }
    // Hands the played blocks back to the decoder, so it must follow the last read of their
    // samples.
    head_.store(head, std::memory_order_release);
    if (inPlace_) {
        // Where the game is decoding this very moment, the next buffer tops up.
        const std::unique_lock<std::mutex> hold(wakeLock_, std::try_to_lock);
        if (hold.owns_lock()) DecodeAhead();
    }
}

// ---- The decoder: on its own thread, which looks for work under wakeLock_
// and reads without it, or in place (DecodeAhead, under wakeLock_) where no
// thread started.

void MusicStream::Decode() {
    std::unique_lock<std::mutex> hold(wakeLock_);
    while (!quit_) {
        if (!HasWork()) {
            // The timeout matters: MixInto makes room in the ring without notifying.
            wake_.wait_for(hold, kDecoderPoll);
            continue;
        }
        // Reading goes on without the lock, so that a restart need not wait for the file.
        hold.unlock();
        DecodeBlock();
        hold.lock();
    }
}

void MusicStream::DecodeAhead() {
    while (HasWork()) DecodeBlock();
}

// Call it with wakeLock_ held, before each DecodeBlock.
bool MusicStream::HasWork() {
    const std::uint32_t wanted = epoch_.load(std::memory_order_acquire);
    if (wanted != place_.epoch) {
        place_.epoch = wanted;
        place_.frame = seekTo_.load();
        place_.ended = !reader_->Seek(place_.frame);
    }
    // Both counters only grow, and their difference is the number of blocks waiting: tail 20 and
    // head 4 make 16, a full ring.
    return !place_.ended && tail_.load(std::memory_order_relaxed) - head_.load(std::memory_order_acquire) != kBlocks;
}

void MusicStream::DecodeBlock() {
    const std::uint64_t tail = tail_.load(std::memory_order_relaxed);
    Block& block = blocks_[tail % kBlocks];
    // Stamped with the decoder's own epoch, not the latest: if a restart arrives during the read,
    // this block is recognised as stale.
    block.epoch = place_.epoch;
    block.start = place_.frame;
    block.frames = reader_->Read(block.samples.data(), kBlockFrames);
    place_.frame += block.frames;
    block.last = false;
    if (block.frames < kBlockFrames) {
        // Having read nothing from frame 0 means there is nothing to repeat; without this test an
        // empty file would yield empty blocks for ever.
        if (looping_.load() && place_.frame > 0) {
            place_.frame = 0;
            place_.ended = !reader_->Seek(0);
        } else {
            place_.ended = true;
        }
        block.last = place_.ended;
    }
    // Publishes the filled block, so all its fields must be written before this; decodedEpoch_
    // follows so that a waiting game thread returns when the block can be played.
    tail_.store(tail + 1, std::memory_order_release);
    decodedEpoch_.store(place_.epoch, std::memory_order_release);
}

} // namespace lawyer2d
