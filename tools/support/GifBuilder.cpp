#include "tools/support/GifBuilder.h"

#include "tools/support/SubBlockChain.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace fixture {

namespace {

// Size bits n of a table of 2^(n+1) entries, for `entries` rounded up to a power of two.
int TableSizeBits(std::size_t entries)
{
    const std::size_t rounded = std::max<std::size_t>(2, std::bit_ceil(entries));
    if (rounded > 256) throw std::invalid_argument("a colour table holds at most 256 entries");
    return std::countr_zero(rounded) - 1;
}

int BitsForColors(std::size_t colors) { return std::max(2, TableSizeBits(colors) + 1); }

class Writer {
public:
    std::vector<std::uint8_t> bytes;

    std::size_t Size() const { return bytes.size(); }
    void Byte(std::uint8_t value) { bytes.push_back(value); }
    void Word(std::uint16_t value)
    {
        Byte(static_cast<std::uint8_t>(value & 0xFF));
        Byte(static_cast<std::uint8_t>(value >> 8));
    }
    void Text(std::string_view text, std::size_t width, char pad)
    {
        for (std::size_t i = 0; i < width; ++i) Byte(static_cast<std::uint8_t>(i < text.size() ? text[i] : pad));
    }
    void Bytes(const std::vector<std::uint8_t>& data) { bytes.insert(bytes.end(), data.begin(), data.end()); }

    // Padded to its power of two with black, as a table must be.
    void Table(const std::vector<Rgb>& colors)
    {
        const std::size_t entries = std::size_t{2} << TableSizeBits(colors.size());
        for (std::size_t i = 0; i < entries; ++i) {
            const Rgb c = i < colors.size() ? colors[i] : Rgb{};
            Byte(c.r);
            Byte(c.g);
            Byte(c.b);
        }
    }

    void SubBlocks(const std::uint8_t* data, std::size_t size, std::size_t chunk)
    {
        Bytes(SubBlockChain(std::span(data, size), chunk));
    }
};

std::vector<std::uint8_t> InterlacedRows(const std::vector<std::uint8_t>& pixels, int width, int height)
{
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    std::vector<std::uint8_t> out;
    out.reserve(pixels.size());
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass]) {
            auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
            out.insert(out.end(), row, row + width);
        }
    }
    return out;
}

}  // namespace

std::vector<Rgb> MakePalette(int entries, int first)
{
    std::vector<Rgb> colors(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        const int n = (first + i) % 256;
        colors[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(n * 37 + 11),
                                               static_cast<std::uint8_t>(n * 91 + 3),
                                               static_cast<std::uint8_t>(255 - n)};
    }
    return colors;
}

std::vector<std::uint8_t> NoisePixels(int width, int height, int colors, std::uint32_t seed)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint32_t state = seed * 2654435761u + 1;
    for (auto& p : pixels) {
        state = state * 1664525u + 1013904223u;
        p = static_cast<std::uint8_t>((state >> 16) % static_cast<std::uint32_t>(colors));
    }
    return pixels;
}

ImageSpec SolidImage(int left, int top, int width, int height, std::uint8_t index)
{
    ImageSpec image;
    image.left = static_cast<std::uint16_t>(left);
    image.top = static_cast<std::uint16_t>(top);
    image.width = static_cast<std::uint16_t>(width);
    image.height = static_cast<std::uint16_t>(height);
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), index);
    return image;
}

const BlockRecord& GifFile::Nth(BlockType type, std::size_t n) const
{
    for (const BlockRecord& block : blocks) {
        if (block.type == type && n-- == 0) return block;
    }
    throw std::out_of_range("the fixture has no such block");
}

std::size_t GifFile::Count(BlockType type) const
{
    return static_cast<std::size_t>(
        std::count_if(blocks.begin(), blocks.end(), [type](const BlockRecord& b) { return b.type == type; }));
}

GifBuilder& GifBuilder::Signature(std::string_view three)
{
    signature = three;
    return *this;
}

GifBuilder& GifBuilder::Version(std::string_view three)
{
    version = three;
    return *this;
}

GifBuilder& GifBuilder::Screen(std::uint16_t width, std::uint16_t height)
{
    screenWidth = width;
    screenHeight = height;
    return *this;
}

GifBuilder& GifBuilder::Background(std::uint8_t index)
{
    background = index;
    return *this;
}

GifBuilder& GifBuilder::AspectRatio(std::uint8_t value)
{
    aspect = value;
    return *this;
}

GifBuilder& GifBuilder::ColorResolution(int bits)
{
    colorResolution = bits;
    return *this;
}

GifBuilder& GifBuilder::GlobalTable(int entries) { return GlobalTable(MakePalette(entries)); }

GifBuilder& GifBuilder::GlobalTable(std::vector<Rgb> colors, bool sorted)
{
    TableSizeBits(colors.size());
    globalColors = std::move(colors);
    globalSorted = sorted;
    return *this;
}

GifBuilder& GifBuilder::ScreenPacked(std::uint8_t packed)
{
    screenPacked = packed;
    return *this;
}

GifBuilder& GifBuilder::Loop(std::uint16_t count)
{
    return Application(
        {.subBlocks = {{1, static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8)}}});
}

GifBuilder& GifBuilder::Application(ApplicationSpec shape)
{
    blocks.emplace_back(std::move(shape));
    return *this;
}

GifBuilder& GifBuilder::Comment(std::string_view text, std::size_t subBlockSize)
{
    blocks.emplace_back(CommentSpec{std::string(text), subBlockSize});
    return *this;
}

GifBuilder& GifBuilder::GraphicControl(Gce gce)
{
    blocks.emplace_back(gce);
    return *this;
}

GifBuilder& GifBuilder::PlainText(PlainTextSpec shape)
{
    blocks.emplace_back(std::move(shape));
    return *this;
}

GifBuilder& GifBuilder::Image(ImageSpec image)
{
    blocks.emplace_back(std::move(image));
    return *this;
}

GifBuilder& GifBuilder::Frame(ImageSpec image) { return Image(std::move(image)); }

GifBuilder& GifBuilder::Frame(Gce gce, ImageSpec image) { return GraphicControl(gce).Image(std::move(image)); }

GifBuilder& GifBuilder::Raw(std::vector<std::uint8_t> bytes)
{
    blocks.emplace_back(RawSpec{std::move(bytes)});
    return *this;
}

GifBuilder& GifBuilder::Trailer()
{
    blocks.emplace_back(TrailerSpec{});
    trailerPlaced = true;
    return *this;
}

GifBuilder& GifBuilder::NoTrailer()
{
    trailerWanted = false;
    return *this;
}

GifBuilder& GifBuilder::TruncateAt(std::size_t size)
{
    truncateAt = size;
    return *this;
}

GifBuilder& GifBuilder::Patch(std::size_t offset, std::uint8_t value)
{
    patches.emplace_back(offset, value);
    return *this;
}

std::vector<std::uint8_t> GifBuilder::Build() const { return BuildFile().bytes; }

GifFile GifBuilder::BuildFile() const
{
    Writer w;
    GifFile file;
    auto record = [&](BlockType type, std::size_t start, std::size_t chain = 0) {
        file.blocks.push_back({type, start, w.Size() - start, chain});
    };

    w.Text(signature, 3, ' ');
    w.Text(version, 3, ' ');
    record(BlockType::Header, 0);

    const bool hasGlobal = !globalColors.empty();
    const int globalBits = hasGlobal ? TableSizeBits(globalColors.size()) : 0;
    const int resolution = colorResolution.value_or(hasGlobal ? globalBits + 1 : 8);
    w.Word(screenWidth);
    w.Word(screenHeight);
    w.Byte(screenPacked.value_or(static_cast<std::uint8_t>((hasGlobal ? 0x80 : 0) | ((resolution - 1) & 7) << 4 |
                                                           (globalSorted ? 0x08 : 0) | globalBits)));
    w.Byte(background);
    w.Byte(aspect);
    record(BlockType::ScreenDescriptor, 6);
    if (hasGlobal) {
        w.Table(globalColors);
        record(BlockType::GlobalColorTable, 13);
    }

    int imageOrdinal = 0;
    for (const Block& block : blocks) {
        const std::size_t start = w.Size();
        if (auto* app = std::get_if<ApplicationSpec>(&block)) {
            w.Byte(0x21);
            w.Byte(0xFF);
            w.Byte(app->blockSize);
            w.Text(app->identifier, 8, ' ');
            w.Text(app->authentication, 3, ' ');
            const std::size_t chain = w.Size();
            for (const auto& sub : app->subBlocks) {
                if (sub.empty() || sub.size() > 255) throw std::invalid_argument("sub-blocks hold 1 to 255 bytes");
                w.Byte(static_cast<std::uint8_t>(sub.size()));
                w.Bytes(sub);
            }
            w.Byte(0);
            record(BlockType::Application, start, chain);
        } else if (auto* comment = std::get_if<CommentSpec>(&block)) {
            w.Byte(0x21);
            w.Byte(0xFE);
            const std::size_t chain = w.Size();
            w.SubBlocks(reinterpret_cast<const std::uint8_t*>(comment->text.data()), comment->text.size(),
                        comment->subBlockSize);
            record(BlockType::Comment, start, chain);
        } else if (auto* gce = std::get_if<Gce>(&block)) {
            w.Byte(0x21);
            w.Byte(0xF9);
            w.Byte(gce->blockSize);
            w.Byte(static_cast<std::uint8_t>((gce->reservedBits & 7) << 5 | (gce->disposal & 7) << 2 |
                                             (gce->userInput ? 2 : 0) | (gce->transparentIndex ? 1 : 0)));
            w.Word(gce->delay);
            w.Byte(gce->transparentIndex.value_or(0));
            w.Byte(0);
            record(BlockType::GraphicControl, start);
        } else if (auto* text = std::get_if<PlainTextSpec>(&block)) {
            w.Byte(0x21);
            w.Byte(0x01);
            w.Byte(text->blockSize);
            w.Word(text->gridLeft);
            w.Word(text->gridTop);
            w.Word(text->gridWidth);
            w.Word(text->gridHeight);
            w.Byte(text->cellWidth);
            w.Byte(text->cellHeight);
            w.Byte(text->foreground);
            w.Byte(text->background);
            const std::size_t chain = w.Size();
            w.SubBlocks(reinterpret_cast<const std::uint8_t*>(text->text.data()), text->text.size(), 255);
            record(BlockType::PlainText, start, chain);
        } else if (auto* image = std::get_if<ImageSpec>(&block)) {
            std::vector<Rgb> local = image->localColors;
            if (local.empty() && image->localTable > 0) local = MakePalette(image->localTable);
            const bool hasLocal = !local.empty();
            const int localBits = hasLocal ? TableSizeBits(local.size()) : 0;

            w.Byte(0x2C);
            w.Word(image->left);
            w.Word(image->top);
            w.Word(image->width);
            w.Word(image->height);
            w.Byte(image->packedOverride.value_or(static_cast<std::uint8_t>(
                (hasLocal ? 0x80 : 0) | (image->interlaced ? 0x40 : 0) | (image->sorted ? 0x20 : 0) | localBits)));
            if (hasLocal) w.Table(local);

            const std::size_t colors = hasLocal    ? std::size_t{2} << localBits
                                       : hasGlobal ? std::size_t{2} << globalBits
                                                   : 256;
            const int codeSize = image->minCodeSize.value_or(BitsForColors(colors));
            w.Byte(static_cast<std::uint8_t>(codeSize));
            const std::size_t chain = w.Size();

            std::vector<std::uint8_t> data;
            if (image->rawData) {
                data = *image->rawData;
            } else {
                LzwEncoder encoder(codeSize, image->whenFull);  // refuses a code size outside 2..8
                std::vector<std::uint8_t> pixels = image->pixels;
                const std::size_t count = std::size_t{image->width} * image->height;
                if (pixels.empty()) {
                    // Bands of one colour: compresses well, yet every row and frame differs.
                    const int seed = image->patternSeed >= 0 ? image->patternSeed : imageOrdinal;
                    const std::size_t usable = std::min(colors, std::size_t{1} << codeSize);
                    pixels.resize(count);
                    for (std::size_t y = 0; y < image->height; ++y) {
                        for (std::size_t x = 0; x < image->width; ++x)
                            pixels[y * image->width + x] =
                                static_cast<std::uint8_t>((x / 8 + y / 4 + static_cast<std::size_t>(seed)) % usable);
                    }
                }
                if (pixels.size() != count) throw std::invalid_argument("an image needs width * height pixels");
                if (image->interlaced) pixels = InterlacedRows(pixels, image->width, image->height);
                data = encoder.Encode(pixels);
            }
            w.SubBlocks(data.data(), data.size(), image->subBlockSize);
            record(BlockType::Image, start, chain);
            ++imageOrdinal;
        } else if (std::holds_alternative<TrailerSpec>(block)) {
            w.Byte(0x3B);
            record(BlockType::Trailer, start);
        } else if (auto* raw = std::get_if<RawSpec>(&block)) {
            w.Bytes(raw->bytes);
            record(BlockType::Raw, start);
        }
    }
    if (trailerWanted && !trailerPlaced) {
        const std::size_t start = w.Size();
        w.Byte(0x3B);
        record(BlockType::Trailer, start);
    }

    for (auto [offset, value] : patches) {
        if (offset >= w.bytes.size()) throw std::out_of_range("patch beyond the end of the fixture");
        w.bytes[offset] = value;
    }
    if (truncateAt && *truncateAt < w.bytes.size()) w.bytes.resize(*truncateAt);
    file.bytes = std::move(w.bytes);
    return file;
}

}  // namespace fixture
