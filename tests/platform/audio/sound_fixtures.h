#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Sound files for the tests, written with libsndfile: 16-bit samples in a
// format given as SF_FORMAT_* (WAV, FLAC, ...), read back as sample / 32768.
struct TestSound {
    int channels = 1;
    int rate = 48000;
    std::vector<std::int16_t> samples; // interleaved

    std::vector<float> AsFloats() const {
        std::vector<float> floats;
        for (const std::int16_t s : samples) floats.push_back(static_cast<float>(s) / 32768.0f);
        return floats;
    }
};

// frames of a tone with a ramp, every sample distinct from its neighbours
// and none zero, so that a gap or a slip shows.
inline TestSound ToneSound(int frames, int channels = 1, int rate = 48000) {
    TestSound sound{channels, rate, {}};
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            const double value = 9000.0 * std::sin(i * 0.05 + c) + (i % 97) * 30 + 300;
            sound.samples.push_back(static_cast<std::int16_t>(value));
        }
    return sound;
}

// The same kind of tone, every sample above zero: silence in the output
// then tells gaps apart from the sound.
inline TestSound PositiveTone(int frames, int channels = 2) {
    TestSound sound{channels, 48000, {}};
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            sound.samples.push_back(static_cast<std::int16_t>(6000 + 4000 * std::sin(i * 0.01 + c) + (i % 89) * 10));
    return sound;
}

inline std::string WriteSound(const std::string& path, const TestSound& sound, int format) {
    SF_INFO info{};
    info.channels = sound.channels;
    info.samplerate = sound.rate;
    info.format = format | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    sf_writef_short(file, sound.samples.data(), static_cast<sf_count_t>(sound.samples.size() / sound.channels));
    sf_close(file);
    return path;
}
