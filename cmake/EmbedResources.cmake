# Writes a C++ source holding the bytes of a .res file and registering them at start-up.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Break the array into lines of 32 bytes, so compilers and editors stay comfortable.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.
#include \"platform/kernel/ModuleResources.h\"

namespace {
alignas(4) const unsigned char resourceBytes[${byte_count} + 1] = {
${bytes}
0};
const bool registered = plat::kernel::RegisterModuleResources(std::span<const std::uint8_t>(resourceBytes, ${byte_count}));
}  // namespace
")
