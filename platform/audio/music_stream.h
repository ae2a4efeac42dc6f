#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sound_decoding.h"

namespace lawyer2d {

// Music from a file, decoded ahead on a thread of its own into a ring of
// blocks that the audio thread plays from. Every control but MixInto is for
// the game's thread; they take effect at the start of the audio thread's
// next buffer. Play and Seek wait (up to a few seconds) for the first block
// from the new place, so that the first buffer after them already plays it;
// only when the ring is still full of blocks from before does the new place
// start a buffer or two later, once the audio thread has dropped them.
//
// Where no thread starts (a web page, whose one thread also runs the sound
// device's callback), the stream decodes in place: Play and Seek fill the
// ring, and MixInto tops it up after each buffer.
class MusicStream {
public:
    // nullptr with *why as DecodeSoundFile gives it.
    static std::shared_ptr<MusicStream> Open(const std::string& path, std::string* why);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    void Play(); // from the start
    void Pause();
    void Resume();
    void Stop(); // back to the start, silent
    void Seek(double seconds); // clamped to the length; keeps playing or paused
    // Looping is looked at whenever the decoder reaches the end, which runs
    // up to a third of a second ahead of what is heard.
    void SetLooping(bool looping);
    bool Looping() const { return looping_.load(); }
    void SetVolume(float volume); // 0..1
    float Volume() const { return volume_.load(); }
    bool IsPlaying() const; // playing, not paused, not at its end
    bool IsPaused() const;
    double Position() const; // seconds, as of the last buffer rendered
    double Length() const;

    // The audio thread's side: adds count stereo frames into mix. Blocks of
    // an earlier play or seek are dropped even while silent. Where the
    // decoder has fallen behind, it adds nothing and keeps its place.
    void MixInto(float* mix, int count);

private:
    static constexpr int kBlockFrames = 1024;
    static constexpr int kBlocks = 16;
    struct Block {
        std::uint32_t epoch = 0;
        std::int64_t start = 0; // frame of the file
        int frames = 0;
        bool last = false; // nothing follows it (the end, not looping)
        std::array<float, kBlockFrames * 2> samples{};
    };

    explicit MusicStream(std::unique_ptr<SoundFileReader> reader);
    void Restart(std::int64_t frame, bool playing); // the game's side
    void WaitForFirstBlock(std::uint32_t epoch);
    void Decode(); // the decoder thread
    void DecodeAhead(); // in place: fills the ring
    bool HasWork(); // takes up the latest request; false at the end or with the ring full
    void DecodeBlock(); // the next block into the ring

    // Where the decoder is, its own.
    struct Place {
        std::uint32_t epoch = 0; // of the blocks being made
        std::int64_t frame = 0; // the next one decoded
        bool ended = true; // nothing more to decode for this epoch
    };

    std::unique_ptr<SoundFileReader> reader_; // the decoder's
    Place place_;
    bool inPlace_ = false; // no decoder thread
    const std::int64_t length_;
    std::array<Block, kBlocks> blocks_;
    std::atomic<std::uint64_t> head_{0}; // the audio thread's: next block to play
    std::atomic<std::uint64_t> tail_{0}; // the decoder's: next block to fill
    int offset_ = 0; // the audio thread's: frames played of the head block

    // The game's requests.
    std::atomic<std::uint32_t> epoch_{0}; // bumped by every play, stop and seek; 0: nothing to decode yet
    std::atomic<std::int64_t> seekTo_{0};
    std::atomic<bool> playing_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> looping_{false};
    std::atomic<float> volume_{1.0f};
    std::atomic<bool> quit_{false};

    // What the threads report.
    std::atomic<std::uint32_t> decodedEpoch_{0}; // the decoder has a block of this epoch out
    std::atomic<std::uint32_t> finishedEpoch_{~0u}; // the audio thread played this epoch's last block
    std::atomic<std::uint32_t> heardEpoch_{0}; // heardFrame_ is of this epoch
    std::atomic<std::int64_t> heardFrame_{0};

    std::mutex wakeLock_;
    std::condition_variable wake_;
    std::thread decoder_;
};

} // namespace lawyer2d
