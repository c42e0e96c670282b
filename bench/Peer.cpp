#include "bench/Peer.h"

namespace bench {

std::vector<Peer> Peers()
{
    std::vector<Peer> peers{{"giflib", DecodeWithGiflib}, {"stb_image", DecodeWithStb}};
    if (PixbufAvailable()) peers.push_back({"gdk-pixbuf", DecodeWithPixbuf});
#ifdef ANIMORA_HAVE_WUFFS
    peers.push_back({kWuffs, DecodeWithWuffsIndexed});
    peers.push_back({kWuffsBgra, DecodeWithWuffsBgra});
#endif
#ifdef ANIMORA_HAVE_NSGIF
    peers.push_back({kNsgif, DecodeWithNsgif});
#endif
    return peers;
}

std::vector<std::string> PeersLeftOut()
{
    std::vector<std::string> lines;
#ifndef ANIMORA_HAVE_WUFFS
    lines.push_back("Wuffs is left out: no wuffs/wuffs-v0.4.c in " ANIMORA_PEERS_DIR " when this was built");
#endif
#ifndef ANIMORA_HAVE_NSGIF
    lines.push_back("libnsgif is left out: no libnsgif/src/gif.c in " ANIMORA_PEERS_DIR " when this was built");
#endif
    return lines;
}

}  // namespace bench
