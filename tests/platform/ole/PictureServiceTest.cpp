// Streams over global blocks, OleLoadPicture and the picture object (both sides;
// PictureInsidesTest.cpp has the stand-in's failures on demand and shared palettes).
#include "tests/platform/ole/PictureFixture.h"

namespace {

using namespace picturetest;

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
        // Three of the five bytes are gone, so asking for 8 yields 2: bytes 4 and 5 land in got[0]
        // and got[1].
        EXPECT_EQ(stream->Read(got, 8, &n), S_OK) << "a short read at the end is no error";
        EXPECT_EQ(n, 2u);
        EXPECT_EQ(got[1], 5);

        IStream* same = nullptr;
        EXPECT_EQ(stream->QueryInterface(IID_IStream, reinterpret_cast<void**>(&same)), S_OK);
        EXPECT_EQ(same, stream);
        void* none = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(stream->QueryInterface(IID_IPicture, &none), E_NOINTERFACE);
        EXPECT_EQ(none, nullptr);
        // QueryInterface added a reference to the same object, so the count falls from 2 to 1 here
        // and to 0 with the next Release.
        EXPECT_EQ(same->Release(), 1u);
        EXPECT_EQ(stream->Release(), 0u);

        if (deleteOnRelease) {
            // GlobalFree returns null on success and the handle itself on failure; getting the
            // handle back shows that the block was already gone.
            EXPECT_EQ(GlobalFree(block), block) << "the stream freed its block";
        } else {
            EXPECT_EQ(GlobalSize(block), bytes.size()) << "the caller's block is untouched";
            // Without deleteOnRelease the block still belongs to the caller, and TearDown would
            // count it as left over.
            GlobalFree(block);
        }
    }
}

// A window's reload releases its pictures and makes as many again, which may take the memory
// the released ones had: each must show its own size and pixels whatever was there before.
TEST_F(PictureService, PicturesMadeAfterOthersWereReleasedShowTheirOwnPixels)
{
    constexpr int kLargest = 20;
    const COLORREF colours[] = {kRed, kGreen, kBlue, kWhite};
    const auto load = [](int side, std::uint8_t index) {
        LoadResult loaded = Load(Gif(side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side, index)));
        EXPECT_EQ(loaded.hr, S_OK);
        return loaded.picture;
    };
    std::vector<IPicture*> pictures;
    for (int side = 1; side <= kLargest; ++side) pictures.push_back(load(side, static_cast<std::uint8_t>(side % 4)));
    for (IPicture* picture : pictures) picture->Release();
    pictures.clear();
    // Largest first this time, and each in another colour.
    for (int side = kLargest; side >= 1; --side) pictures.push_back(load(side, static_cast<std::uint8_t>((side + 1) % 4)));
    for (int side = kLargest; side >= 1; --side) {
        SCOPED_TRACE(testing::Message() << side << " x " << side);
        IPicture* picture = pictures[static_cast<std::size_t>(kLargest - side)];
        ASSERT_NE(picture, nullptr);
        OLE_XSIZE_HIMETRIC width = 0;
        picture->get_Width(&width);
        EXPECT_EQ(MulDiv(width, 96, 2540), side);
        SurfaceDc surface(kLargest + 1, kLargest + 1, kGrey);
        ASSERT_EQ(RenderWhole(picture, surface.dc, 0, 0, side, side), S_OK);
        const COLORREF expected = colours[(side + 1) % 4];
        EXPECT_EQ(surface.At(0, 0), expected);
        EXPECT_EQ(surface.At(side - 1, side - 1), expected);
        EXPECT_EQ(surface.At(side, side), kGrey);
        picture->Release();
    }
}

TEST_F(PictureService, LoadFailuresReturnAFailureCodeAndNoPicture)
{
    auto gif = Gif(2, 1, {0, 1});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        HRESULT want;
    } cases[] = {
        {"not a picture", {'h', 'e', 'l', 'l', 'o', 0, 1, 2}, CTL_E_INVALIDPICTURE},
        {"nothing at all", {}, CTL_E_INVALIDPICTURE},
        {"a GIF cut before its image", std::vector<std::uint8_t>(gif.begin(), gif.begin() + 20),
         CTL_E_INVALIDPICTURE},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadResult r = Load(c.bytes);
        EXPECT_EQ(r.hr, c.want);
        EXPECT_EQ(r.picture, nullptr);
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
    // Pixels become HIMETRIC as pixels * 2540 / 96, rounded to the nearest: 38 gives 1005.4 and so
    // 1005, 1 gives 26.5 and so 26, 3 gives 79.4 and so 79, 2 gives 52.9 and so 53.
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
        // Even the narrowest picture must convert back to at least one pixel.
        EXPECT_EQ(MulDiv(w, 96, 2540) > 0, true);
        EXPECT_EQ(r.picture->Release(), 0u);
    }
}

TEST_F(PictureService, RenderDrawsUprightAndLeavesTransparentPixelsUntouched)
{
    // Row 0: red, transparent (1 = green), blue; row 1: white, red, transparent.
    LoadResult r = Load(Gif(3, 2, {0, 1, 2, 3, 0, 1}, 1));
    ASSERT_EQ(r.hr, S_OK);
    SurfaceDc s(5, 4, kGrey);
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
    SurfaceDc flipped(3, 2, kGrey);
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
        SurfaceDc s(width + 3, height, kGrey);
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

    SurfaceDc big(4, 4, kGrey);
    EXPECT_EQ(RenderWhole(r.picture, big.dc, 0, 0, 4, 4), S_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            COLORREF want = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite);
            EXPECT_EQ(big.At(x, y), want) << "at " << x << "," << y;
        }

    // One pixel samples the source at the destination pixel's centre: source (1, 1).
    SurfaceDc one(1, 1, kGrey);
    EXPECT_EQ(RenderWhole(r.picture, one.dc, 0, 0, 1, 1), S_OK);
    EXPECT_EQ(one.At(0, 0), kWhite);

    // Past the top-left and the bottom-right corners only the overlap lands.
    SurfaceDc edge(3, 3, kGrey);
    EXPECT_EQ(RenderWhole(r.picture, edge.dc, -1, -1, 2, 2), S_OK);
    EXPECT_EQ(RenderWhole(r.picture, edge.dc, 2, 2, 2, 2), S_OK);
    EXPECT_EQ(edge.At(0, 0), kWhite);
    EXPECT_EQ(edge.At(2, 2), kRed);
    EXPECT_EQ(edge.At(1, 1), kGrey);
    EXPECT_EQ(edge.At(0, 1), kGrey);
    r.picture->Release();
}

TEST_F(PictureService, RenderWithoutADcFails)
{
    LoadResult r = Load(Gif(2, 2, {0, 1, 2, 3}));
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(RenderWhole(r.picture, nullptr, 0, 0, 2, 2), E_INVALIDARG);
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
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(mono);
    r.picture->Release();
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

    SurfaceDc s(2, 2, kGrey);
    EXPECT_EQ(RenderWhole(picture, s.dc, 0, 0, 2, 2), S_OK);
    EXPECT_EQ(s.At(1, 1), kWhite);
    picture->Release();
}

struct RenderJob {
    IPicture* picture;
    HDC dc;
    HRESULT hr = E_FAIL;
};

unsigned WINAPI RenderOnThread(void* argument)
{
    auto* job = static_cast<RenderJob*>(argument);
    job->hr = RenderWhole(job->picture, job->dc, 0, 0, 4, 3);
    return 0;
}

TEST_F(PictureService, APictureOutlivesItsStreamAndBlockAndRendersFromAnotherThread)
{
    LoadResult r = Load(Bmp(4, 3, kBlue));
    ASSERT_EQ(r.hr, S_OK);
    SurfaceDc s(4, 3, kGrey);
    RenderJob job{r.picture, s.dc};
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, RenderOnThread, &job, 0, nullptr));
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
