// The other GIF decoders the window is measured against, each through its public API and on
// the same bytes: giflib's DGifSlurp, stb_image's stbi_load_gif_from_memory, where it is
// installed gdk-pixbuf's animation loader, and where the peers' folder holds them (built from
// there by path) Wuffs, into an indexed canvas and into a BGRA one with disposal, and libnsgif.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace bench {

// What one full decode left behind; the decoded data lives as long as `keep`.
struct PeerDecode {
    bool ok = false;
    int frames = 0;
    // The decoder's own output, counted from its public structures; 0 when it shows none.
    std::size_t heldBytes = 0;
    std::shared_ptr<void> keep;
};

struct Peer {
    std::string name;
    // Decodes every frame of the file.
    PeerDecode (*decode)(std::span<const std::uint8_t> bytes, int expectedFrames);
};

PeerDecode DecodeWithGiflib(std::span<const std::uint8_t> bytes, int expectedFrames);
PeerDecode DecodeWithStb(std::span<const std::uint8_t> bytes, int expectedFrames);
// Not ok when gdk-pixbuf is not built in or has no GIF loader.
PeerDecode DecodeWithPixbuf(std::span<const std::uint8_t> bytes, int expectedFrames);
bool PixbufAvailable();
PeerDecode DecodeWithWuffsIndexed(std::span<const std::uint8_t> bytes, int expectedFrames);
PeerDecode DecodeWithWuffsBgra(std::span<const std::uint8_t> bytes, int expectedFrames);
PeerDecode DecodeWithNsgif(std::span<const std::uint8_t> bytes, int expectedFrames);

inline constexpr const char* kWuffs = "wuffs-indexed";
inline constexpr const char* kWuffsBgra = "wuffs-bgra";
inline constexpr const char* kNsgif = "libnsgif";

// stb_image (Debian's 2022 build) keeps a pointer to the canvas two frames back across the
// realloc that grows its output, and reads through it for a frame with disposal 3. When the
// old block was a mapping of its own, the read faults. With every allocation served from the
// heap the stale read lands in memory that is still mapped (the pixels it composes for such
// a frame may be wrong; neither its time nor its memory changes). Called first thing in
// every process of the suite, so that all decoders run under the same allocator settings;
// in a long run glibc ends up there anyway, as its mapping threshold climbs to the largest
// block freed.
void KeepAllocationsOnTheHeap();

// The peers built into this program, in table order.
std::vector<Peer> Peers();
// One line for each peer this build left out, saying where it was looked for.
std::vector<std::string> PeersLeftOut();

}  // namespace bench
