// Reads a GIF with giflib, as an independent second opinion on what the fixtures and the
// extracted streams hold. Header only: test programs are linked with giflib when it is
// installed (ANIMORA_HAVE_GIFLIB), the support library is not.
#pragma once

#if defined(ANIMORA_HAVE_GIFLIB)

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace fixture {

struct GiflibImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    bool hasLocalTable = false;
    std::vector<std::uint8_t> rows;  // in the order they are stored
};

struct GiflibFile {
    bool opened = false;
    int error = 0;  // giflib's last error; 0 when the whole file was read
    int width = 0;
    int height = 0;
    std::vector<GiflibImage> images;
    std::vector<std::pair<int, std::vector<std::uint8_t>>> extensions;  // function code, all sub-block data
};

namespace giflib_detail {

struct Source {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at;
};

inline int Read(GifFileType* gif, GifByteType* out, int length)
{
    auto* source = static_cast<Source*>(gif->UserData);
    const std::size_t n = std::min(source->bytes->size() - source->at, static_cast<std::size_t>(length));
    std::memcpy(out, source->bytes->data() + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

}  // namespace giflib_detail

// Reads record by record, so that the rows come back in stored order and nothing is
// de-interlaced or composed behind the test's back.
inline GiflibFile ReadWithGiflib(const std::vector<std::uint8_t>& bytes)
{
    GiflibFile result;
    giflib_detail::Source source{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, giflib_detail::Read, &error);
    if (!gif) {
        result.error = error;
        return result;
    }
    result.opened = true;
    result.width = gif->SWidth;
    result.height = gif->SHeight;
    bool failed = false;
    for (GifRecordType type = UNDEFINED_RECORD_TYPE; type != TERMINATE_RECORD_TYPE && !failed;) {
        if (DGifGetRecordType(gif, &type) != GIF_OK) break;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) != GIF_OK) break;
            GiflibImage image{gif->Image.Left,
                              gif->Image.Top,
                              gif->Image.Width,
                              gif->Image.Height,
                              gif->Image.Interlace,
                              gif->Image.ColorMap != nullptr,
                              {}};
            std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width));
            for (int y = 0; y < image.height && !failed; ++y) {
                failed = DGifGetLine(gif, row.data(), image.width) != GIF_OK;
                image.rows.insert(image.rows.end(), row.begin(), row.end());
            }
            if (!failed) result.images.push_back(std::move(image));
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK) break;
            std::vector<std::uint8_t> data;
            while (block && !failed) {
                data.insert(data.end(), block + 1, block + 1 + block[0]);
                failed = DGifGetExtensionNext(gif, &block) != GIF_OK;
            }
            result.extensions.emplace_back(code, std::move(data));
        }
    }
    result.error = gif->Error;
    DGifCloseFile(gif, &error);
    return result;
}

}  // namespace fixture

#endif
