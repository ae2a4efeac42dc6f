/*
 * Plays sounds by splitting each voice between two records: the game's Slot, which owns the sound,
 * and the audio thread's Voice, which holds a raw pointer to it. Game calls take gameLock_ and
 * queue a Command; RenderAudio empties the queue through Apply, then sums voices and music into
 * mix_. Reports travel back through atomics: ended_ frees a slot for Play, position_ feeds
 * Position, detachesDone_ lets ReleaseDetached drop streams, and renders_ tells Send whether
 * buffers are still being pulled. Sounds and streams must outlive the audio thread's pointers, so
 * their owners let go after the matching report.
 */
#include "mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>

#include "music_stream.h"

namespace lawyer2d {

namespace {

constexpr std::uint64_t kOne = std::uint64_t{1} << 32; // 1.0 in 32.32 fixed point
// Leaves 24 bits for the generation and 40 for the frame, so that one atomic load gives a matching
// pair.
constexpr int kGenerationShift = 40; // position_: generation above, frame below
constexpr std::uint64_t kFrameMask = (std::uint64_t{1} << kGenerationShift) - 1;

// NaN is caught first in these three because it fails the comparisons in std::clamp and would pass
// through into the mix.
float Unit(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }
float Pan(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f); }
// The lower bound keeps the step above zero, which MixVoice divides by.
float Pitch(float value) { return std::isnan(value) ? 1.0f : std::clamp(value, 1.0f / 64, 64.0f); }
// A pitch of 0.5 gives 2147483648, half of kOne; a pitch of 1 gives kOne exactly, which MixRun
// tests for.
std::uint64_t Step(float pitch) { return static_cast<std::uint64_t>(std::llround(static_cast<double>(pitch) * kOne)); }

// The shift drops the generation's upper 8 bits, so a reader must compare the low 24 alone.
std::uint64_t Published(std::uint32_t generation, std::uint64_t frame) {
    return (static_cast<std::uint64_t>(generation) << kGenerationShift) | (frame & kFrameMask);
}

} // namespace

void PanGains(int channels, float volume, float pan, float& left, float& right) {
    // At pan 0 both gains are about 0.707 of the volume; at pan 1 the left is sin(0) = 0 and the
    // right sin(pi / 2) = 1.
    if (channels == 1) {
        // sin of both angles, so that the edges are exactly 0 and 1.
        left = static_cast<float>(volume * std::sin((1.0 - pan) * std::numbers::pi / 4));
        right = static_cast<float>(volume * std::sin((1.0 + pan) * std::numbers::pi / 4));
    } else {
        // At pan 0.5 the left gain is half the volume and the right stays whole.
        left = volume * (pan > 0 ? 1.0f - pan : 1.0f);
        right = volume * (pan < 0 ? 1.0f + pan : 1.0f);
    }
}

Mixer::Mixer() = default;

Mixer::~Mixer() = default;

// Commands without a voice pass {}, which leaves slot at -1; Apply must deal with those before it
// indexes voices_.
Mixer::Command Mixer::Make(Op op, VoiceId voice) {
    Command command;
    command.op = op;
    command.slot = voice.slot;
    command.generation = voice.generation;
    return command;
}

// The caller holds gameLock_, which makes the game's threads a single producer for the queue and
// also guards stalledAt_.
void Mixer::Send(const Command& command) {
    // The audio thread empties the queue at every buffer; a full queue means
    // thousands of calls within one buffer, or a device that no longer
    // pulls (sound closed), whose commands may go: once a wait of a quarter
    // of a second saw no buffer rendered, later ones do not wait until one is.
    if (commands_.Push(command)) return;
    if (renders_.load(std::memory_order_acquire) == stalledAt_) return;
    for (int waited = 0; waited < 250; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (commands_.Push(command)) return;
    }
    stalledAt_ = renders_.load(std::memory_order_acquire);
}

// Once Play reuses a slot its generation moves on, so an older id fails here. An id whose sound
// has merely ended stays current until then.
bool Mixer::Current(VoiceId voice) const {
    return voice.slot >= 0 && voice.slot < kMaxVoices && slots_[voice.slot].generation == voice.generation;
}

VoiceId Mixer::Play(std::shared_ptr<const SoundData> sound, const VoiceSettings& settings) {
    if (!sound || sound->Frames() == 0) return {};
    const std::lock_guard<std::mutex> hold(gameLock_);
    ReleaseDetached();
    for (int i = 0; i < kMaxVoices; ++i) {
        Slot& slot = slots_[i];
        // A slot is free when the generation that last ended is its own latest; both start at 0,
        // so unplayed slots qualify. The acquire pairs with the release in End: the audio thread
        // has dropped its pointer before the sound is replaced below.
        if (ended_[i].load(std::memory_order_acquire) != slot.generation) continue;
        // With 7 in both places the slot moves to 8 and counts as taken until End stores 8.
        slot.generation += 1;
        if (slot.generation == 0) slot.generation = 1; // 0 stays "never played"
        // The slot's previous sound is let go here, on the game's thread, so that RenderAudio
        // never has to free one.
        slot.sound = std::move(sound);
        slot.paused = false;
        slot.stopped = false;
        Command command;
        command.op = Op::Start;
        command.slot = i;
        command.generation = slot.generation;
        command.sound = slot.sound.get();
        // Values are brought into range before they cross over, since Apply uses them as they
        // come.
        command.settings = {Unit(settings.volume), Pan(settings.pan), Pitch(settings.pitch), settings.looping};
        Send(command);
        return {i, slot.generation};
    }
    return {};
}

void Mixer::Stop(VoiceId voice) {
    const std::lock_guard<std::mutex> hold(gameLock_);
    if (!Current(voice)) return;
    // The flag makes IsPlaying and IsPaused answer false at once, while the slot stays taken until
    // the audio thread has ended the voice.
    slots_[voice.slot].stopped = true;
    Send(Make(Op::Stop, voice));
}

void Mixer::Pause(VoiceId voice) {
    const std::lock_guard<std::mutex> hold(gameLock_);
    if (!Current(voice)) return;
    // Set here as well as sent, so that the queries agree with the call before the next buffer is
    // rendered.
    slots_[voice.slot].paused = true;
    Send(Make(Op::Pause, voice));
}

void Mixer::Resume(VoiceId voice) {
    const std::lock_guard<std::mutex> hold(gameLock_);
    if (!Current(voice)) return;
    slots_[voice.slot].paused = false;
    Send(Make(Op::Resume, voice));
}

void Mixer::SetVolume(VoiceId voice, float volume) {
    const std::lock_guard<std::mutex> hold(gameLock_);
    if (!Current(voice)) return;
    Command command = Make(Op::Volume, voice);
    command.value = Unit(volume);
    Send(command);
}

void Mixer::SetPan(VoiceId voice, float pan) {
    const std::lock_guard<std::mutex> hold(gameLock_);
    if (!Current(voice)) return;
    Command command = Make(Op::Pan, voice);
    command.value = Pan(pan);
    Send(command);
}

void Mixer::SetPitch(VoiceId voice, float pitch) {
    const std::lock_guard<std::mutex> hold(gameLock_);
    if (!Current(voice)) return;
    Command command = Make(Op::Pitch, voice);
    command.value = Pitch(pitch);
    Send(command);
}

void Mixer::SetLooping(VoiceId voice, bool looping) {
    const std::lock_guard<std::mutex> hold(gameLock_);
    if (!Current(voice)) return;
    Command command = Make(Op::Looping, voice);
    // The flag travels in the float field; Apply reads anything but 0 as true.
    command.value = looping ? 1.0f : 0.0f;
    Send(command);
}

bool Mixer::IsPlaying(VoiceId voice) {
    const std::lock_guard<std::mutex> hold(gameLock_);
    if (!Current(voice)) return false;
    const Slot& slot = slots_[voice.slot];
    return !slot.stopped && !slot.paused && ended_[voice.slot].load(std::memory_order_acquire) != voice.generation;
}

bool Mixer::IsPaused(VoiceId voice) {
    const std::lock_guard<std::mutex> hold(gameLock_);
    if (!Current(voice)) return false;
    const Slot& slot = slots_[voice.slot];
    return !slot.stopped && slot.paused && ended_[voice.slot].load(std::memory_order_acquire) != voice.generation;
}

double Mixer::Position(VoiceId voice) {
    const std::lock_guard<std::mutex> hold(gameLock_);
    if (!Current(voice)) return 0.0;
    const std::uint64_t published = position_[voice.slot].load(std::memory_order_acquire);
    const auto generation = static_cast<std::uint32_t>(published >> kGenerationShift);
    // The mask keeps the 24 bits that Published kept: generation 0x1000001 is compared as 1. A
    // mismatch means that position_ still describes the slot's earlier play.
    if (generation != (voice.generation & ((1u << (64 - kGenerationShift)) - 1))) return 0.0; // not started yet
    return static_cast<double>(published & kFrameMask) / kAudioRate;
}

void Mixer::SetMasterVolume(float volume) {
    const std::lock_guard<std::mutex> hold(gameLock_);
    master_ = Unit(volume);
    Command command = Make(Op::Master, {});
    command.value = master_;
    Send(command);
}

bool Mixer::Attach(const std::shared_ptr<MusicStream>& music) {
    const std::lock_guard<std::mutex> hold(gameLock_);
    ReleaseDetached();
    // Streams being detached count too, as they may still hold an entry in music_ until the audio
    // thread gets to them: 15 attached and 1 detaching is full.
    if (attached_.size() + detaching_.size() >= kMaxMusic) return false;
    attached_.push_back(music);
    Command command = Make(Op::Attach, {});
    command.music = music.get();
    Send(command);
    return true;
}

void Mixer::Detach(const std::shared_ptr<MusicStream>& music) {
    const std::lock_guard<std::mutex> hold(gameLock_);
    const auto at = std::find(attached_.begin(), attached_.end(), music);
    if (at == attached_.end()) return;
    // Ownership moves here before the command is sent, so the stream outlives the audio thread's
    // raw pointer even if the caller drops its own at once.
    detaching_.push_back({++detachesSent_, std::move(*at)});
    attached_.erase(at);
    Command command = Make(Op::Detach, {});
    command.music = music.get();
    Send(command);
    ReleaseDetached();
}

// Commands are applied in the order sent, so a count is enough: with 2 detaches done, sequences 1
// and 2 go and 3 stays. Dropping the last reference joins a decoder thread, which must happen on
// the game's side.
void Mixer::ReleaseDetached() {
    const std::uint64_t done = detachesDone_.load(std::memory_order_acquire);
    std::erase_if(detaching_, [done](const Detaching& music) { return music.sequence <= done; });
}

} // namespace lawyer2d

// ---- The audio thread's side.

namespace lawyer2d {

// Runs on the audio thread at the start of a buffer. The first switch handles the commands that
// name no voice and returns, so that their slot is never used as an index.
void Mixer::Apply(const Command& command) {
    switch (command.op) {
    case Op::Master: audioMaster_ = command.value; return;
    case Op::Attach:
        for (MusicStream*& music : music_)
            if (!music) {
                music = command.music;
                break;
            }
        return;
    case Op::Detach:
        for (MusicStream*& music : music_)
            if (music == command.music) music = nullptr;
        // Counted whether or not the stream was found, to keep step with the game's sequence
        // numbers, and after the pointer is cleared, since the game may destroy the stream once it
        // sees the count.
        detachesDone_.fetch_add(1, std::memory_order_release);
        return;
    default: break;
    }
    Voice& voice = voices_[command.slot];
    // Start needs no generation check: Play hands out a slot after its previous play has been
    // reported ended.
    if (command.op == Op::Start) {
        voice.sound = command.sound;
        voice.generation = command.generation;
        voice.position = 0;
        voice.step = Step(command.settings.pitch);
        voice.volume = command.settings.volume;
        voice.pan = command.settings.pan;
        voice.looping = command.settings.looping;
        voice.paused = false;
        voice.active = true;
        PanGains(voice.sound->channels, voice.volume, voice.pan, voice.gainLeft, voice.gainRight);
        // Published before any mixing, so that Position recognises the new play from here on.
        position_[command.slot].store(Published(voice.generation, 0), std::memory_order_release);
        return;
    }
    // A voice can run out while a command for it is still queued; such a late command is dropped
    // here.
    if (!voice.active || voice.generation != command.generation) return;
    switch (command.op) {
    case Op::Stop: End(command.slot); return;
    case Op::Pause: voice.paused = true; return;
    case Op::Resume: voice.paused = false; return;
    // Volume and pan leave the switch to have the gains worked out again; the other cases do not
    // affect them and return.
    case Op::Volume: voice.volume = command.value; break;
    case Op::Pan: voice.pan = command.value; break;
    case Op::Pitch: voice.step = Step(command.value); return;
    case Op::Looping: voice.looping = command.value != 0.0f; return;
    default: return;
    }
    PanGains(voice.sound->channels, voice.volume, voice.pan, voice.gainLeft, voice.gainRight);
}

// The store to ended_ must come last: from then on the game may reuse the slot and free the sound.
void Mixer::End(int slot) {
    Voice& voice = voices_[slot];
    voice.active = false;
    voice.sound = nullptr;
    ended_[slot].store(voice.generation, std::memory_order_release);
}

namespace {

// Adds count frames of a one- or two-channel sound from position on, each
// frame interpolated between frame i and i + 1 (both inside the sound).
// The fraction of a 32.32 position, from its top 24 bits (all a float
// holds): one int-to-float conversion.
inline float Fraction(std::uint64_t at) {
    // At position 2.5 the low half is 0x80000000, the shift and mask give 8388608, and the result
    // is 0.5.
    return static_cast<float>(static_cast<std::int32_t>((at >> 8) & 0xffffff)) * (1.0f / 16777216.0f);
}

// Adds to what mix already holds and moves position on by count steps. The caller limits count so
// that each frame read starts below the last one, which keeps the neighbour frame inside the data.
template <int Channels>
void MixRun(const float* data, std::uint64_t& position, std::uint64_t step, float left, float right, float* mix,
            int count) {
    std::uint64_t at = position;
    // At the sound's own rate whole frames are added without interpolation.
    if (step == kOne) {
        const float* from = data + (at >> 32) * Channels;
        for (int i = 0; i < count; ++i) {
            if constexpr (Channels == 1) {
                mix[2 * i] += from[i] * left;
                mix[2 * i + 1] += from[i] * right;
            } else {
                mix[2 * i] += from[2 * i] * left;
                mix[2 * i + 1] += from[2 * i + 1] * right;
            }
        }
        position = at + static_cast<std::uint64_t>(count) * kOne;
        return;
    }
    // A frame's two channels as one pair of floats: one load, one multiply,
    // one add and one store a frame for both.
    using Pair = float __attribute__((vector_size(8)));
    const Pair gains = {left, right};
    if constexpr (Channels == 1) {
#pragma GCC unroll 4
        for (int i = 0; i < count; ++i) {
            const float* frame = data + (at >> 32);
            // Halfway between samples 0.2 and 0.6 this gives 0.4.
            const float sample = frame[0] + (frame[1] - frame[0]) * Fraction(at);
            Pair out;
            // Copied with memcpy because a float pointer need not have the alignment of a Pair.
            std::memcpy(&out, mix + 2 * i, sizeof out);
            out += sample * gains;
            std::memcpy(mix + 2 * i, &out, sizeof out);
            at += step;
        }
    } else {
        for (int i = 0; i < count; ++i) {
            const float* frame = data + (at >> 32) * 2;
            Pair here, next, out;
            std::memcpy(&here, frame, sizeof here);
            std::memcpy(&next, frame + 2, sizeof next);
            std::memcpy(&out, mix + 2 * i, sizeof out);
            out += (here + (next - here) * Fraction(at)) * gains;
            std::memcpy(mix + 2 * i, &out, sizeof out);
            at += step;
        }
    }
    position = at;
}

} // namespace

// Fills the buffer in runs: as many frames as have a neighbour go to MixRun, then the last frame
// is handled by itself, then the voice wraps or ends. Play refuses empty sounds, so frames - 1
// cannot wrap below zero and end is not zero as a divisor.
void Mixer::MixVoice(Voice& voice, float* mix, int count) {
    const SoundData& sound = *voice.sound;
    const float* data = sound.samples.data();
    const int channels = sound.channels;
    const auto frames = static_cast<std::uint64_t>(sound.Frames());
    const std::uint64_t end = frames << 32;
    const std::uint64_t lastFrame = (frames - 1) << 32; // positions below it have a next frame
    const int slot = static_cast<int>(&voice - voices_.data());
    int done = 0;
    while (done < count) {
        if (voice.position >= end) {
            if (!voice.looping) {
                End(slot);
                return;
            }
            // The remainder keeps the overshoot, so a loop stays in time: in a sound of 100
            // frames, 100.75 becomes 0.75.
            voice.position %= end;
        }
        float* into = mix + 2 * done;
        if (voice.position < lastFrame) {
            // Steps that start below the last frame, rounded up: from 97.5 towards 99 at step 1
            // there are 2, at 97.5 and 98.5.
            const std::uint64_t room = (lastFrame - voice.position + voice.step - 1) / voice.step;
            const int n = static_cast<int>(std::min<std::uint64_t>(room, static_cast<std::uint64_t>(count - done)));
            if (channels == 1)
                MixRun<1>(data, voice.position, voice.step, voice.gainLeft, voice.gainRight, into, n);
            else
                MixRun<2>(data, voice.position, voice.step, voice.gainLeft, voice.gainRight, into, n);
            done += n;
            continue;
        }
        // The last frame: its neighbour is the first frame again, or silence.
        const float fraction = Fraction(voice.position);
        // With a last frame of 0.8, a first of 0.4 and a fraction of 0.25, a looping voice gives
        // 0.7 and another 0.6. A sound of one frame is played by this branch alone.
        const float* frame = data + (frames - 1) * channels;
        for (int c = 0; c < 2; ++c) {
            const float here = frame[channels == 1 ? 0 : c];
            const float next = voice.looping ? data[channels == 1 ? 0 : c] : 0.0f;
            into[c] += (here + (next - here) * fraction) * (c == 0 ? voice.gainLeft : voice.gainRight);
        }
        voice.position += voice.step;
        done += 1;
    }
    // Settled now and not in the next buffer, so that the end is reported promptly and the
    // position published afterwards lies inside the sound.
    if (voice.position < end) return;
    if (voice.looping)
        voice.position %= end;
    else
        End(slot);
}

void Mixer::RenderAudio(float* frames, int count) {
    while (const auto command = commands_.Pop()) Apply(*command);
    renders_.fetch_add(1, std::memory_order_release);
    while (count > 0) {
        // mix_ holds kAudioBufferFrames frames, so a larger request is rendered in pieces.
        const int n = std::min(count, kAudioBufferFrames);
        std::fill_n(mix_.begin(), n * kAudioChannels, 0.0f);
        for (Voice& voice : voices_) {
            // A paused voice is not stepped, so it resumes where it was.
            if (!voice.active || voice.paused) continue;
            MixVoice(voice, mix_.data(), n);
            // MixVoice may have ended the voice; its last published position then stands.
            if (voice.active) {
                const int slot = static_cast<int>(&voice - voices_.data());
                position_[slot].store(Published(voice.generation, voice.position >> 32), std::memory_order_release);
            }
        }
        for (MusicStream* music : music_)
            if (music) music->MixInto(mix_.data(), n);
        // Clipping comes after the master volume: a sum of 1.5 at master 0.5 passes as 0.75, at
        // master 1 it is cut to 1.
        for (int i = 0; i < n * kAudioChannels; ++i) frames[i] = std::clamp(mix_[i] * audioMaster_, -1.0f, 1.0f);
        frames += n * kAudioChannels;
        count -= n;
    }
}

} // namespace lawyer2d
