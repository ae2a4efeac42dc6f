#pragma once

#include "platform/core/backend.h"

namespace lawyer2d {

// The page's sound device: a Web Audio context at the mixer's rate whose
// ScriptProcessorNode pulls kWebAudioBufferFrames stereo frames from the
// source at a time, in kAudioBufferFrames pieces, so that the game's
// commands take effect at the same boundaries as on the desktop. The page
// has no threads: the node's callback runs on the page's one thread while
// the program waits for the next frame, and never while it runs.
//
// Latency: 1024 frames a callback (21 ms at 48 kHz); the node holds two
// such buffers, so a sound is heard about 43 ms after the call that plays
// it, plus what the output device adds.
//
// Browsers start sound only after a gesture: the context starts suspended
// and resumes at the page's first key, click or touch. Until then the mixer
// is pulled silently at the output's pace, so voices run and end as they
// would be heard. The page (and its tests) find the context and the node
// the mix comes out of as Module.audioContext and Module.audioNode; a
// function set as Module.audioTap gets each buffer the node puts out (left
// and right), as it goes out.
class WebAudioDevice {
public:
    static constexpr int kWebAudioBufferFrames = 1024;

    ~WebAudioDevice() { Close(); }
    AudioOpening Open(AudioSource& source);
    void Close();

private:
    bool open_ = false;
};

} // namespace lawyer2d
