#pragma once
// The analysis behind "musicgen --check": reads the generated files back and reports, per file,
// peak, RMS, length and the jump at the loop seam, and per stage whether its layers share one
// length and how high any combination of them can peak.
#include <filesystem>
#include <ostream>

namespace musicgen {

class AudioCheck {
 public:
  // Prints the table for every sound file under `audioDir`; returns false when a rule is broken (layers
  // of a stage differ in length, a mix of layers peaks above -1 dBFS, a seam jumps further than
  // the loop ever does inside, an effect does not start and end silent).
  static bool Run(const std::filesystem::path& audioDir, std::ostream& out);
};

}  // namespace musicgen
