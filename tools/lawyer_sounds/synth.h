#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The examples' sounds, synthesised from numbers alone: the same samples on
// every run and every machine (no clock, no system random numbers; the noise
// is a fixed linear congruential sequence).
namespace lawyer_sounds {

inline constexpr int kRate = 48000;

struct Sound {
    std::string name; // the file name without its extension
    int channels = 1;
    bool flac = false; // else WAV
    std::vector<float> samples; // interleaved, -1..1
};

Sound Footstep(int variant); // a soft thud with a scuff of noise
Sound Jump(); // a rising chirp
Sound Coin(); // two bright notes
Sound Question(); // a two-note chime, asking
Sound MusicLoop(); // four bars that join end to start, in stereo

std::vector<Sound> AllSounds();

} // namespace lawyer_sounds
