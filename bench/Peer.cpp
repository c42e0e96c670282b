/*
 * Builds the table of peers, listing gdk-pixbuf only where its GIF loader opens.
 */
#include "bench/Peer.h"

namespace bench {

std::vector<Peer> Peers()
{
    std::vector<Peer> peers{{"giflib", DecodeWithGiflib}, {"stb_image", DecodeWithStb}};
    if (PixbufAvailable()) peers.push_back({"gdk-pixbuf", DecodeWithPixbuf});
    return peers;
}

}  // namespace bench
