#include "bench/Peer.h"

#include "bench/peers/WuffsFrames.h"

namespace bench {
namespace {

PeerDecode DecodeWithWuffs(std::span<const std::uint8_t> bytes, bool bgra)
{
    PeerDecode result;
    std::size_t held = 0;
    const int frames = AnimoraWuffsDecodeFrames(bytes.data(), bytes.size(), bgra ? 1 : 0, &held);
    if (frames <= 0) return result;
    result.ok = true;
    result.frames = frames;
    result.heldBytes = held;
    return result;
}

}  // namespace

PeerDecode DecodeWithWuffsIndexed(std::span<const std::uint8_t> bytes, int) { return DecodeWithWuffs(bytes, false); }
PeerDecode DecodeWithWuffsBgra(std::span<const std::uint8_t> bytes, int) { return DecodeWithWuffs(bytes, true); }

}  // namespace bench
