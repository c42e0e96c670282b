// Writes the hostile seeds of fuzz_load: small files that describe far more than they hold.
// Run it with the corpus folder as its argument; the files it writes are kept in the
// repository beside the other seeds (the fixtures and the demo's GIFs).
#include "tests/support/HostileGifs.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Write(const std::string& folder, const char* name, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::printf("%s: %zu bytes\n", name, bytes.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    Write(folder, "hostile-huge-screen.gif", fixture::HugeScreenGif());
    Write(folder, "hostile-200-frames-8192.gif", fixture::ManyLargeFramesGif(200, 8192));
    Write(folder, "hostile-3000-frames-2048.gif", fixture::ManyLargeFramesGif(3000, 2048));
    Write(folder, "hostile-size-bytes-0-3.gif", fixture::WrongSizeBytesGif(0, 3));
    Write(folder, "hostile-size-bytes-6-10.gif", fixture::WrongSizeBytesGif(6, 10));
    Write(folder, "hostile-long-strip.gif", fixture::LongStripGif());
    Write(folder, "hostile-code-size-11.gif", fixture::CodeSizeElevenGif());
    return 0;
}
