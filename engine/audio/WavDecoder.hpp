#pragma once
// RIFF/WAVE reader: integer PCM of 8, 16, 24 or 32 bits and 32-bit float, mono or stereo, also in
// the extensible layout. Every length field is checked against the bytes actually present.
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/PcmBuffer.hpp"

namespace engine {

// Decodes a whole WAV file. On failure returns false and says why in `error`.
bool DecodeWav(std::span<const std::uint8_t> bytes, PcmBuffer& out, std::string& error);

}  // namespace engine
