#pragma once
// Ogg Vorbis reader. The Ogg page structure (lengths, checksums, end of stream) is verified before
// the Vorbis decoder sees any byte, so truncated or damaged files are refused up front.
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/PcmBuffer.hpp"

namespace engine {

// Checks that the bytes are a complete single-stream Ogg file with intact pages.
bool ValidateOggPages(std::span<const std::uint8_t> bytes, std::string& error);

// Decodes a whole Ogg Vorbis file (mono or stereo). On failure returns false and says why in `error`.
bool DecodeVorbis(std::span<const std::uint8_t> bytes, PcmBuffer& out, std::string& error);

}  // namespace engine
