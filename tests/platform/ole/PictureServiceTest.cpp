// Streams over global blocks, OleLoadPicture and the picture object.
#include "platform/codecs/GifDecoder.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/Object.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/WindowDc.h"
#include "platform/ole/PictureFactory.h"
#include "platform/win32/win32.h"
#include "tools/support/BlockWith.h"
#include "tests/support/BmpBuilder.h"
#include "tools/support/GifBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

using fixture::BlockWith;
using plat::ObjectKind;

struct LoadResult {
    HRESULT hr;
    IPicture* picture;
};

LoadResult Load(const std::vector<std::uint8_t>& bytes, LONG size = -1)
{
    HGLOBAL block = BlockWith(bytes);
    IStream* stream = nullptr;
    EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    IPicture* picture = reinterpret_cast<IPicture*>(0x1);
    HRESULT hr = OleLoadPicture(stream, size < 0 ? static_cast<LONG>(bytes.size()) : size, FALSE, IID_IPicture,
                                reinterpret_cast<LPVOID*>(&picture));
    stream->Release();  // frees the block: the picture must not need it
    return {hr, picture};
}

// Red, green, blue, white at indices 0 to 3.
std::vector<fixture::Rgb> FourColours() { return {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}; }

std::vector<std::uint8_t> Gif(int width, int height, std::vector<std::uint8_t> pixels,
                              std::optional<std::uint8_t> transparent = {}, int screenW = 0, int screenH = 0,
                              int left = 0, int top = 0)
{
    fixture::GifBuilder gif;
    gif.Screen(static_cast<std::uint16_t>(screenW ? screenW : width), static_cast<std::uint16_t>(screenH ? screenH : height))
        .GlobalTable(FourColours());
    fixture::ImageSpec image = fixture::SolidImage(left, top, width, height);
    image.pixels = std::move(pixels);
    gif.Frame({.transparentIndex = transparent}, image);
    return gif.Build();
}

std::vector<std::uint8_t> Bmp(int width, int height, COLORREF color) { return fixture::SolidBmp(width, height, color); }

// A window DC over a pixel buffer the test reads directly, filled with one colour.
struct BufferDc {
    std::shared_ptr<plat::gdi::PixelBuffer> buffer;
    HDC dc;

    BufferDc(int w, int h, COLORREF fill)
        : buffer(std::make_shared<plat::gdi::PixelBuffer>(w, h, plat::gdi::PixelFromColorRef(fill))),
          dc(plat::gdi::CreateWindowDc(buffer, {0, 0}, {0, 0, w, h}))
    {
    }
    ~BufferDc() { plat::gdi::DeleteWindowDc(dc); }
    COLORREF At(int x, int y) const
    {
        std::lock_guard lock(buffer->Mutex());
        return plat::gdi::ColorRefFromPixel(buffer->Row(y)[x]);
    }
};

HRESULT RenderWhole(IPicture* p, HDC dc, int x, int y, int cx, int cy)
{
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    p->get_Width(&w);
    p->get_Height(&h);
    return p->Render(dc, x, y, cx, cy, 0, h, w, -h, nullptr);
}

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kWhite = RGB(255, 255, 255), kGrey = RGB(128, 128, 128);

class PictureService : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::ClearFaults();
        pictures = plat::LiveObjectCount(ObjectKind::Picture);
        streams = plat::LiveObjectCount(ObjectKind::Stream);
        blocks = plat::LiveObjectCount(ObjectKind::GlobalBlock);
    }
    void TearDown() override
    {
        plat::ClearFaults();
        EXPECT_EQ(plat::LiveObjectCount(ObjectKind::Picture), pictures) << "pictures left";
        EXPECT_EQ(plat::LiveObjectCount(ObjectKind::Stream), streams) << "streams left";
        EXPECT_EQ(plat::LiveObjectCount(ObjectKind::GlobalBlock), blocks) << "global blocks left";
    }
    int pictures = 0, streams = 0, blocks = 0;
};

TEST_F(PictureService, StreamReadsItsBlockFromTheStartAndOwnsItOnlyWhenAsked)
{
    std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5};
    for (BOOL deleteOnRelease : {FALSE, TRUE}) {
        HGLOBAL block = BlockWith(bytes);
        IStream* stream = nullptr;
        ASSERT_EQ(CreateStreamOnHGlobal(block, deleteOnRelease, &stream), S_OK);
        std::uint8_t got[8] = {};
        ULONG n = 0;
        EXPECT_EQ(stream->Read(got, 3, &n), S_OK);
        EXPECT_EQ(n, 3u);
        EXPECT_EQ(got[0], 1);
        EXPECT_EQ(stream->Read(got, 8, &n), S_OK) << "a short read at the end is no error";
        EXPECT_EQ(n, 2u);
        EXPECT_EQ(got[1], 5);

        IStream* same = nullptr;
        EXPECT_EQ(stream->QueryInterface(IID_IStream, reinterpret_cast<void**>(&same)), S_OK);
        EXPECT_EQ(same, stream);
        void* none = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(stream->QueryInterface(IID_IPicture, &none), E_NOINTERFACE);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(same->Release(), 1u);
        EXPECT_EQ(stream->Release(), 0u);

        if (deleteOnRelease) {
            EXPECT_EQ(GlobalFree(block), block) << "the stream freed its block";
        } else {
            EXPECT_EQ(GlobalSize(block), bytes.size()) << "the caller's block is untouched";
            GlobalFree(block);
        }
    }
}

TEST_F(PictureService, LoadFailuresReturnAFailureCodeAndNoPicture)
{
    auto gif = Gif(2, 1, {0, 1});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* fault;
        HRESULT want;
    } cases[] = {
        {"not a picture", {'h', 'e', 'l', 'l', 'o', 0, 1, 2}, nullptr, CTL_E_INVALIDPICTURE},
        {"nothing at all", {}, nullptr, CTL_E_INVALIDPICTURE},
        {"a GIF cut before its image", std::vector<std::uint8_t>(gif.begin(), gif.begin() + 20), nullptr,
         CTL_E_INVALIDPICTURE},
        {"the service failing", gif, "OleLoadPicture", E_FAIL},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fault) plat::ArmFault(c.fault);
        LoadResult r = Load(c.bytes);
        EXPECT_EQ(r.hr, c.want);
        EXPECT_EQ(r.picture, nullptr);
        plat::ClearFaults();
    }

    HGLOBAL block = BlockWith(gif);
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    void* object = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(OleLoadPicture(stream, static_cast<LONG>(gif.size()), FALSE, IID_IStream, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    stream->Release();
}

TEST_F(PictureService, SizesAreReportedInHimetricAtNinetySixPixelsAnInch)
{
    struct Case {
        std::vector<std::uint8_t> bytes;
        LONG himetricWidth, himetricHeight;
    } cases[] = {
        {Bmp(96, 48, kRed), 2540, 1270},
        {Bmp(38, 1, kRed), 1005, 26},  // 1005 HIMETRIC converts back to 38 pixels
        {Gif(3, 2, {0, 1, 2, 3, 0, 1}, {}, 10, 10, 4, 4), 79, 53},  // the image's own size, not the screen's
    };
    for (auto& c : cases) {
        LoadResult r = Load(c.bytes);
        ASSERT_EQ(r.hr, S_OK);
        OLE_XSIZE_HIMETRIC w = 0;
        OLE_YSIZE_HIMETRIC h = 0;
        r.picture->get_Width(&w);
        r.picture->get_Height(&h);
        EXPECT_EQ(w, c.himetricWidth);
        EXPECT_EQ(h, c.himetricHeight);
        EXPECT_EQ(MulDiv(w, 96, 2540) > 0, true);
        EXPECT_EQ(r.picture->Release(), 0u);
    }
}

TEST_F(PictureService, RenderDrawsUprightAndLeavesTransparentPixelsUntouched)
{
    // Row 0: red, transparent (1 = green), blue; row 1: white, red, transparent.
    LoadResult r = Load(Gif(3, 2, {0, 1, 2, 3, 0, 1}, 1));
    ASSERT_EQ(r.hr, S_OK);
    BufferDc s(5, 4, kGrey);
    EXPECT_EQ(RenderWhole(r.picture, s.dc, 1, 1, 3, 2), S_OK);
    COLORREF want[4][5] = {
        {kGrey, kGrey, kGrey, kGrey, kGrey},
        {kGrey, kRed, kGrey, kBlue, kGrey},
        {kGrey, kWhite, kRed, kGrey, kGrey},
        {kGrey, kGrey, kGrey, kGrey, kGrey},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(s.At(x, y), want[y][x]) << "at " << x << "," << y;

    // A source rectangle that runs up instead of down draws the picture upside down.
    BufferDc flipped(3, 2, kGrey);
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    r.picture->get_Width(&w);
    r.picture->get_Height(&h);
    EXPECT_EQ(r.picture->Render(flipped.dc, 0, 0, 3, 2, 0, 0, w, h, nullptr), S_OK);
    EXPECT_EQ(flipped.At(0, 0), kWhite);
    EXPECT_EQ(flipped.At(0, 1), kRed);
    r.picture->Release();
}

TEST_F(PictureService, RenderOfWideRowsKeepsExactlyTheTransparentPixels)
{
    // Rows long enough for the renderer's groups of eight: runs of transparent pixels, runs of
    // colour and mixed stretches, at every alignment, with and without a transparent colour.
    const int width = 45, height = 4;
    std::vector<std::uint8_t> pixels(width * height);
    for (int i = 0; i < width * height; ++i) pixels[i] = static_cast<std::uint8_t>((i / 9) % 3 == 0 ? 1 : (i * 7 + i / 5) % 4);
    const COLORREF colours[] = {kRed, kGreen, kBlue, kWhite};
    for (std::optional<std::uint8_t> transparent : {std::optional<std::uint8_t>{1}, std::optional<std::uint8_t>{}}) {
        LoadResult r = Load(Gif(width, height, pixels, transparent));
        ASSERT_EQ(r.hr, S_OK);
        BufferDc s(width + 3, height, kGrey);
        EXPECT_EQ(RenderWhole(r.picture, s.dc, 3, 0, width, height), S_OK);
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width + 3; ++x) {
                COLORREF want = kGrey;
                if (x >= 3) {
                    std::uint8_t v = pixels[y * width + (x - 3)];
                    want = transparent && v == *transparent ? kGrey : colours[v];
                }
                if (s.At(x, y) != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << (transparent ? "with" : "without") << " a transparent colour";
        r.picture->Release();
    }
}

TEST_F(PictureService, RenderScalesToTheDestinationAndClipsToTheBitmap)
{
    // 2 x 2: red green / blue white.
    LoadResult r = Load(Gif(2, 2, {0, 1, 2, 3}));
    ASSERT_EQ(r.hr, S_OK);

    BufferDc big(4, 4, kGrey);
    EXPECT_EQ(RenderWhole(r.picture, big.dc, 0, 0, 4, 4), S_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            COLORREF want = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite);
            EXPECT_EQ(big.At(x, y), want) << "at " << x << "," << y;
        }

    // One pixel samples the source at the destination pixel's centre: source (1, 1).
    BufferDc one(1, 1, kGrey);
    EXPECT_EQ(RenderWhole(r.picture, one.dc, 0, 0, 1, 1), S_OK);
    EXPECT_EQ(one.At(0, 0), kWhite);

    // Past the top-left and the bottom-right corners only the overlap lands.
    BufferDc edge(3, 3, kGrey);
    EXPECT_EQ(RenderWhole(r.picture, edge.dc, -1, -1, 2, 2), S_OK);
    EXPECT_EQ(RenderWhole(r.picture, edge.dc, 2, 2, 2, 2), S_OK);
    EXPECT_EQ(edge.At(0, 0), kWhite);
    EXPECT_EQ(edge.At(2, 2), kRed);
    EXPECT_EQ(edge.At(1, 1), kGrey);
    EXPECT_EQ(edge.At(0, 1), kGrey);

    EXPECT_EQ(RenderWhole(r.picture, nullptr, 0, 0, 2, 2), E_INVALIDARG) << "no DC, no drawing";
    r.picture->Release();
}

TEST_F(PictureService, RenderIntoAMonochromeBitmapKeepsItBlackAndWhite)
{
    // Red, green / blue, white: only white is nearer to white than to black.
    LoadResult r = Load(Gif(2, 2, {0, 1, 2, 3}));
    ASSERT_EQ(r.hr, S_OK);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(dc, 2, 2);  // a fresh memory DC lends its monochrome format
    HGDIOBJ previous = SelectObject(dc, mono);
    EXPECT_EQ(RenderWhole(r.picture, dc, 0, 0, 2, 2), S_OK);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), kWhite);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(mono);
    r.picture->Release();
}

TEST_F(PictureService, PicturesOfTheSameColoursShareOnePalette)
{
    // Frames of one animation carry the same table: the second costs its pixels only.
    auto frame = Gif(8, 8, std::vector<std::uint8_t>(64, 2));
    plat::ole::Picture* first = plat::ole::CreatePictureFromBytes(frame);
    ASSERT_NE(first, nullptr);
    const std::size_t alone = first->ImageBytes();
    plat::ole::Picture* second = plat::ole::CreatePictureFromBytes(frame);
    ASSERT_NE(second, nullptr);
    EXPECT_LT(first->ImageBytes() + second->ImageBytes(), 2 * alone) << "the palette is counted once between them";

    // Still rendered each through its own colours.
    BufferDc s(8, 8, kGrey);
    EXPECT_EQ(RenderWhole(second, s.dc, 0, 0, 8, 8), S_OK);
    EXPECT_EQ(s.At(7, 7), kBlue);
    first->Release();
    EXPECT_EQ(RenderWhole(second, s.dc, 0, 0, 8, 8), S_OK) << "the shared palette outlives the first picture";
    second->Release();
}

TEST_F(PictureService, PicturesSharingAPaletteKeepEachTheirOwnTransparentColour)
{
    // One table, pictures opaque and transparent at index 1 and at index 2, and at an index
    // past the table, which no pixel holds. Each leaves exactly its own index's pixels as they
    // were, whichever was made first.
    const std::vector<std::uint8_t> pixels = {0, 1, 2, 3, 3, 2, 1, 0};
    const std::optional<std::uint8_t> transparent[] = {std::nullopt, 1, 2, 1, 200};
    std::vector<plat::ole::Picture*> made;
    for (auto index : transparent) made.push_back(plat::ole::CreatePictureFromBytes(Gif(8, 1, pixels, index)));
    const COLORREF colours[] = {kRed, kGreen, kBlue, kWhite};
    for (std::size_t i = 0; i < made.size(); ++i) {
        ASSERT_NE(made[i], nullptr);
        BufferDc s(8, 1, kGrey);
        EXPECT_EQ(RenderWhole(made[i], s.dc, 0, 0, 8, 1), S_OK);
        for (int x = 0; x < 8; ++x) {
            const bool kept = transparent[i] && pixels[x] == *transparent[i];
            EXPECT_EQ(s.At(x, 0), kept ? kGrey : colours[pixels[x]]) << "picture " << i << ", pixel " << x;
        }
    }
    for (plat::ole::Picture* p : made) p->Release();
}

TEST_F(PictureService, AnImageCutShortDrawsOnlyWhatWasDecoded)
{
    // Every index is 1 to 3, never the 0 that fills the undecoded part: a render that drew
    // past a row's decoded pixels would paint red. An odd size puts the rows' counts after
    // indices of no round length; the interlaced image decodes rows out of order.
    constexpr int kWidth = 5, kHeight = 9;
    std::vector<std::uint8_t> pixels(kWidth * kHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(1 + i % 3);
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "progressive");
        fixture::GifBuilder gif;
        gif.Screen(kWidth, kHeight).GlobalTable(FourColours());
        fixture::ImageSpec image = fixture::SolidImage(0, 0, kWidth, kHeight);
        image.pixels = pixels;
        image.interlaced = interlaced;
        image.subBlockSize = 4;
        gif.Image(image);
        std::vector<std::uint8_t> cut = gif.Build();
        cut.resize(cut.size() - 10);  // the last sub-blocks and the trailer gone

        plat::codecs::IndexedImage reference;
        ASSERT_TRUE(plat::codecs::DecodeGif(cut, reference));
        ASSERT_FALSE(reference.rowDecoded.empty()) << "the fixture must stop early";
        LoadResult r = Load(cut);
        ASSERT_EQ(r.hr, S_OK);
        DWORD attributes = 0;
        EXPECT_EQ(r.picture->get_Attributes(&attributes), S_OK);
        EXPECT_EQ(attributes & PICTURE_TRANSPARENT, static_cast<DWORD>(PICTURE_TRANSPARENT));
        BufferDc s(kWidth, kHeight, kGrey);
        EXPECT_EQ(RenderWhole(r.picture, s.dc, 0, 0, kWidth, kHeight), S_OK);
        const COLORREF colours[] = {kRed, kGreen, kBlue, kWhite};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                EXPECT_EQ(s.At(x, y), reference.PixelDecoded(x, y) ? colours[pixels[y * kWidth + x]] : kGrey)
                    << "pixel " << x << ", " << y;
        r.picture->Release();
    }
}

TEST_F(PictureService, LoadReadsFromWhereTheStreamStandsAndLeavesItPastTheImage)
{
    const auto gif = Gif(2, 2, {0, 1, 2, 3});
    std::vector<std::uint8_t> bytes = {9, 9, 9};
    bytes.insert(bytes.end(), gif.begin(), gif.end());
    bytes.insert(bytes.end(), {7, 7});
    HGLOBAL block = BlockWith(bytes);
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    LARGE_INTEGER skip{};
    skip.QuadPart = 3;
    ASSERT_EQ(stream->Seek(skip, STREAM_SEEK_SET, nullptr), S_OK);
    IPicture* picture = nullptr;
    ASSERT_EQ(OleLoadPicture(stream, static_cast<LONG>(gif.size()), FALSE, IID_IPicture,
                             reinterpret_cast<LPVOID*>(&picture)),
              S_OK);
    LARGE_INTEGER none{};
    ULARGE_INTEGER at{};
    ASSERT_EQ(stream->Seek(none, STREAM_SEEK_CUR, &at), S_OK);
    EXPECT_EQ(at.QuadPart, 3 + gif.size());
    std::uint8_t rest[4] = {};
    ULONG n = 0;
    EXPECT_EQ(stream->Read(rest, 4, &n), S_OK);
    EXPECT_EQ(n, 2u);
    stream->Release();  // frees the block the picture was decoded from

    BufferDc s(2, 2, kGrey);
    EXPECT_EQ(RenderWhole(picture, s.dc, 0, 0, 2, 2), S_OK);
    EXPECT_EQ(s.At(1, 1), kWhite);
    picture->Release();
}

TEST_F(PictureService, APictureOutlivesItsStreamAndBlockAndRendersFromAnotherThread)
{
    LoadResult r = Load(Bmp(4, 3, kBlue));
    ASSERT_EQ(r.hr, S_OK);
    BufferDc s(4, 3, kGrey);
    struct Job {
        IPicture* picture;
        HDC dc;
        HRESULT hr = E_FAIL;
    } job{r.picture, s.dc};
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(
        nullptr, 0,
        [](void* p) -> unsigned {
            auto* j = static_cast<Job*>(p);
            j->hr = RenderWhole(j->picture, j->dc, 0, 0, 4, 3);
            return 0;
        },
        &job, 0, nullptr));
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(job.hr, S_OK);
    EXPECT_EQ(s.At(3, 2), kBlue);
    EXPECT_EQ(r.picture->Release(), 0u);
}

TEST(Streams, GetHGlobalFromStreamGivesTheBlockUnder)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    HGLOBAL under = nullptr;
    EXPECT_EQ(GetHGlobalFromStream(stream, &under), S_OK);
    EXPECT_EQ(under, block);
    EXPECT_EQ(GetHGlobalFromStream(stream, nullptr), E_INVALIDARG);
    under = block;
    EXPECT_EQ(GetHGlobalFromStream(nullptr, &under), E_INVALIDARG);
    EXPECT_EQ(under, nullptr);
    stream->Release();
}

}  // namespace
