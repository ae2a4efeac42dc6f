/*
 * Builds each sound sample by sample: a waveform computed from the time since its note began is
 * multiplied by an envelope, the layers are added, and the finished buffer is scaled to a chosen
 * peak. Scaling comes last because it needs the loudest sample of the whole sound. No state
 * outlives a call, so the sounds can be made in any order and AllSounds merely collects them.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lawyer_sounds {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// A fixed noise sequence in -1..1.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double Next() {
        // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on.
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits give 0 to 16777215, so the result runs from -1 to just under 1.
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// Rounds to the nearest frame, so a product a hair below a whole number does not lose one: 0.14 s
// gives 6720.
int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Attack in seconds, then exponential decay with the given time constant.
double Envelope(double t, double attack, double decay) {
    // Rises linearly from 0 to avoid a click; both branches meet at 1 when t equals attack. One
    // decay time later the level is about 0.37.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A soft square (the first three odd harmonics).
double Square(double phase) { return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5; }

// Layers may add up past 1 before this, so the relative mix matters, not the absolute level. A
// silent buffer stays as it is, avoiding a division by zero.
void Normalise(std::vector<float>& samples, float peak) {
    float most = 0;
    for (const float s : samples) most = std::max(most, std::abs(s));
    if (most > 0)
        for (float& s : samples) s = s / most * peak;
}

// Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880 Hz.
double NoteFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

} // namespace

Sound Footstep(int variant) {
    Sound sound{"Step " + std::to_string(variant + 1), 1, false, {}};
    // Each variant gets its own seed, so the two steps differ in their noise as well as in pitch.
    Noise noise(0x5eedu + static_cast<std::uint32_t>(variant) * 7919u);
    const int frames = Frames(0.14);
    const double pitch = variant == 0 ? 95.0 : 80.0;
    double low = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += (noise.Next() - low) * 0.08; // low-passed noise: the scuff
        // The factor on t makes the pitch fall: the phase's slope is pitch * (1 - 4t), so 95 Hz
        // sinks to about 42 Hz by 0.14 s.
        const double thud = std::sin(kTau * pitch * t * (1.0 - t * 2.0)) * Envelope(t, 0.004, 0.03);
        const double scuff = low * Envelope(t, 0.002, 0.045) * 2.5;
        sound.samples.push_back(static_cast<float>(thud * 0.8 + scuff));
    }
    Normalise(sound.samples, 0.6f);
    return sound;
}

Sound Jump() {
    Sound sound{"Jump", 1, false, {}};
    const int frames = Frames(0.3);
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double frequency = 280.0 + 900.0 * t / 0.3;
        // The phase is summed step by step because the frequency changes. Multiplying the current
        // frequency by t would sweep too far, ending near 2080 Hz instead of 1180 Hz.
        phase += kTau * frequency / kRate;
        sound.samples.push_back(static_cast<float>(Square(phase) * Envelope(t, 0.005, 0.12)));
    }
    Normalise(sound.samples, 0.5f);
    return sound;
}

Sound Coin() {
    Sound sound{"Coin", 1, false, {}};
    const int frames = Frames(0.45);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const bool second = t >= 0.07;
        const double frequency = second ? NoteFrequency(88) : NoteFrequency(83); // E7 after B6
        // Time restarts with the second note, so its wave and its attack both begin at zero.
        const double local = second ? t - 0.07 : t;
        const double level = second ? Envelope(local, 0.002, 0.12) : Envelope(local, 0.002, 0.2);
        sound.samples.push_back(static_cast<float>(Square(kTau * frequency * local) * level));
    }
    Normalise(sound.samples, 0.45f);
    return sound;
}

Sound Question() {
    Sound sound{"Question", 1, false, {}};
    const int frames = Frames(0.6);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double value = std::sin(kTau * NoteFrequency(72) * t) * Envelope(t, 0.005, 0.25);
        // The first note keeps ringing under the second, which enters with its own clock u and a
        // quieter partial an octave above.
        if (t >= 0.18) {
            const double u = t - 0.18;
            value += std::sin(kTau * NoteFrequency(79) * u) * Envelope(u, 0.005, 0.3);
            value += 0.3 * std::sin(kTau * NoteFrequency(91) * u) * Envelope(u, 0.005, 0.15);
        }
        sound.samples.push_back(static_cast<float>(value));
    }
    Normalise(sound.samples, 0.5f);
    return sound;
}

Sound MusicLoop() {
    Sound sound{"Music Loop", 2, true, {}};
    constexpr double kBeat = 0.5; // 120 beats a minute
    // Four bars of eighth notes (0: a rest) over a bass of one note a beat.
    const int melody[] = {72, 0,  76, 79, 77, 76, 74, 0,  71, 0,  74, 77, 76, 74, 72, 0,
                          69, 72, 76, 0,  74, 72, 71, 69, 67, 71, 74, 77, 76, 0,  72, 0};
    const int bass[] = {48, 48, 55, 55, 43, 43, 50, 50, 45, 45, 52, 52, 43, 47, 48, 48};
    // 16 beats of 0.5 s are 8 s, or 384000 frames, matching the 32 melody and 16 bass entries;
    // change the tables and this length together.
    const int frames = Frames(16 * kBeat);
    sound.samples.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const int eighth = static_cast<int>(t / (kBeat / 2));
        const double inEighth = t - eighth * (kBeat / 2);
        const int beat = static_cast<int>(t / kBeat);
        const double inBeat = t - beat * kBeat;
        double lead = 0;
        if (const int note = melody[eighth % 32]; note != 0)
            lead = Square(kTau * NoteFrequency(note) * inEighth) * Envelope(inEighth, 0.004, 0.07) * 0.35;
        // The last factor ramps the bass to zero over the final 10 ms of its beat.
        const double low = std::sin(kTau * NoteFrequency(bass[beat % 16]) * inBeat) * Envelope(inBeat, 0.006, 0.18) *
                           std::min(1.0, (kBeat - inBeat) / 0.01) * 0.6;
        // Every note fades to nothing before the next starts, so the loop joins cleanly.
        const double fade = std::min(1.0, (kBeat / 2 - inEighth) / 0.005);
        // Left favours the bass and right the melody. The samples are interleaved, so one shared
        // gain below keeps that balance.
        sound.samples[2 * i] = static_cast<float>(lead * fade * 0.8 + low);
        sound.samples[2 * i + 1] = static_cast<float>(lead * fade + low * 0.8);
    }
    Normalise(sound.samples, 0.7f);
    return sound;
}

std::vector<Sound> AllSounds() { return {Footstep(0), Footstep(1), Jump(), Coin(), Question(), MusicLoop()}; }

} // namespace lawyer_sounds
