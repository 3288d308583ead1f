# The WebAssembly build (emscripten): the libraries come from the prefix that scripts/web-deps.sh
# fills, never from the host's folders.
set(SCRAPBEAT_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/web-deps.sh installed the WebAssembly builds of the libraries")
if(NOT EXISTS ${SCRAPBEAT_WEB_DEPS}/.built)
  message(FATAL_ERROR "No web dependencies in ${SCRAPBEAT_WEB_DEPS}: run scripts/web-deps.sh first")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${SCRAPBEAT_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${SCRAPBEAT_WEB_DEPS})
include_directories(SYSTEM ${SCRAPBEAT_WEB_DEPS}/include)

# emscripten's libc++ keeps coroutines under std::experimental; a small header maps them into std.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/engine/backend/web/compat)
# Frame tasks hand over by symmetric transfer, which needs tail calls to keep the stack flat.
# Exceptions are WebAssembly's own: with emscripten's JavaScript exceptions every call that may
# throw goes out through a JavaScript trampoline, a fifth of the game's time under node.
add_compile_options(-fwasm-exceptions -mtail-call)
# The renderer's portable SIMD kernels use WebAssembly's 128-bit vectors (every current browser).
add_compile_options(-msimd128)
# That clang deprecates the coroutine mapping above and does not know GCC's warning groups that some
# sources switch off.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)
add_link_options(-fwasm-exceptions -mtail-call)

add_library(box2d STATIC IMPORTED)
set_target_properties(box2d PROPERTIES IMPORTED_LOCATION ${SCRAPBEAT_WEB_DEPS}/lib/libbox2d.a)
