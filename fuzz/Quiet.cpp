// Linked into every target: the loaders' log lines would drown libFuzzer's own output.
#include "engine/core/Log.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::Echo(false);
  return 0;
}
