// Whole files read into memory, for tests, benchmarks and tools that read fixtures, the
// shipped artwork or the corpus.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fixture {

// Throw std::runtime_error naming the path when the file cannot be opened.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);
std::string ReadFileText(const std::filesystem::path& path);

}  // namespace fixture
