#pragma once
// ENGINE_ASSERT(condition, message): an invariant of the runtime's own code, one that no input or
// asset can break. Written where the code already copes with the broken case:
//
//   if (!ENGINE_ASSERT(i < list.size(), "the list only shrinks between passes")) break;
//
// In the debug and sanitizer builds (ENGINE_ASSERTS defined) a broken invariant reports its file,
// line, condition and message and aborts, so the fault shows where it happens; in release builds
// the condition is only the test of the graceful path after it. Either way the macro is the
// condition's value.

namespace engine {

#if defined(ENGINE_ASSERTS)
inline constexpr bool ASSERTS_ON = true;
#else
inline constexpr bool ASSERTS_ON = false;
#endif

// Called with a broken invariant; the default handler writes it to stderr and aborts.
using AssertHandler = void (*)(const char* condition, const char* message, const char* file, int line);
// Replaces the handler (a test's handler may return, and the graceful path then runs); returns the
// previous one. nullptr restores the default.
AssertHandler SetAssertHandler(AssertHandler handler);
void AssertFailed(const char* condition, const char* message, const char* file, int line);

// The value of the condition, reporting it when it is false and asserts are on.
inline bool AssertHolds(bool holds, const char* condition, const char* message, const char* file, int line) {
  if (ASSERTS_ON && !holds) AssertFailed(condition, message, file, line);
  return holds;
}

}  // namespace engine

#define ENGINE_ASSERT(condition, message) \
  ::engine::AssertHolds(static_cast<bool>(condition), #condition, message, __FILE__, __LINE__)
