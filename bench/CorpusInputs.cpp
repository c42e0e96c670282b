#include "bench/BenchInput.h"
#include "bench/FrameStreams.h"
#include "bench/Peer.h"
#include "bench/PictureWindow.h"
#include "tools/support/Corpus.h"
#include "tools/support/FileBytes.h"

#include <algorithm>

namespace bench {

std::vector<BenchInput> ReadCorpusAnimations(const std::filesystem::path& folder)
{
    std::vector<BenchInput> inputs;
    for (const std::filesystem::path& path : fixture::Corpus::Files(folder, ".gif")) {
        BenchInput input;
        input.name = path.stem().string();
        input.bytes = fixture::ReadFileBytes(path);
        input.corpus = true;
        Describe(input);
        if (input.frames >= 2) inputs.push_back(std::move(input));
    }
    return inputs;
}

std::vector<BenchInput> ReadCorpusFiles(std::string& note)
{
    std::vector<BenchInput> inputs;
    for (const char* suite : {"libnsgif", "gdk-pixbuf"}) {
        if (const auto missing = fixture::Corpus::Missing(suite)) {
            note += (note.empty() ? "" : "; ") + *missing;
            continue;
        }
        const std::filesystem::path folder = fixture::Corpus::Suite(suite);
        for (const std::filesystem::path& path : fixture::Corpus::Files(folder, ".gif")) {
            BenchInput input;
            input.name = std::string(suite) + "/" + std::filesystem::relative(path, folder).string();
            input.bytes = fixture::ReadFileBytes(path);
            input.corpus = true;
            input.listed = false;
            Describe(input);
            if (input.frames >= 1) inputs.push_back(std::move(input));
        }
    }
    if (!note.empty()) note = "some of the corpus's real files are left out: " + note;
    return inputs;
}

int MarkJudgedCorpus(std::vector<BenchInput>& inputs)
{
    // A file counts when every decoder reads all of it: the fuzzers' finds among the suites
    // test what a decoder makes of damage, which is no speed to compare.
    PictureWindow window;
    const std::vector<Peer> peers = Peers();
    int left = 0;
    for (BenchInput& in : inputs) {
        if (!in.corpus) continue;
        bool whole = in.frames >= 1 && window.Ready() && window.Load(in.bytes) && window.Holds(in.frames);
        window.Window().ReleaseImage();
        for (const Peer& peer : peers) {
            if (!whole || peer.name == "stb_image" || peer.name == "gdk-pixbuf") continue;
            const PeerDecode decoded = peer.decode(in.bytes, in.frames);
            const bool counts = peer.name == kWuffs || peer.name == kWuffsBgra;
            whole = decoded.ok && (!counts || decoded.frames == in.frames);
        }
        if (!whole) {
            in.corpus = false;
            ++left;
        }
    }
    std::erase_if(inputs, [](const BenchInput& in) { return !in.listed && !in.corpus; });
    return left;
}

}  // namespace bench
