#include "platform/codecs/JpegDecoder.h"

#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <new>
#include <vector>

namespace plat::codecs {

namespace {

// Progressive streams of real pictures have about ten scans; thousands only make a crafted
// file slow.
constexpr int kMaxScans = 1000;

// libjpeg's default error handler prints and exits. Ours jumps back to the phase that was
// running; the phases keep every C++ object outside the frames libjpeg may jump out of.
struct ErrorManager {
    jpeg_error_mgr base;  // first, so libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void OnJpegMessage(j_common_ptr info, int level)
{
    // Level -1 is a warning. Running out of data makes libjpeg pad with a fake end marker
    // and go on producing gray; we would rather refuse the picture.
    if (level == -1 && info->err->msg_code == JWRN_JPEG_EOF) OnJpegError(info);
}

void OnJpegProgress(j_common_ptr info)
{
    if (info->is_decompressor) {
        auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
        if (decompress->input_scan_number > kMaxScans) OnJpegError(info);
    }
}

std::uint32_t FromCmyk(const JSAMPLE* sample, bool inverted)
{
    unsigned c = sample[0], m = sample[1], y = sample[2], k = sample[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    // Inverted values are the amounts of light left: each channel is its own times black's.
    auto mix = [k](unsigned v) { return static_cast<std::uint32_t>((v * k + 127) / 255); };
    return 0xFF000000u | (mix(c) << 16) | (mix(m) << 8) | mix(y);
}

class JpegReader {
public:
    JpegReader()
    {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = OnJpegError;
        errors.base.emit_message = OnJpegMessage;
        progress.progress_monitor = OnJpegProgress;
    }
    // Safe on a structure that was never created: its memory manager is still null.
    ~JpegReader() { jpeg_destroy_decompress(&info); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    bool ReadHeader(std::span<const std::uint8_t> data)
    {
        if (setjmp(errors.jump)) return false;
        jpeg_create_decompress(&info);
        info.progress = &progress;
        jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
        if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
        cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
        return true;
    }

    int Width() const { return static_cast<int>(info.image_width); }
    int Height() const { return static_cast<int>(info.image_height); }
    int Components() const { return cmyk ? 4 : 3; }
    // Adobe writes CMYK inverted (0 is full ink), and almost every CMYK JPEG comes from Adobe
    // software or follows it.
    bool InvertedCmyk() const { return cmyk && info.saw_Adobe_marker; }

    // Decompresses into `image` (already sized) one scanline at a time through `row`, which
    // holds Width() * Components() samples.
    bool ReadPixels(JSAMPLE* row, RgbaImage& image)
    {
        if (setjmp(errors.jump)) return false;
        jpeg_start_decompress(&info);
        if (info.output_width != info.image_width || info.output_components != Components()) return false;
        const std::size_t width = info.output_width;
        const bool inverted = InvertedCmyk();
        while (info.output_scanline < info.output_height) {
            std::uint32_t* out = image.pixels.data() + static_cast<std::size_t>(info.output_scanline) * width;
            if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
            for (std::size_t x = 0; x < width; ++x) {
                const JSAMPLE* sample = row + x * static_cast<std::size_t>(info.output_components);
                out[x] = cmyk ? FromCmyk(sample, inverted)
                              : 0xFF000000u | (std::uint32_t{sample[0]} << 16) | (std::uint32_t{sample[1]} << 8) |
                                    sample[2];
            }
        }
        // Not jpeg_finish_decompress: the pixels are complete, and whatever follows them
        // (the end marker, or trailing junk) does not change the picture.
        return true;
    }

private:
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    jpeg_progress_mgr progress{};
    bool cmyk = false;
};

std::optional<RgbaImage> Decode(std::span<const std::uint8_t> data)
{
    if (data.size() < 3 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
    JpegReader reader;
    if (!reader.ReadHeader(data)) return std::nullopt;
    if (!PictureSizeAllowed(reader.Width(), reader.Height())) return std::nullopt;

    RgbaImage image;
    image.width = reader.Width();
    image.height = reader.Height();
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    std::vector<JSAMPLE> row(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(reader.Components()));
    if (!reader.ReadPixels(row.data(), image)) return std::nullopt;
    image.hasAlpha = false;
    return image;
}

}  // namespace

std::optional<RgbaImage> DecodeJpeg(std::span<const std::uint8_t> data)
{
    try {
        return Decode(data);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace plat::codecs
