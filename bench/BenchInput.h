// The animations every benchmark runs on: made by the fixture builder at run time (never
// committed, the same bytes on every run), made with ImageMagick and gifsicle from source
// pixels of the benchmark's own, plus the files of two third-party GIF suites.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// What an input stands for, which decides the load target it is held to.
enum class InputKind {
    PhotoLike,       // continuous tone under dither: every pixel costs the decoders alike
    ScreencastLike,  // flat colour and small changed areas, where long codes pay
    Tiny,            // a few hundred pixels, where the fixed cost of a load decides
    Other,           // shown, not judged (the small test animations of a corpus suite)
};

// The classes the corpus's real files are judged in against the fastest peers, by size and by
// compressed bytes a pixel of all frames.
enum class CorpusClass { PhotoLike, Flat, Tiny };
inline constexpr std::size_t kTinyBytes = 4096;
inline constexpr double kPhotoBytesPerPixel = 0.25;

struct BenchInput {
    std::string name;
    std::vector<std::uint8_t> bytes;
    InputKind kind = InputKind::Other;
    // What the picture window's extraction finds in the file; filled by Describe.
    int screenWidth = 0;
    int screenHeight = 0;
    int frames = 0;
    std::int64_t framePixels = 0;  // sum of the frames' image descriptor areas
    std::int64_t localTableBytes = 0;  // sum of the frames' local colour tables
    CorpusClass judged = CorpusClass::Flat;
    // A real file of the corpus that every decoder loads whole: judged in its class against
    // Wuffs and libnsgif.
    bool corpus = false;
    // Shown input by input in the tables; the corpus's many files show only in their classes.
    bool listed = true;
};

// The five made-up animations (banner, screencast, photo, interlaced, local tables).
std::vector<BenchInput> MakeSyntheticInputs();

// Every animation (more than one frame) of the suite in this folder (which must be there), by
// file name.
std::vector<BenchInput> ReadCorpusAnimations(const std::filesystem::path& folder);

// Real-world-shaped GIFs made at run time by ImageMagick and gifsicle from the benchmark's own
// source pixels (SourcePixels.h): a dithered photo pan with a palette per frame, a screen
// recording optimised with gifsicle -O3, a 1920 x 1080 still. Those whose tool is missing, or
// that a tool failed to make, are left out and `note` says so in a line.
std::vector<BenchInput> MakeToolInputs(std::string& note);

// The cases of the corpus's pygif suite that the picture window and giflib both load, as the
// tiny files; `note` says in a line what was left out, and why.
std::vector<BenchInput> ReadPygifCases(std::string& note);

// Every GIF of the corpus's libnsgif and gdk-pixbuf suites, unjudged and unlisted until
// MarkJudgedCorpus has seen them; `note` says in a line when the suites are missing.
std::vector<BenchInput> ReadCorpusFiles(std::string& note);

// Marks as judged corpus files those of `inputs` from the corpus that the window loads whole
// and every GIF peer decodes with the same frame count; returns how many were left out.
int MarkJudgedCorpus(std::vector<BenchInput>& inputs);

// The two small animations the About dialog plays, for the playback run.
BenchInput MakeSmallAnimation(int width, int height, int frames, std::uint16_t delay, std::uint32_t seed);

}  // namespace bench
