// The animations every benchmark runs on: made by the fixture builder at run time (never
// committed, the same bytes on every run), plus the animations of a third-party GIF suite.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct BenchInput {
    std::string name;
    std::vector<std::uint8_t> bytes;
    // What the picture window's extraction finds in the file; filled by Describe.
    int screenWidth = 0;
    int screenHeight = 0;
    int frames = 0;
    std::int64_t framePixels = 0;  // sum of the frames' image descriptor areas
};

// The five made-up animations (banner, screencast, photo, interlaced, local tables).
std::vector<BenchInput> MakeSyntheticInputs();

// Every animation (more than one frame) of the suite in this folder (which must be there), by
// file name.
std::vector<BenchInput> ReadCorpusAnimations(const std::filesystem::path& folder);

// The two small animations the About dialog plays, for the playback run.
BenchInput MakeSmallAnimation(int width, int height, int frames, std::uint16_t delay, std::uint32_t seed);

}  // namespace bench
