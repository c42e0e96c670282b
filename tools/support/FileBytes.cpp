#include "tools/support/FileBytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fixture {

namespace {

std::ifstream Open(const std::filesystem::path& path, std::ios::openmode mode)
{
    std::ifstream in(path, mode);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return in;
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in = Open(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadFileText(const std::filesystem::path& path)
{
    std::ifstream in = Open(path, std::ios::in);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace fixture
