#include "bench/LoadBenchmarks.h"

#include "bench/FrameStreams.h"
#include "bench/Peer.h"
#include "bench/Rounds.h"

#include "platform/codecs/GifDecoder.h"

namespace bench {

std::string LoadBenchmarkName(const BenchInput& input, const std::string& decoder)
{
    return "load/" + input.name + "/" + decoder;
}

void RunLoadBenchmarks(const BenchInput& input, PictureWindow& window, FreshWindowLoad& fresh,
                       const BenchOptions& options, Timings& timings)
{
    static const std::vector<Peer> peers = Peers();
    // The caller's block is made once: filling it is the caller's work, not the load's. Each
    // load into the standing window begins by releasing what the previous one decoded, as the
    // peers free theirs.
    const SourceBlock block(input.bytes);
    const std::vector<FrameStream> streams = ExtractFrameStreams(input.bytes);
    const int frames = input.frames;

    std::vector<Contender> contenders;
    contenders.push_back({LoadBenchmarkName(input, kOurs),
                          [&] { return window.Load(block) && window.Holds(frames); },
                          "LoadFromMemory failed or left frames out"});
    contenders.push_back({LoadBenchmarkName(input, kFresh), [&] { return fresh.Run(block, frames); },
                          "LoadFromMemory into a fresh window failed or left frames out", [&] { fresh.Drain(); },
                          [&](long wanted) { return fresh.Prepare(wanted); }});
    contenders.push_back({LoadBenchmarkName(input, kBare),
                          [&] {
                              for (const FrameStream& stream : streams) {
                                  plat::codecs::IndexedImage image;
                                  if (!plat::codecs::DecodeGif(stream.bytes, image)) return false;
                              }
                              return !streams.empty();
                          },
                          "DecodeGif failed"});
    for (const Peer& peer : peers)
        contenders.push_back({LoadBenchmarkName(input, peer.name),
                              [&] {
                                  PeerDecode decoded = peer.decode(input.bytes, frames);
                                  return decoded.ok;
                              },
                              peer.name + " could not decode the file"});
    RunRounds(contenders, options, timings);
    window.Window().ReleaseImage();
}

}  // namespace bench
