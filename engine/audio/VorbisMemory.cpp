/*
 * Serves heap requests from whichever instance a thread-local pointer names. The constructor
 * installs itself there and the destructor restores the one before, so instances must end in
 * reverse order of creation. Each block joins its owner's doubly linked list, and Release and
 * Resize find its header just before the pointer they are given.
 */
#include "engine/audio/VorbisMemory.hpp"

#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

thread_local VorbisMemory* current = nullptr;

}  // namespace

// Placed in front of each allocation; keeps the list of live allocations and the requested size.
struct alignas(std::max_align_t) VorbisMemory::Block {
  Block* previous;
  Block* next;
  VorbisMemory* owner;
  std::size_t size;
};

VorbisMemory::VorbisMemory(std::size_t limitBytes) : limit_(limitBytes), outer_(current) {
  current = this;
}

VorbisMemory::~VorbisMemory() {
  while (blocks_) {
    Block* next = blocks_->next;
    std::free(blocks_);
    blocks_ = next;
  }
  current = outer_;
}

void* VorbisMemory::Allocate(std::size_t size) {
  VorbisMemory* memory = current;
  // used_ never exceeds limit_, so the subtraction cannot wrap.
  if (!memory || size == 0 || size > memory->limit_ - memory->used_) return nullptr;
  auto* block = static_cast<Block*>(std::calloc(1, sizeof(Block) + size));
  if (!block) return nullptr;
  *block = {nullptr, memory->blocks_, memory, size};
  if (memory->blocks_) memory->blocks_->previous = block;
  memory->blocks_ = block;
  memory->used_ += size;
  return block + 1;
}

void VorbisMemory::Release(void* pointer) {
  if (!pointer) return;
  Block* block = static_cast<Block*>(pointer) - 1;
  VorbisMemory* memory = block->owner;
  if (block->previous) {
    block->previous->next = block->next;
  } else {
    memory->blocks_ = block->next;
  }
  if (block->next) block->next->previous = block->previous;
  memory->used_ -= block->size;
  std::free(block);
}

void* VorbisMemory::Resize(void* pointer, std::size_t size) {
  if (!pointer) return Allocate(size);
  const std::size_t old = (static_cast<Block*>(pointer) - 1)->size;
  // Both blocks count against the limit during the copy: with limit 100 and 60 used, resizing to
  // 50 fails and the old block stays valid.
  void* fresh = Allocate(size);
  if (!fresh) return nullptr;
  std::memcpy(fresh, pointer, old < size ? old : size);
  Release(pointer);
  return fresh;
}

}  // namespace engine
