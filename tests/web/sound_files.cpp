// web-sound-files GAME EXPECTED: the sound files of the browser test of
// formats. One stereo tone at 48 kHz goes into GAME as WAV, FLAC, Ogg Vorbis
// and Opus; beside each in EXPECTED, NAME.f32 holds what the desktop decodes
// of it (interleaved floats, little-endian), which the page must play.

#include <sndfile.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/audio/sound_decoding.h"
#include "platform/audio/sound_fixtures.h"

namespace {

bool Write(const std::string& path, const TestSound& sound, int format) {
    SF_INFO info{};
    info.channels = sound.channels;
    info.samplerate = sound.rate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    const sf_count_t frames = static_cast<sf_count_t>(sound.samples.size()) / sound.channels;
    const bool written = sf_writef_short(file, sound.samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: web-sound-files GAME EXPECTED\n");
        return 2;
    }
    const std::string game = argv[1], expected = argv[2];
    const TestSound tone = ToneSound(4800, 2);
    const struct {
        const char* name;
        int format;
    } files[] = {
        {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"tone.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
    };
    for (const auto& file : files) {
        const std::string path = game + "/" + file.name;
        std::string why;
        const auto decoded = Write(path, tone, file.format) ? lawyer2d::DecodeSoundFile(path, &why) : nullptr;
        if (!decoded) {
            std::fprintf(stderr, "web-sound-files: %s: %s\n", path.c_str(), why.empty() ? "not written" : why.c_str());
            return 1;
        }
        std::ofstream out(expected + "/" + file.name + ".f32", std::ios::binary);
        out.write(reinterpret_cast<const char*>(decoded->samples.data()),
                  static_cast<std::streamsize>(decoded->samples.size() * sizeof(float)));
        if (!out) return 1;
    }
    return 0;
}
