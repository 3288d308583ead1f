// musicgen: synthesises the game's music loops and sound effects from the recipes.
//   musicgen CONTENT_DIR OUTPUT_DIR   regenerate every sound (content/music -> assets/Audio)
//   musicgen --check AUDIO_DIR        analyse the generated files (peak, RMS, length, loop seams)
#include <exception>
#include <iostream>
#include <string>

#include "tools/musicgen/AudioCheck.hpp"
#include "tools/musicgen/Generator.hpp"

namespace {

int Usage() {
  std::cerr << "usage: musicgen CONTENT_DIR OUTPUT_DIR\n"
               "       musicgen --check AUDIO_DIR\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string first = argv[1];
  try {
    if (first == "--check") return musicgen::AudioCheck::Run(argv[2], std::cout) ? 0 : 1;
    if (!first.empty() && first[0] == '-') return Usage();
    musicgen::Generator::Run(argv[1], argv[2], std::cout);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "musicgen: " << error.what() << "\n";
    return 1;
  }
}
