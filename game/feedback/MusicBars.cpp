/*
 * Drives a row of bars from the beat tracks of the current level's items. Init sizes the buffers
 * and slots and must come before SetBar, because it empties the slots. Each frame Gather adds the
 * tracks' output into both buffers, AnalyzeSound takes the loudness from one, and UpdateVisual
 * stretches the bars from the other, then zeroes both so the next frame's sums start afresh.
 */
#include "game/feedback/MusicBars.hpp"

#include <cmath>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/PortableMath.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/core/GameManager.hpp"
#include "game/gameplay/Item.hpp"
#include "game/gameplay/LevelController.hpp"

namespace game {

void AudioSpectrum::Init() {
  samples.assign(Const::SAMPLE_SIZE, 0.0f);
  spectrum.assign(Const::SAMPLE_SIZE, 0.0f);
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  sampleRate = audio ? static_cast<float>(audio->GetMixer().OutputSampleRate()) : 0.0f;
  SpawnLine();
  sampleItem.clear();
  spectrumItem.clear();
}

void AudioSpectrum::SpawnLine() {
  // A negative count becomes 0. Both lists get the same length, which lets UpdateVisual index
  // visualList after checking only visualScale.
  int count = std::max(0, amnVisual);
  visualScale.assign(static_cast<std::size_t>(count), 0.0f);
  visualList.assign(static_cast<std::size_t>(count), nullptr);
}

void AudioSpectrum::SetBar(std::size_t i, engine::Object* bar) {
  if (i < visualList.size()) visualList[i] = bar;
}

void AudioSpectrum::OnFirstFrame() {
  if (!startOnFirstFrame) return;
  Init();
  // The bars stand in a row centred on this object, each stretching about its sprite's pivot.
  if (barSprite && !visualList.empty()) {
    // 12 bars at 0.5 span 5.5, so they stand from -2.75 to 2.75.
    float width = barSpacing * static_cast<float>(visualList.size() - 1);
    for (std::size_t i = 0; i < visualList.size(); ++i) {
      engine::Object* bar = engine::CreateObject("Bar" + std::to_string(i), GetObject());
      bar->layer = GetObject()->layer;
      bar->transform.localPosition = {-width / 2.0f + barSpacing * static_cast<float>(i), 0.0f, 0.0f};
      auto* sprite = bar->AddComponent<engine::SpriteRenderer>();
      sprite->sprite = barSprite;
      sprite->color = barColor;
      sprite->sortingOrder = 3;
      SetBar(i, bar);
    }
  }
  act = true;
}

void AudioSpectrum::OnFrame() {
  // act can be set from data before Init has run; the empty buffer then holds the frame back.
  if (!act || samples.empty()) return;
  AnalyzeSound();
  UpdateVisual();
}

void AudioSpectrum::Gather(std::map<int, std::vector<float>>& blocks, std::vector<float>& into) {
  GameManager* gm = GameManager::Instance();
  LevelController* level = gm ? gm->LevelController() : nullptr;
  if (level)
    for (std::size_t k = 0; k < level->itemList.size(); ++k) {
      const auto& item = level->itemList[k];
      if (!item || !item->ItemBeat()) continue;
      std::vector<float> block(Const::SAMPLE_SIZE, 0.0f);
      item->ItemBeat()->GetOutputData(block, 0);
      blocks[static_cast<int>(k)] = std::move(block);
    }
  for (const auto& [k, block] : blocks)
    for (std::size_t i = 0; i < into.size() && i < block.size(); ++i) into[i] += block[i];
  blocks.clear();
}

void AudioSpectrum::AnalyzeSound() {
  Gather(sampleItem, samples);
  // Filled by the same kind of GetOutputData call, so spectrum holds summed waveform samples
  // rather than frequencies.
  Gather(spectrumItem, spectrum);
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  rmsValue = static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
  // 0 dB is an RMS of 0.1, so 0.01 gives -20. Silence has no logarithm and is pinned at -160.
  dbValue = rmsValue > 0.0f ? 20.0f * engine::math::Log10(rmsValue / 0.1f) : -160.0f;
  pitchValue = 0.0f;
}

int AudioSpectrum::BandWidth() const {
  if (amnVisual < 1) return 0;
  // The cast applies before the division: 1024 samples with 0.5 kept and 12 bars would give 512 /
  // 12 = 42, leaving 8 unused.
  return static_cast<int>(keepPercentage * static_cast<float>(Const::SAMPLE_SIZE)) / amnVisual;
}

void AudioSpectrum::UpdateVisual() {
  if (amnVisual >= 1 && !visualScale.empty()) {
    int w = BandWidth();
    for (int i = 0; i < amnVisual && i < static_cast<int>(visualScale.size()); ++i) {
      float a = 0.0f;
      for (int j = 0; j < w && i * w + j < static_cast<int>(spectrum.size()); ++j) a += spectrum[i * w + j];
      a = w > 0 ? a / static_cast<float>(w) : 0.0f;
      float& scale = visualScale[i];
      // Falls at a steady rate but jumps up at once: an average of 0.2 lifts scale to at least 1,
      // a bar height of 2.
      scale -= engine::Time::DeltaTime() * smoothSpeed;
      if (scale < a * 5.0f) scale = a * 5.0f;
      if (engine::Object* bar = visualList[i].Get()) bar->transform.localScale = {1.0f, 1.0f + scale, 1.0f};
    }
  }
  std::fill(samples.begin(), samples.end(), 0.0f);
  std::fill(spectrum.begin(), spectrum.end(), 0.0f);
}

}  // namespace game
