// The directory of an icon or cursor resource (RT_GROUP_ICON, RT_GROUP_CURSOR): the images
// one icon comes in, each an RT_ICON or RT_CURSOR resource of its own.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace plat::user {

struct IconDirectoryEntry {
    int width = 0;
    int height = 0;  // of the picture: a cursor's entry counts its mask too, and is halved
    int bitCount = 0;
    DWORD bytes = 0;
    WORD id = 0;  // of the image resource
};

// The entries of a group resource: a 6-byte header (0, then 1 for icons or 2 for cursors,
// then the count) and a 14-byte entry for each image. An icon's entry has byte-sized width,
// height (0 meaning 256) and colour count; a cursor's has word-sized width and doubled height.
// Nothing for a header of the wrong kind, no entries, or entries cut short.
std::optional<std::vector<IconDirectoryEntry>> ParseIconDirectory(std::span<const std::uint8_t> bytes, bool cursor);

// The entry to load for a wanted size: the nearest in size, then the larger of two as near,
// then the deepest, then the first.
const IconDirectoryEntry* BestIconEntry(std::span<const IconDirectoryEntry> entries, int width, int height);

}  // namespace plat::user
