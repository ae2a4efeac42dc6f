/*
 * Plays sounds and music through one process-wide AudioSystem, which pairs the current backend
 * with a mixer. Calls that need output ask it for the playing mixer, which opens the device on
 * demand and again when the backend has changed. Voices and music share ownership of that mixer,
 * so it outlives a stop for as long as a handle refers to it. With no device the handles hold a
 * null mixer, and calls that need one do nothing or give a neutral answer.
 */
#include "sound.h"

#include <cstdio>
#include <mutex>

#include "music_stream.h"
#include "platform/core/load_failure.h"
#include "sound_decoding.h"

namespace lawyer2d {

namespace {

// The mixer and the backend whose device plays it.
class AudioSystem {
public:
    // The backend's record is made first, so that it is destroyed after this.
    AudioSystem() { CurrentBackend(); }
    ~AudioSystem() { Close(); }

    // The mixer the current backend's device pulls from, started (again)
    // when the backend changed; nullptr when nothing pulls.
    std::shared_ptr<Mixer> PlayingMixer() {
        const std::lock_guard<std::mutex> hold(lock_);
        Start();
        return pulls_ ? mixer_ : nullptr;
    }

    std::string SilentBecause() {
        const std::lock_guard<std::mutex> hold(lock_);
        Start();
        return silentBecause_;
    }

    void Close() {
        const std::lock_guard<std::mutex> hold(lock_);
        Stop();
    }

private:
    void Start() {
        // The same backend counts as started even when its device did not open, so a failed
        // opening is not tried again on each call; it takes Close or another backend for a new
        // try. The caller holds lock_.
        if (backend_ && backend_.get() == &CurrentBackend()) return;
        Stop();
        backend_ = CurrentBackendShared();
        mixer_ = std::make_shared<Mixer>();
        const AudioOpening opening = backend_->OpenAudio(*mixer_);
        pulls_ = opening.pulls;
        silentBecause_ = opening.silentBecause;
        if (!silentBecause_.empty() && !told_) {
            std::fprintf(stderr, "%s\n", silentBecause_.c_str());
            told_ = true;
        }
    }

    void Stop() {
        // The device got the mixer by plain reference in Start, so it is closed before mixer_ lets
        // go; the other way round it could pull from a destroyed mixer.
        if (backend_) backend_->CloseAudio();
        backend_.reset();
        mixer_.reset();
        pulls_ = false;
        silentBecause_.clear();
    }

    std::mutex lock_;
    std::shared_ptr<Backend> backend_;
    std::shared_ptr<Mixer> mixer_;
    bool pulls_ = false;
    std::string silentBecause_;
    bool told_ = false; // the line on standard error comes once a process
};

AudioSystem& System() {
    static AudioSystem system;
    return system;
}

} // namespace

// ---- voices

void TVoice::SetVolume(float volume) {
    if (mixer_) mixer_->SetVolume(id_, volume);
}
void TVoice::SetPan(float pan) {
    if (mixer_) mixer_->SetPan(id_, pan);
}
void TVoice::SetPitch(float pitch) {
    if (mixer_) mixer_->SetPitch(id_, pitch);
}
void TVoice::SetLooping(bool looping) {
    if (mixer_) mixer_->SetLooping(id_, looping);
}
void TVoice::Pause() {
    if (mixer_) mixer_->Pause(id_);
}
void TVoice::Resume() {
    if (mixer_) mixer_->Resume(id_);
}
void TVoice::Stop() {
    if (mixer_) mixer_->Stop(id_);
}
bool TVoice::IsPlaying() const { return mixer_ && mixer_->IsPlaying(id_); }
bool TVoice::IsPaused() const { return mixer_ && mixer_->IsPaused(id_); }
double TVoice::Position() const { return mixer_ ? mixer_->Position(id_) : 0.0; }

// ---- music

TMusic::TMusic(std::shared_ptr<Mixer> mixer, std::shared_ptr<MusicStream> stream)
    : mixer_(std::move(mixer)), stream_(std::move(stream)) {}

// Undoes the Attach of LoadMusic. Music loaded without a device was never attached, so there is
// nothing to undo.
TMusic::~TMusic() {
    if (mixer_) mixer_->Detach(stream_);
}

// Playing, pausing and seeking reach the stream only if a mixer was there at loading. Looping and
// volume live in the stream itself, so they can be set and read back even in silence.
void TMusic::Play() {
    if (mixer_) stream_->Play();
}
void TMusic::Pause() {
    if (mixer_) stream_->Pause();
}
void TMusic::Resume() {
    if (mixer_) stream_->Resume();
}
void TMusic::Stop() {
    if (mixer_) stream_->Stop();
}
void TMusic::Seek(double seconds) {
    if (mixer_) stream_->Seek(seconds);
}
void TMusic::SetLooping(bool looping) { stream_->SetLooping(looping); }
bool TMusic::Looping() const { return stream_->Looping(); }
void TMusic::SetVolume(float volume) { stream_->SetVolume(volume); }
float TMusic::Volume() const { return stream_->Volume(); }
bool TMusic::IsPlaying() const { return mixer_ && stream_->IsPlaying(); }
bool TMusic::IsPaused() const { return mixer_ && stream_->IsPaused(); }
double TMusic::Position() const { return mixer_ ? stream_->Position() : 0.0; }
double TMusic::Length() const { return stream_->Length(); }

// ---- the free functions

TSoundPtr LoadSound(const std::string& path) {
    std::string why;
    auto data = DecodeSoundFile(path, &why);
    if (!data) {
        SetLoadFailure(path + ": " + why);
        return nullptr;
    }
    ClearLoadFailure();
    return std::make_shared<TSound>(std::move(data));
}

TMusicPtr LoadMusic(const std::string& path) {
    std::string why;
    auto stream = MusicStream::Open(path, &why);
    if (!stream) {
        SetLoadFailure(path + ": " + why);
        return nullptr;
    }
    // The file is opened first, so a bad one fails with its own reason and without starting the
    // device. A null mixer is no failure: the music is made unattached and stays silent, even if a
    // device opens later.
    auto mixer = System().PlayingMixer();
    if (mixer && !mixer->Attach(stream)) {
        SetLoadFailure(path + ": " + std::to_string(Mixer::kMaxMusic) + " pieces of music are loaded already");
        return nullptr;
    }
    ClearLoadFailure();
    return std::make_shared<TMusic>(std::move(mixer), std::move(stream));
}

TVoice PlaySound(const TSound& sound, float volume, float pan, float pitch, bool looping) {
    auto mixer = System().PlayingMixer();
    if (!mixer) return TVoice({}, {}, sound.Length());
    const VoiceId id = mixer->Play(sound.Data(), {volume, pan, pitch, looping});
    return TVoice(std::move(mixer), id, sound.Length());
}

void SetMasterVolume(float volume) {
    if (auto mixer = System().PlayingMixer()) mixer->SetMasterVolume(volume);
}

float MasterVolume() {
    auto mixer = System().PlayingMixer();
    return mixer ? mixer->MasterVolume() : 1.0f;
}

// Judged by the reason text rather than by pulls_, so a backend that plays nothing has to give a
// reason.
bool SoundAvailable() { return System().SilentBecause().empty(); }

std::string SoundUnavailableBecause() { return System().SilentBecause(); }

void CloseSound() { System().Close(); }

} // namespace lawyer2d
