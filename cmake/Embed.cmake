# Writes a binary file into a C++ source as a byte array, so the program carries it without
# reading a file at run time:
#   cmake -DINPUT=<file> -DOUTPUT=<source.cpp> -DNAMESPACE=<ns> -DSYMBOL=<NAME> -P Embed.cmake
# defines <ns>::<NAME> (const unsigned char[]) and <ns>::<NAME>_SIZE (std::size_t).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line.
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp "// Generated from ${INPUT} by cmake/Embed.cmake.
#include <cstddef>

namespace ${NAMESPACE} {
extern const unsigned char ${SYMBOL}[${size}];
extern const std::size_t ${SYMBOL}_SIZE;
const unsigned char ${SYMBOL}[${size}] = {
${bytes}
};
const std::size_t ${SYMBOL}_SIZE = ${size};
}  // namespace ${NAMESPACE}
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
