#pragma once
// Renders a song recipe into its layers: every layer is one period of a seamless loop, and all the
// layers of a song have the same length, a whole number of samples.
#include <cstdint>
#include <vector>

#include "tools/musicgen/Audio.hpp"
#include "tools/musicgen/Harmony.hpp"
#include "tools/musicgen/Random.hpp"
#include "tools/musicgen/Recipe.hpp"

namespace musicgen {

class SongRenderer {
 public:
  explicit SongRenderer(const SongRecipe& song);

  // Every layer with its echoes and room, at its own level.
  std::vector<Samples> RenderLayers() const;

  // The highest peak any combination of the layers reaches, each at any volume from silent to
  // full: per sample the larger of the summed positive and the summed negative parts.
  static double WorstPeak(const std::vector<Samples>& layers);
  // Scales all layers by one gain so the full mix reaches `loudness` (LUFS) unless that would let
  // WorstPeak exceed `peakDb`; returns the gain.
  static double Balance(std::vector<Samples>& layers, double loudness, double peakDb);

 private:
  Samples RenderLayer(std::size_t index) const;
  void RenderVoice(const VoiceRecipe& voice, std::size_t layerIndex, std::size_t voiceIndex, Samples& dry,
                   Samples& reverbSend, Samples& delaySend) const;
  // Where a beat of the straight grid falls once swing is applied.
  double SwungBeat(double beat) const;
  std::int64_t SampleAt(double beat) const;

  const SongRecipe& song_;
  Harmony harmony_;
  std::size_t loopLength_;
};

}  // namespace musicgen
