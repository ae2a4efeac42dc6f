// lawyer-sounds FOLDER: writes the examples' sounds into FOLDER (made if
// need be): "Step 1.wav", "Step 2.wav", "Jump.wav", "Coin.wav",
// "Question.wav" and "Music Loop.flac", 16-bit at 48 kHz. The same bytes on
// every run.

#include <sndfile.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "synth.h"

namespace {

bool Write(const std::string& folder, const lawyer_sounds::Sound& sound) {
    const std::string path = folder + "/" + sound.name + (sound.flac ? ".flac" : ".wav");
    SF_INFO info{};
    info.samplerate = lawyer_sounds::kRate;
    info.channels = sound.channels;
    info.format = (sound.flac ? SF_FORMAT_FLAC : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "lawyer-sounds: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    // No dither and no clipping surprises: the samples are within -1..1.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const auto frames = static_cast<sf_count_t>(sound.samples.size() / sound.channels);
    const bool whole = sf_writef_float(file, sound.samples.data(), frames) == frames;
    sf_close(file);
    if (!whole) std::fprintf(stderr, "lawyer-sounds: %s was cut short\n", path.c_str());
    return whole;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lawyer-sounds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    mkdir(folder.c_str(), 0777);
    bool ok = true;
    for (const auto& sound : lawyer_sounds::AllSounds()) ok = Write(folder, sound) && ok;
    return ok ? 0 : 1;
}
