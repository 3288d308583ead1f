/*
 * Drives audio sources through whole runtime frames with no sink device and checks what they put
 * out. Each test builds a Runtime, adds the AudioSystem before creating sources, then steps Frame
 * by hand. Tone supplies the looping clip and Peak measures the loudness of a source's recent
 * output.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/anim/Tween.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"

using namespace engine;

namespace {

constexpr int RATE = 48000;

// A tenth of a second holds 4800 samples, exactly 44 periods of 440 Hz, so the loop has no jump at
// the wrap.
std::shared_ptr<AudioClip> Tone(float amplitude) {
  std::vector<float> samples(RATE / 10);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = amplitude * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / RATE);
  return std::const_pointer_cast<AudioClip>(AudioClip::FromSamples("tone", samples, 1, RATE, RATE));
}

// 1024 samples span about nine periods of the tone, so a crest always falls inside the window.
float Peak(const AudioSource& source) {
  std::array<float, 1024> out{};
  source.GetOutputData(out, 0);
  float peak = 0.0f;
  for (float s : out) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(AudioSourceTest, ARealTimeVolumeFadeFinishesWhileTimeIsFrozen) {
  Runtime rt;
  rt.AddSystem<AudioSystem>(AudioSinkKind::NONE, RATE);
  AnimationSystem::Of(rt);
  auto* source = rt.CreateObject("beat")->AddComponent<AudioSource>();
  source->Clip(Tone(0.5f));
  source->Loop(true);
  source->Volume(0.0f);
  source->Play();
  rt.GetClock().timeScale = 0.0;
  bool done = false;
  Tween::Float(
      source, [source] { return source->Volume(); }, [source](float v) { source->Volume(v); }, 1.0f, 0.5f)
      ->RealTime(true)
      ->OnComplete([&] { done = true; });
  // 40 frames last about 0.67 s: the 0.5 s fade ends with enough time left to fill Peak's window
  // at full volume.
  for (int i = 0; i < 40; ++i) rt.Frame(1.0 / 60);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
  EXPECT_NEAR(Peak(*source), 0.5f, 0.02f);  // the source is heard at full volume
}

TEST(AudioSourceTest, MutedAndStoppedSourcesContributeNothing) {
  Runtime rt;
  rt.AddSystem<AudioSystem>(AudioSinkKind::NONE, RATE);
  auto* a = rt.CreateObject("a")->AddComponent<AudioSource>();
  auto* b = rt.CreateObject("b")->AddComponent<AudioSource>();
  for (auto* s : {a, b}) {
    s->Clip(Tone(0.4f));
    s->Loop(true);
    s->Play();
  }
  b->Mute(true);
  for (int i = 0; i < 10; ++i) rt.Frame(1.0 / 60);
  EXPECT_GT(Peak(*a), 0.3f);
  EXPECT_FLOAT_EQ(Peak(*b), 0.0f);
  a->Stop();
  // Ten frames are 8000 samples, which pushes the sound from before Stop out of the 1024-sample
  // window.
  for (int i = 0; i < 10; ++i) rt.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(Peak(*a), 0.0f);
  EXPECT_FALSE(a->IsPlaying());
}

}  // namespace
