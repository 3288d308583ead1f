/*
 * Turns a folder of JSON recipes into Ogg files. Run checks the recipe names, loads the recipes,
 * renders each as its own task and starts writing only when every task has delivered. The render
 * functions return samples with their target paths and leave the writing to Run, so they can work
 * side by side on recipes that no longer change.
 */
#include "tools/musicgen/Generator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/musicgen/Loudness.hpp"
#include "tools/musicgen/OggFile.hpp"
#include "tools/musicgen/Recipe.hpp"
#include "tools/musicgen/SfxRenderer.hpp"
#include "tools/musicgen/SongRenderer.hpp"

namespace musicgen {

namespace {

struct Output {
  // Relative; Run puts the output folder in front.
  std::filesystem::path path;
  Samples samples;
};

// Balances the layers together before anything is derived from them. Layer i belongs to
// song.layers[i], so the order of the two must match, and the layers must share one length.
std::vector<Output> RenderStage(const SongRecipe& song, int stage) {
  std::vector<Samples> layers = SongRenderer(song).RenderLayers();
  SongRenderer::Balance(layers, song.loudness, Generator::PEAK_DB);
  std::vector<Output> outputs;
  const std::filesystem::path folder = std::filesystem::path("Beats") / std::to_string(stage);
  if (!song.baseLayers.empty()) {
    // Mixed from the balanced layers, so it is in step and in tune with them whatever plays.
    Samples base(layers.front().size(), 0.0);
    const double gain = DbToGain(song.baseGain);
    for (std::size_t i = 0; i < layers.size(); ++i) {
      if (std::find(song.baseLayers.begin(), song.baseLayers.end(), song.layers[i].name) ==
          song.baseLayers.end())
        continue;
      // The gain applies to the base mix only; the layers themselves are still needed at their own
      // level.
      for (std::size_t t = 0; t < base.size(); ++t) base[t] += layers[i][t] * gain;
    }
    outputs.push_back({folder / "base.ogg", std::move(base)});
  }
  // The layers are moved out here, so the base mix has to be finished by now.
  for (std::size_t i = 0; i < layers.size(); ++i)
    outputs.push_back({folder / (song.layers[i].name + ".ogg"), std::move(layers[i])});
  return outputs;
}

// The menu has a single file, so its layers are summed first and the loudness target applies to
// the mix, passed to Balance as a set of one.
std::vector<Output> RenderMenu(const SongRecipe& song) {
  const std::vector<Samples> layers = SongRenderer(song).RenderLayers();
  std::vector<Samples> mix(1, Samples(layers.front().size(), 0.0));
  for (const Samples& layer : layers) {
    for (std::size_t i = 0; i < layer.size(); ++i) mix[0][i] += layer[i];
  }
  SongRenderer::Balance(mix, song.loudness, Generator::PEAK_DB);
  return {{std::filesystem::path("BGM") / "BGM.ogg", std::move(mix[0])}};
}

// Effects come back in recipe order, which is how each one finds its name.
std::vector<Output> RenderEffects(const SfxSetRecipe& set, const std::filesystem::path& folder) {
  std::vector<Samples> effects = SfxRenderer::Render(set);
  std::vector<Output> outputs;
  for (std::size_t i = 0; i < effects.size(); ++i) {
    outputs.push_back({folder / (set.effects[i].name + ".ogg"), std::move(effects[i])});
  }
  return outputs;
}

// The stage number of "stage<N>.json", or 0.
int StageNumber(const std::string& file) {
  // The shortest valid name has 11 characters: "stage", one digit and ".json".
  if (file.size() < 11 || file.rfind("stage", 0) != 0 || file.substr(file.size() - 5) != ".json") return 0;
  // For "stage12.json", 12 characters long, this takes 2 characters from position 5: "12".
  const std::string digits = file.substr(5, file.size() - 10);
  // Two digits at most also keeps std::stoi within range.
  if (digits.empty() || digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return 0;
  return std::stoi(digits);
}

}  // namespace

void Generator::Run(const std::filesystem::path& content, const std::filesystem::path& output,
                    std::ostream& out) {
  if (!std::filesystem::is_directory(content)) throw std::runtime_error(content.string() + ": not a folder");
  std::map<int, std::filesystem::path> stages;
  for (const auto& entry : std::filesystem::directory_iterator(content)) {
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() != ".json" || file == "menu.json" || file == "sfx.json" ||
        file == "cues.json")
      continue;
    const int stage = StageNumber(file);
    // A misspelt recipe stops the run here instead of being skipped unnoticed; "stage0.json" is
    // refused as well.
    if (stage <= 0) {
      throw std::runtime_error(entry.path().string() +
                               ": not a recipe name (stage<N>.json, menu.json, sfx.json, cues.json)");
    }
    // The map sorts by number, so stage 10 follows stage 9.
    stages[stage] = entry.path();
  }
  for (const char* required : {"menu.json", "sfx.json", "cues.json"}) {
    if (!std::filesystem::exists(content / required)) {
      throw std::runtime_error((content / required).string() + ": missing");
    }
  }
  if (stages.empty()) throw std::runtime_error(content.string() + ": no stage<N>.json recipes");

  // Every recipe is read and checked before anything renders, so a mistake costs no time and
  // leaves the output untouched.
  std::vector<std::pair<int, SongRecipe>> songs;
  for (const auto& [stage, path] : stages) songs.emplace_back(stage, Recipe::LoadSong(path, true));
  const SongRecipe menu = Recipe::LoadSong(content / "menu.json", false);
  const SfxSetRecipe effects = Recipe::LoadSfx(content / "sfx.json");
  const SfxSetRecipe cues = Recipe::LoadSfx(content / "cues.json", Recipe::CueNames());

  // Every recipe renders on its own thread; each is deterministic, so the files do not depend on
  // the scheduling.
  std::vector<std::future<std::vector<Output>>> jobs;
  // The tasks hold references to the recipes. These are declared before `jobs`, so if an exception
  // leaves Run the futures go first, and the destructor of a std::async future waits for its task.
  // `songs` must not grow from here on, as that could move its elements.
  for (const auto& [stage, song] : songs) {
    jobs.push_back(
        std::async(std::launch::async, [&song = song, stage = stage] { return RenderStage(song, stage); }));
  }
  jobs.push_back(std::async(std::launch::async, [&menu] { return RenderMenu(menu); }));
  jobs.push_back(std::async(std::launch::async, [&effects] { return RenderEffects(effects, "SFX"); }));
  jobs.push_back(std::async(std::launch::async, [&cues] { return RenderEffects(cues, "BGM"); }));
  std::vector<Output> outputs;
  for (auto& job : jobs) {
    // get() waits for the task and rethrows what it threw, so a failed render ends the run before
    // the first write. Results are taken in launch order: stages, menu, effects, cues.
    for (Output& file : job.get()) outputs.push_back(std::move(file));
  }

  for (const Output& file : outputs) {
    OggFile::Write(output / file.path, file.samples);
    // Measured on the samples handed to the encoder, so the peak of the decoded file can differ
    // slightly.
    double peak = 0.0;
    for (const double value : file.samples) peak = std::max(peak, std::fabs(value));
    char line[256];
    std::snprintf(line, sizeof line, "wrote %-28s %8zu samples %6.3f s  peak %6.2f dBFS\n",
                  file.path.generic_string().c_str(), file.samples.size(),
                  static_cast<double>(file.samples.size()) / SAMPLE_RATE, GainToDb(peak));
    out << line;
  }
}

}  // namespace musicgen
