# Helpers shared by every module.
#
# Include hygiene: a module's headers are reachable only through a per-module include root
# in the build tree that holds a single link to the module's folder. Linking a module
# propagates its include root, so a module can include exactly the headers of the modules
# it links, and a wrong-way include (the runtime including game code) fails to compile.

if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/Web.cmake)
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)

# Debug builds of the runtime, the game and the generators are optimised for debugging (-Og): the
# sanitizer build's end-to-end runs take less than half the time of -O0, and the debugger still sees
# the variables. Test code itself stays at -O0, which compiles faster.
set(SCRAPBEAT_MODULE_OPTIONS $<$<CONFIG:Debug>:-Og>)

set(SCRAPBEAT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports these falsely in optimised builds (std::string and std::vector internals).
  list(APPEND SCRAPBEAT_WARNINGS -Wno-error=restrict -Wno-error=free-nonheap-object)
endif()
if(EMSCRIPTEN)
  # clang reports a frame task that starts itself again as endless recursion.
  list(APPEND SCRAPBEAT_WARNINGS -Wno-infinite-recursion)
endif()

# Same game everywhere: a fused multiply-add rounds once where a multiply and an add round twice, and
# compilers fuse by default wherever the target has the instruction (ARM, x86 with AVX2 kernels), so
# positions, scores and pixels would differ between machines. Every expression rounds as written.
add_compile_options(-ffp-contract=off)

# Each function and datum in a section of its own, so that the linker drops what nothing calls
# (about a tenth of the game's binary).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections)
endif()

# lld links the many test programs several times faster than the default linker, when it is there.
# (A cross compiler finds no linker by that name.)
if(NOT EMSCRIPTEN AND NOT CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  find_program(SCRAPBEAT_LLD ld.lld)
  if(SCRAPBEAT_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

if(SCRAPBEAT_SANITIZE)
  # float-cast-overflow is not part of "undefined": out-of-range float-to-integer conversions.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
if(SCRAPBEAT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SCRAPBEAT_FUZZ needs clang (the fuzz preset sets it)")
  endif()
  # clang 14 cannot emit coroutines with both coverage and the indirect-call type check ("function").
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize=function
                      -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize=function)
  # Pragmas name GCC-only warnings; a frame task that starts itself again is not recursion.
  list(APPEND SCRAPBEAT_WARNINGS -Wno-unknown-warning-option -Wno-infinite-recursion)
endif()
if(SCRAPBEAT_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# scrapbeat_module(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Declares the library of the module in the current source folder.
function(scrapbeat_module target)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  get_filename_component(parent ${root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${rel})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${rel} SYMBOLIC)
  endif()
  if(M_SOURCES)
    add_library(${target} STATIC ${M_SOURCES})
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
    target_link_libraries(${target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
    target_compile_options(${target} PRIVATE ${SCRAPBEAT_WARNINGS} ${SCRAPBEAT_MODULE_OPTIONS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${root}>)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# scrapbeat_test(<name> SOURCES ... DEPS ...): a GoogleTest program registered with CTest.
function(scrapbeat_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_options(${name} PRIVATE ${SCRAPBEAT_WARNINGS})
  target_compile_definitions(${name} PRIVATE SCRAPBEAT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(EMSCRIPTEN)
    # Under node, on the machine's own files (the golden images, temporary folders).
    target_link_options(${name} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
        -sWASM_ASYNC_COMPILATION=0)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
endfunction()
