#include "web_audio_device.h"

#include <emscripten.h>

#include <algorithm>
#include <array>

namespace lawyer2d {

namespace {

std::array<float, WebAudioDevice::kWebAudioBufferFrames * kAudioChannels> rendered;

// Starts the page's context and node; false when the browser has no Web
// Audio. render(count) is lawyer2d_web_render_audio: it fills the buffer
// and answers where it lies.
EM_JS(int, StartPageAudio, (void* source, int rate, int frames, int piece), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try {
        context = new Context({sampleRate : rate, latencyHint : 'interactive'});
    } catch (error) {
        return 0;
    }
    var render = function(count) { return _lawyer2d_web_render_audio(source, count) >> 2; };
    var node = context.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = function(event) {
        var output = event.outputBuffer;
        var left = output.getChannelData(0);
        var right = output.getChannelData(1);
        for (var done = 0; done < output.length;) {
            var count = Math.min(output.length - done, frames);
            var at = render(count);
            var samples = HEAPF32; // taken afresh: memory may have grown
            for (var i = 0; i < count; ++i) {
                left[done + i] = samples[at + 2 * i];
                right[done + i] = samples[at + 2 * i + 1];
            }
            done += count;
        }
        if (Module['audioTap']) Module['audioTap'](left, right);
    };
    node.connect(context.destination);
    // Until the context runs, the mixer is pulled at the output's pace and
    // its samples dropped (at most a second's worth after a stall); not once
    // a gesture has asked for the output, so that what the gesture started
    // is heard whole.
    var last = performance.now();
    var owed = 0;
    var resuming = false; // a gesture asked for the output: the node pulls next
    var timer = setInterval(
        function() {
            var now = performance.now();
            if (context.state == 'running' || resuming) {
                owed = 0;
            } else {
                owed = Math.min(owed + (now - last) * rate / 1000, rate);
                for (; owed >= piece; owed -= piece) render(piece);
            }
            last = now;
        },
        20);
    var gestures = [ 'keydown', 'mousedown', 'pointerdown', 'touchend' ];
    var resume = function() {
        if (context.state != 'suspended' || resuming) return;
        resuming = true;
        context.resume().then(
            function() { resuming = false; }, function() { resuming = false; });
    };
    gestures.forEach(function(type) { window.addEventListener(type, resume, true); });
    Module['audioContext'] = context;
    Module['audioNode'] = node;
    Module['stopPageAudio'] = function() {
        node.onaudioprocess = null;
        node.disconnect();
        clearInterval(timer);
        gestures.forEach(function(type) { window.removeEventListener(type, resume, true); });
        context.close();
        delete Module['audioContext'];
        delete Module['audioNode'];
        delete Module['stopPageAudio'];
    };
    return 1;
});

EM_JS(void, StopPageAudio, (), {
    if (Module['stopPageAudio']) Module['stopPageAudio']();
});

} // namespace

AudioOpening WebAudioDevice::Open(AudioSource& source) {
    Close();
    open_ = StartPageAudio(&source, kAudioRate, kWebAudioBufferFrames, kAudioBufferFrames) != 0;
    if (!open_) return {false, "This browser offers no Web Audio; the game runs silent"};
    return {true, {}};
}

void WebAudioDevice::Close() {
    if (open_) StopPageAudio();
    open_ = false;
}

} // namespace lawyer2d

// The page's side of the device: count frames (at most
// kWebAudioBufferFrames) from source, in pieces of at most
// kAudioBufferFrames, into a buffer the page reads.
extern "C" EMSCRIPTEN_KEEPALIVE float* lawyer2d_web_render_audio(lawyer2d::AudioSource* source, int count) {
    using lawyer2d::kAudioBufferFrames;
    using lawyer2d::kAudioChannels;
    count = std::clamp(count, 0, lawyer2d::WebAudioDevice::kWebAudioBufferFrames);
    for (int done = 0; done < count;) {
        const int piece = std::min(count - done, kAudioBufferFrames);
        source->RenderAudio(lawyer2d::rendered.data() + static_cast<std::ptrdiff_t>(done) * kAudioChannels, piece);
        done += piece;
    }
    return lawyer2d::rendered.data();
}
