// The data bytes a damaged or whole sub-block chain yields, however the reads are cut: the LZW
// decoder takes its code bytes a window at a time and must get the same run as one read would.
#include "platform/codecs/GifSubBlockReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using plat::codecs::GifSubBlockReader;

// Reads the whole chain in reads of `step` bytes, then once more to see the end stays the end.
// A read that comes back short is taken as the end, so one that stops early shows as bytes
// missing.
Bytes ReadAll(const Bytes& chain, std::size_t step)
{
    GifSubBlockReader reader(chain);
    Bytes got;
    Bytes buffer(step);
    for (;;) {
        const std::size_t n = reader.Read(buffer);
        got.insert(got.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
        if (n < step) {
            EXPECT_EQ(reader.Read(buffer), 0u) << "a read after the end";
            return got;
        }
    }
}

TEST(GifSubBlockReader, YieldsTheDataBytesAsFarAsTheChainGoes)
{
    struct Case {
        const char* name;
        Bytes chain;
        Bytes data;
    };
    const Case cases[] = {
        {"sub-blocks of 1, 2 and 3 bytes", {1, 10, 2, 11, 12, 3, 13, 14, 15, 0}, {10, 11, 12, 13, 14, 15}},
        {"the bytes after the terminator are no sub-block", {2, 10, 11, 0, 2, 12, 13, 0}, {10, 11}},
        {"a terminator first", {0, 2, 10, 11, 0}, {}},
        {"no terminator", {2, 10, 11, 1, 12}, {10, 11, 12}},
        {"a size byte past the end", {2, 10, 11, 200, 12, 13}, {10, 11, 12, 13}},
        {"a size byte as the last byte", {2, 10, 11, 5}, {10, 11}},
        {"nothing at all", {}, {}},
    };
    for (const Case& c : cases) {
        for (const std::size_t step : {1u, 2u, 4u, 64u}) {
            EXPECT_EQ(ReadAll(c.chain, step), c.data) << c.name << ", reads of " << step;
        }
    }
}

}  // namespace
