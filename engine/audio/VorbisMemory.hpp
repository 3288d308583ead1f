#pragma once
// The Vorbis decoder's heap. While an instance lives, every allocation the decoder makes on this
// thread comes from it: zero-filled, capped at a byte limit, and tracked, so that memory the decoder
// loses on its error paths is freed when the instance goes away.
#include <cstddef>

namespace engine {

class VorbisMemory {
 public:
  explicit VorbisMemory(std::size_t limitBytes);
  ~VorbisMemory();
  VorbisMemory(const VorbisMemory&) = delete;
  VorbisMemory& operator=(const VorbisMemory&) = delete;

  // The decoder's malloc, free and realloc. Without a live instance on the thread, or past the
  // limit, Allocate returns null (which the decoder reports as out of memory).
  static void* Allocate(std::size_t size);
  static void Release(void* pointer);
  static void* Resize(void* pointer, std::size_t size);

 private:
  struct Block;

  Block* blocks_ = nullptr;
  std::size_t used_ = 0;
  std::size_t limit_;
  VorbisMemory* outer_;
};

}  // namespace engine
