// web-sound-files GAME EXPECTED: the sound files of the browser test of
// formats. One stereo tone at 48 kHz goes into GAME as WAV, FLAC, Ogg Vorbis,
// Opus and AIFF; beside each in EXPECTED, NAME.f32 holds what the desktop
// decodes of it (interleaved floats, little-endian), which the page must
// play. The tone also goes into GAME as an AU file and, one channel of it,
// as a GSM 6.10 WAV file, which the page refuses.
// mixed.f32 holds the desktop mixer's first kMixedFrames frames of the WAV
// played at volume 0.5, pan 0.3, pitch 1.5, looping, as the page plays it.

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_decoding.h"
#include "platform/audio/sound_fixtures.h"

namespace {

constexpr int kMixedFrames = 9600; // at pitch 1.5 the tone three times over

bool WriteFloats(const std::string& path, const std::vector<float>& samples) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * sizeof(float)));
    return static_cast<bool>(out);
}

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
        {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},   {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},   {"tone.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
        {"tone.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
    };
    for (const auto& file : files) {
        const std::string path = game + "/" + file.name;
        std::string why;
        const auto decoded = Write(path, tone, file.format) ? lawyer2d::DecodeSoundFile(path, &why) : nullptr;
        if (!decoded) {
            std::fprintf(stderr, "web-sound-files: %s: %s\n", path.c_str(), why.empty() ? "not written" : why.c_str());
            return 1;
        }
        if (!WriteFloats(expected + "/" + file.name + ".f32", decoded->samples)) return 1;
    }
    if (!Write(game + "/tone.au", tone, SF_FORMAT_AU | SF_FORMAT_PCM_16)) return 1;
    if (!Write(game + "/tone-gsm.wav", ToneSound(4800, 1), SF_FORMAT_WAV | SF_FORMAT_GSM610)) return 1;
    lawyer2d::Mixer mixer;
    mixer.Play(lawyer2d::DecodeSoundFile(game + "/tone.wav"), {0.5f, 0.3f, 1.5f, true});
    std::vector<float> mixed(static_cast<std::size_t>(kMixedFrames) * lawyer2d::kAudioChannels);
    for (int done = 0; done < kMixedFrames; done += lawyer2d::kAudioBufferFrames)
        mixer.RenderAudio(mixed.data() + static_cast<std::size_t>(done) * lawyer2d::kAudioChannels,
                          std::min(lawyer2d::kAudioBufferFrames, kMixedFrames - done));
    return WriteFloats(expected + "/mixed.f32", mixed) ? 0 : 1;
}
