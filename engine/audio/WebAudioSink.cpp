/*
 * Plays the mixer through a Web Audio script processor. Open hands the sink's address to the page,
 * whose processor passes it back to WebAudioPull for each block, and Pull renders into a buffer
 * that the page then copies out. The page-side objects live in one slot on Module, shared by
 * opening, pausing and closing. The sink must therefore stay at its address until its destructor
 * has closed the context.
 */
#include "engine/audio/WebAudioSink.hpp"

#include <emscripten.h>

#include <span>

#include "engine/audio/Mixer.hpp"

namespace engine {

namespace {

// The processor asks for a block; the mixed, interleaved frames are split into the two channels.
// The context starts (or resumes) on the first gesture, as browsers allow sound only after one.
// clang-format off
EM_JS(int, WebAudioOpen, (void* sink, int rate, int frames), {
  var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
  if (!Context) return 0;
  var context;
  try {
    context = new Context({sampleRate : rate, latencyHint : "interactive"});
  } catch (e) {
    context = new Context();
  }
  var node = context.createScriptProcessor(frames, 0, 2);
  node.onaudioprocess = function(event) {
    var out = event.outputBuffer;
    var n = out.length;
    var data = _WebAudioPull(sink, n);
    var left = out.getChannelData(0), right = out.getChannelData(1);
    // HEAPF32 is indexed in floats, so the byte address is divided by 4: address 4096 becomes
    // index 1024.
    var base = data >> 2;
    for (var i = 0; i < n; ++i) {
      left[i] = HEAPF32[base + 2 * i];
      right[i] = HEAPF32[base + 2 * i + 1];
    }
  };
  node.connect(context.destination);
  var state = {context : context, node : node, paused : false};
  var resume = function() {
    // A touch during a pause must not start the sound again, so the flag is checked as well as the
    // context's state.
    if (!state.paused && context.state !== "running") context.resume();
  };
  [ "pointerdown", "touchend", "keydown", "mousedown" ].forEach(
      function(name) { globalThis.addEventListener(name, resume, true); });
  state.resume = resume;
  Module.scrapbeatAudio = state;
  return 1;
});

EM_JS(void, WebAudioPause, (int paused), {
  var state = Module.scrapbeatAudio;
  if (!state) return;
  state.paused = !!paused;
  if (paused)
    state.context.suspend();
  else
    state.resume();
});

EM_JS(void, WebAudioClose, (), {
  var state = Module.scrapbeatAudio;
  if (!state) return;
  state.node.disconnect();
  state.node.onaudioprocess = null;
  state.context.close();
  Module.scrapbeatAudio = null;
});
// clang-format on

}  // namespace

// The buffer grows but never shrinks, and the span limits mixing to the request. The returned
// pointer holds until a later call has to grow the buffer.
const float* WebAudioSink::Pull(int frames) {
  std::size_t samples = static_cast<std::size_t>(frames) * 2;
  if (samples > buffer_.size()) buffer_.resize(samples);
  mixer_.Render(std::span<float>(buffer_.data(), samples));
  return buffer_.data();
}

std::unique_ptr<WebAudioSink> WebAudioSink::Open(Mixer& mixer, std::string& error) {
  std::unique_ptr<WebAudioSink> sink(new WebAudioSink(mixer));
  if (!WebAudioOpen(sink.get(), mixer.OutputSampleRate(), BUFFER_FRAMES)) {
    error = "this browser has no Web Audio";
    return nullptr;
  }
  return sink;
}

WebAudioSink::~WebAudioSink() {
  WebAudioClose();
}

void WebAudioSink::Paused(bool paused) {
  paused_ = paused;
  WebAudioPause(paused ? 1 : 0);
}

}  // namespace engine

// The page's audio processor calls in here for every block.
extern "C" EMSCRIPTEN_KEEPALIVE const float* WebAudioPull(void* sink, int frames) {
  return static_cast<engine::WebAudioSink*>(sink)->Pull(frames);
}
