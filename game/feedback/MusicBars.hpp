#pragma once
// A row of bars that jump with the music of the current level: the latest output samples of every
// sticker's beat track are summed, averaged in equal bands, and each bar stretched vertically. Level
// templates name the component by its class, AudioSpectrum.
#include <map>
#include <memory>
#include <vector>

#include "engine/assets/Reflect.hpp"
#include "engine/render/SpriteAsset.hpp"
#include "game/core/Const.hpp"

namespace game {

class AudioSpectrum : public engine::Behaviour {
 public:
  float rmsValue = 0.0f;
  float dbValue = 0.0f;
  float pitchValue = 0.0f;
  float visualModifier = 50.0f;
  float smoothSpeed = 10.0f;
  float keepPercentage = 0.5f;
  bool act = false;
  int amnVisual = 12;
  // The look of the bars this component makes for itself (the slots stay empty without one). A bar
  // stretches about the sprite's pivot, its centre: a sprite drawn in its upper half grows upwards
  // from its foot.
  std::shared_ptr<engine::SpriteAsset> barSprite;
  glm::vec4 barColor{1.0f};
  float barSpacing = 0.5f;
  bool startOnFirstFrame = false;  // Init and switch on when the level starts
  ENGINE_REFLECT(AudioSpectrum, visualModifier, smoothSpeed, keepPercentage, act, amnVisual, barSprite,
                 barColor, barSpacing, startOnFirstFrame)

  void Init();
  void SpawnLine();
  void AnalyzeSound();
  void UpdateVisual();

  void OnFirstFrame() override;
  void OnFrame() override;

  const std::vector<float>& VisualScale() const { return visualScale; }
  const std::vector<engine::Ref<engine::Object>>& VisualList() const { return visualList; }
  // The band width in samples for the current settings.
  int BandWidth() const;
  // Slot i of the bars (the game supplies the objects).
  void SetBar(std::size_t i, engine::Object* bar);

 private:
  void Gather(std::map<int, std::vector<float>>& blocks, std::vector<float>& into);
  std::vector<float> samples;
  std::vector<float> spectrum;
  float sampleRate = 0.0f;
  std::map<int, std::vector<float>> sampleItem;
  std::map<int, std::vector<float>> spectrumItem;
  std::vector<engine::Ref<engine::Object>> visualList;
  std::vector<float> visualScale;
};

}  // namespace game
