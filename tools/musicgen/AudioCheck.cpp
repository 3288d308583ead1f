#include "tools/musicgen/AudioCheck.hpp"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tools/musicgen/Audio.hpp"
#include "tools/musicgen/Loudness.hpp"
#include "tools/musicgen/OggFile.hpp"
#include "tools/musicgen/SongRenderer.hpp"

namespace musicgen {

namespace {

constexpr double FULL_SCALE = 32768.0;
constexpr double PEAK_LIMIT_DB = -1.0;
// An effect counts as silent at its ends below this (16-bit steps, -36 dBFS: above the Vorbis
// coding noise that an attack near the start smears into the first samples).
constexpr int EDGE_LIMIT = 512;
// Lossy coding leaves a little noise at a loop's seam (a tenth of the RMS or so); a loop cut at the
// wrong place jumps by about its whole amplitude.
constexpr double SEAM_NOISE_PER_RMS = 0.25;

std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

}  // namespace

bool AudioCheck::Run(const std::filesystem::path& audioDir, std::ostream& out) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(audioDir)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(audioDir)) {
      if (entry.is_regular_file() && entry.path().extension() == ".ogg") files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    out << "no Ogg Vorbis files under " << audioDir.string() << "\n";
    return false;
  }

  bool ok = true;
  std::map<std::filesystem::path, std::vector<Samples>> stages;
  // A stage's base layer plays under a page with no sticker and gives way as the first layer
  // comes in, so it is checked together with any one layer, not with all of them.
  std::map<std::filesystem::path, Samples> bases;
  out << Line("%-30s %8s %8s %9s %7s %8s %8s  %s\n", "file", "peak dB", "rms dB", "samples", "seconds",
              "seam/rms", "max/rms", "");
  for (const auto& path : files) {
    const std::string name = std::filesystem::relative(path, audioDir).generic_string();
    OggFile::Contents sound = OggFile::Read(path);
    Samples x;
    for (const std::int16_t value : sound.samples) x.push_back(value / FULL_SCALE);
    const std::size_t n = x.size();
    double peak = 0.0, power = 0.0, maxJump = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      peak = std::max(peak, std::fabs(x[i]));
      power += x[i] * x[i];
      if (i > 0) maxJump = std::max(maxJump, std::fabs(x[i] - x[i - 1]));
    }
    const double rms = n == 0 ? 0.0 : std::sqrt(power / static_cast<double>(n));
    // The result cues next to the menu loop play once, like the effects.
    const bool loop = name.rfind("Beats/", 0) == 0 || name == "BGM/BGM.ogg";
    std::string verdict;
    if (sound.channels != 1 || sound.sampleRate != static_cast<int>(SAMPLE_RATE) || n < 2 || rms <= 0.0) {
      verdict = "FORMAT";
    } else if (loop) {
      // The seam is smooth when it jumps no further than neighbouring samples inside the loop do
      // (give or take the coding noise).
      const double seam = std::fabs(x[n - 1] - x[0]);
      if (seam > maxJump + SEAM_NOISE_PER_RMS * rms) verdict = "CLICK";
      out << Line("%-30s %8.2f %8.2f %9zu %7.3f %8.3f %8.3f  %s\n", name.c_str(), GainToDb(peak),
                  GainToDb(rms), n, static_cast<double>(n) / SAMPLE_RATE, seam / rms, maxJump / rms,
                  verdict.c_str());
    } else {
      if (std::abs(sound.samples.front()) > EDGE_LIMIT || std::abs(sound.samples.back()) > EDGE_LIMIT)
        verdict = "EDGES";
      out << Line("%-30s %8.2f %8.2f %9zu %7.3f %8s %8s  %s\n", name.c_str(), GainToDb(peak), GainToDb(rms),
                  n, static_cast<double>(n) / SAMPLE_RATE, "-", "-", verdict.c_str());
    }
    if (peak > DbToGain(PEAK_LIMIT_DB) && verdict.empty()) verdict = "PEAK";
    ok = ok && verdict.empty();
    if (name.rfind("Beats/", 0) == 0 && path.filename() == "base.ogg")
      bases[path.parent_path()] = std::move(x);
    else if (name.rfind("Beats/", 0) == 0)
      stages[path.parent_path()].push_back(std::move(x));
  }

  out << Line("\n%-12s %7s %9s %9s %12s %14s  %s\n", "stage", "layers", "samples", "mix LUFS", "mix peak dB",
              "worst peak dB", "");
  for (const auto& [folder, layers] : stages) {
    const std::string name = std::filesystem::relative(folder, audioDir).generic_string();
    const bool same = std::all_of(layers.begin(), layers.end(), [&](const Samples& layer) {
      return layer.size() == layers.front().size();
    });
    std::string verdict;
    double mixPeak = 0.0, worst = 0.0, loudness = 0.0;
    if (!same) {
      verdict = "LENGTHS DIFFER";
    } else {
      Samples mix(layers.front().size(), 0.0);
      for (const Samples& layer : layers) {
        for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += layer[i];
      }
      for (const double value : mix) mixPeak = std::max(mixPeak, std::fabs(value));
      loudness = Loudness::Measure(mix, true);
      worst = SongRenderer::WorstPeak(layers);
      if (worst > DbToGain(PEAK_LIMIT_DB)) verdict = "PEAK";
      if (auto base = bases.find(folder); base != bases.end()) {
        for (const Samples& layer : layers) {
          if (base->second.size() != layer.size()) {
            verdict = "BASE LENGTH";
          } else if (SongRenderer::WorstPeak({base->second, layer}) > DbToGain(PEAK_LIMIT_DB)) {
            verdict = "BASE PEAK";
          }
        }
      }
    }
    out << Line("%-12s %7zu %9zu %9.2f %12.2f %14.2f  %s\n", name.c_str(), layers.size(),
                layers.front().size(), loudness, GainToDb(mixPeak), GainToDb(worst), verdict.c_str());
    ok = ok && verdict.empty();
  }
  out << (ok ? "all checks passed\n" : "some checks FAILED\n");
  return ok;
}

}  // namespace musicgen
