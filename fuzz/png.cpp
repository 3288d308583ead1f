// PNG images: any bytes decode within the size limit or are refused, never a fault.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/render/Texture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Texture texture;
  if (texture.LoadPngFromMemory(std::span(data, size), "fuzz") &&
      std::int64_t{texture.Width()} * texture.Height() > engine::Texture::MAX_DECODED_PIXELS)
    std::abort();
  return 0;
}
