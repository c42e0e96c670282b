// Quick local probe: our GIF decoder against giflib's DGifSlurp on the same files.
//
// Not part of the build. Build by hand from the project root:
//   g++ -std=c++20 -O2 -I. bench/gif_decode_probe.cpp platform/codecs/GifDecoder.cpp
//       platform/codecs/GifLzw.cpp -lgif -o /tmp/gif_decode_probe
//   /tmp/gif_decode_probe file.gif...
//
// giflib decodes every image of a file, so each file is first cut into single-frame streams
// (as the picture window does before it hands frames to the picture service) and all of them
// are decoded; the cutting itself is not timed. Every image is also checked against giflib's
// indices.
#include "platform/codecs/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::size_t SkipChain(const Bytes& d, std::size_t pos)
{
    while (pos < d.size() && d[pos] != 0) {
        pos += d[pos] + 1u;
    }
    return pos + 1;
}

std::vector<Bytes> SplitFrames(const Bytes& d)
{
    std::vector<Bytes> frames;
    if (d.size() < 13) {
        return frames;
    }
    const std::size_t gct = (d[10] & 0x80) ? 3u << ((d[10] & 7) + 1) : 0;
    const std::size_t head = 13 + gct;
    std::size_t pos = head;
    std::size_t gceStart = 0, gceEnd = 0;
    while (pos < d.size()) {
        if (d[pos] == 0x21 && pos + 1 < d.size()) {
            const std::size_t end = SkipChain(d, pos + 2);
            if (d[pos + 1] == 0xF9) {
                gceStart = pos;
                gceEnd = end;
            }
            pos = end;
        } else if (d[pos] == 0x2C && pos + 10 <= d.size()) {
            const std::size_t lct = (d[pos + 9] & 0x80) ? 3u << ((d[pos + 9] & 7) + 1) : 0;
            const std::size_t end = std::min(SkipChain(d, pos + 11 + lct), d.size());
            Bytes f(d.begin(), d.begin() + static_cast<long>(head));
            f.insert(f.end(), d.begin() + static_cast<long>(gceStart), d.begin() + static_cast<long>(gceEnd));
            f.insert(f.end(), d.begin() + static_cast<long>(pos), d.begin() + static_cast<long>(end));
            f.push_back(0x3B);
            frames.push_back(std::move(f));
            gceStart = gceEnd = 0;
            pos = end;
        } else {
            break;
        }
    }
    return frames;
}

struct MemoryReader {
    const Bytes* data;
    std::size_t pos;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buf, int len)
{
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(len), r->data->size() - r->pos);
    std::memcpy(buf, r->data->data() + r->pos, n);
    r->pos += n;
    return static_cast<int>(n);
}

GifFileType* Slurp(const Bytes& d, MemoryReader& reader)
{
    reader = {&d, 0};
    int err = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &err);
    if (gif && DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &err);
        return nullptr;
    }
    return gif;
}

template <class F>
double BestSeconds(F&& f)
{
    // Enough repetitions for a stable figure; the best of five rounds.
    auto once = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    const double first = once();
    const int reps = std::max(1, static_cast<int>(0.05 / std::max(first, 1e-7)));
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < reps; ++i) {
            f();
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    std::printf("%-28s %7s %10s %10s %7s  %s\n", "file", "images", "giflib ms", "ours ms", "ratio", "check");
    for (int a = 1; a < argc; ++a) {
        const Bytes data = ReadFile(argv[a]);
        const std::vector<Bytes> frames = SplitFrames(data);
        MemoryReader reader{};
        GifFileType* gif = Slurp(data, reader);
        if (!gif) {
            std::printf("%-28s giflib cannot read it\n", argv[a]);
            continue;
        }
        // Correctness first: every image equals giflib's indices.
        int mismatches = 0;
        plat::codecs::IndexedImage image;
        for (std::size_t i = 0; i < frames.size() && i < static_cast<std::size_t>(gif->ImageCount); ++i) {
            const SavedImage& s = gif->SavedImages[i];
            const std::size_t n = static_cast<std::size_t>(s.ImageDesc.Width) * static_cast<std::size_t>(s.ImageDesc.Height);
            if (!plat::codecs::DecodeGif(frames[i], image, nullptr) || image.indices.size() != n ||
                std::memcmp(image.indices.data(), s.RasterBits, n) != 0) {
                ++mismatches;
            }
        }
        const int images = gif->ImageCount;
        int err = 0;
        DGifCloseFile(gif, &err);

        const double theirs = BestSeconds([&] {
            MemoryReader r{};
            GifFileType* g = Slurp(data, r);
            int e = 0;
            if (g) {
                DGifCloseFile(g, &e);
            }
        });
        const double ours = BestSeconds([&] {
            for (const Bytes& f : frames) {
                plat::codecs::DecodeGif(f, image, nullptr);
            }
        });
        const char* name = std::strrchr(argv[a], '/');
        std::printf("%-28s %7d %10.3f %10.3f %6.2fx  %s\n", name ? name + 1 : argv[a], images, theirs * 1e3, ours * 1e3,
                    theirs / ours, mismatches ? "MISMATCH" : (frames.size() == static_cast<std::size_t>(images) ? "same" : "count differs"));
    }
}
