// What the seed corpus makers share: the one argument they take, the folder to
// write into, and how a seed lands there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fuzzseed {

// The corpus folder named on the command line; nothing (after the usage line)
// otherwise.
inline std::optional<std::string> FolderArgument(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return std::nullopt;
  }
  return std::string(argv[1]);
}

inline void Write(const std::string &folder, const char *name,
                  const std::vector<std::uint8_t> &bytes) {
  std::ofstream out(folder + "/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  std::printf("%s: %zu bytes\n", name, bytes.size());
}

} // namespace fuzzseed
