// The file: "ASR1", then the fields of the record as little-endian 32-bit words, then for each
// capture its frame, its pixel count and the pixels.
#include "tests/compare/SurfaceRecord.h"

#include <array>
#include <fstream>

namespace compare {

namespace {

constexpr std::array<char, 4> kMagic = {'A', 'S', 'R', '1'};
// Far beyond any surface the window makes, so a damaged count cannot ask for gigabytes.
constexpr std::uint32_t kMaxPixels = 1u << 28;

// Shifting the bytes out makes the file independent of the machine's byte order: 0x01020304 is
// written as 04 03 02 01.
void Put(std::ofstream& out, std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    out.write(bytes, 4);
}

bool Get(std::ifstream& in, std::uint32_t& value)
{
    unsigned char bytes[4];
    if (!in.read(reinterpret_cast<char*>(bytes), 4)) return false;
    // The top byte is made unsigned before its shift, because as a promoted int a value of 0x80 or
    // more would run into the sign bit.
    value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
}

// Signed fields travel as their bit pattern: frame -1 is stored as 0xFFFFFFFF and comes back as
// -1.
bool Get(std::ifstream& in, std::int32_t& value)
{
    std::uint32_t raw = 0;
    if (!Get(in, raw)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
}

}  // namespace

bool SurfaceRecord::Write(const std::filesystem::path& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(kMagic.data(), kMagic.size());
    // Read takes the fields in this same order, so the two lists must change together. The capture
    // count comes last and tells Read how many captures follow.
    for (std::uint32_t field : {loaded, isGif, single, entries, static_cast<std::uint32_t>(width),
                                static_cast<std::uint32_t>(height), static_cast<std::uint32_t>(started),
                                static_cast<std::uint32_t>(captures.size())})
        Put(out, field);
    for (const Capture& c : captures) {
        Put(out, static_cast<std::uint32_t>(c.frame));
        Put(out, static_cast<std::uint32_t>(c.pixels.size()));
        for (std::uint32_t p : c.pixels) Put(out, p);
    }
    // Closing flushes what is still buffered, so a failure there shows in the stream's state too.
    // Earlier write errors stay set, which is why one test at the end is enough.
    out.close();
    return static_cast<bool>(out);
}

std::optional<SurfaceRecord> SurfaceRecord::Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::array<char, 4> magic{};
    if (!in.read(magic.data(), magic.size()) || magic != kMagic) return std::nullopt;
    SurfaceRecord r;
    std::uint32_t count = 0;
    if (!Get(in, r.loaded) || !Get(in, r.isGif) || !Get(in, r.single) || !Get(in, r.entries) || !Get(in, r.width) ||
        !Get(in, r.height) || !Get(in, r.started) || !Get(in, count))
        return std::nullopt;
    // Nothing is reserved from `count`: a number too large for the file simply runs into its end
    // and gives nullopt.
    for (std::uint32_t i = 0; i < count; ++i) {
        Capture c;
        std::uint32_t pixels = 0;
        if (!Get(in, c.frame) || !Get(in, pixels) || pixels > kMaxPixels) return std::nullopt;
        c.pixels.resize(pixels);
        for (std::uint32_t& p : c.pixels)
            if (!Get(in, p)) return std::nullopt;
        r.captures.push_back(std::move(c));
    }
    return r;
}

}  // namespace compare
