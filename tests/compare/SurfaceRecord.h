// What a picture window made of one input: how the load went and its surface after each
// frame. The capture program writes one such file per input on each platform; the
// comparison reads the two and sets them side by side.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace compare {

struct SurfaceRecord {
    // The surface at one moment: right after the load (frame -1), after a single picture was
    // drawn (frame 0), or after frame `frame` of the frame list was drawn and published.
    struct Capture {
        std::int32_t frame = 0;
        std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows top-down
    };

    std::uint32_t loaded = 0;  // what the load returned (0 or not)
    std::uint32_t isGif = 0;
    std::uint32_t single = 0;   // a single picture rather than a frame list
    std::uint32_t entries = 0;  // frames in the list
    std::int32_t width = 0;     // pictureWidth and pictureHeight after the load
    std::int32_t height = 0;
    std::int32_t started = 0;  // what StartAnimation returned
    std::vector<Capture> captures;

    bool Write(const std::filesystem::path& path) const;
    static std::optional<SurfaceRecord> Read(const std::filesystem::path& path);
};

}  // namespace compare
