// Fuzzes a whole load: any bytes go through LoadFromMemory on an attached window (scanner,
// extraction, every frame decoded, the window sized, the surface made) and a few frames are
// played by the animation's own loop, stepped on the fuzzer's thread so that no thread is
// started and no wait is waited out. Aborts when what a load holds once it has returned (its
// pictures and every frame's bookkeeping) is more than the decoded-bytes budget beside its
// surface and window, when one input holds more memory at its peak than the budget plus the
// largest surface, when the pictures hold more than the budget, when the animation stalls, or
// when a window, DC, bitmap, picture or any other object of the stand-in outlives the input.
#include "animwnd/AnimoraWnd.h"
#include "platform/codecs/DecodedImage.h"
#include "platform/core/Object.h"
#include "tests/support/LoadAndPlay.h"

#include <sanitizer/allocator_interface.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr std::size_t kFramesToPlay = 3;
// Far below the default, so the fuzzer's time goes into damaged structure rather than into
// decoding frames of many megapixels, and a file of a few kilobytes can describe enough frames
// to reach it; the limit is checked all the same.
constexpr ULONGLONG kBudget = ULONGLONG{256} << 10;
// What a load may have beside its pictures: the largest surface there can be, and room for
// the window's pixels, the frame streams and the copies of the input.
constexpr std::int64_t kLargestSurface = plat::codecs::kMaxPicturePixels * 4;
constexpr std::int64_t kSlack = std::int64_t{64} << 20;
// Beside the budget, once a load has returned: the surface, the control's pixels (no more than
// its parent shows) and what a window object holds whatever it shows.
constexpr int kHostSide = 100;
constexpr std::int64_t kParentPixelBytes = kHostSide * kHostSide * 4;
constexpr std::int64_t kFixedBytes = std::int64_t{64} << 10;

std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

void OnMalloc(const volatile void* pointer, std::size_t size)
{
    if (!pointer) return;
    const std::int64_t now = liveBytes.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
    std::int64_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

void OnFree(const volatile void* pointer)
{
    if (!pointer) return;
    liveBytes.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(pointer))));
}

constexpr std::array<plat::ObjectKind, 9> kTracked = {
    plat::ObjectKind::Window, plat::ObjectKind::DeviceContext, plat::ObjectKind::Bitmap,
    plat::ObjectKind::Brush,  plat::ObjectKind::Event,         plat::ObjectKind::Thread,
    plat::ObjectKind::GlobalBlock, plat::ObjectKind::Picture,  plat::ObjectKind::Stream};

std::array<int, kTracked.size()> LiveCounts()
{
    std::array<int, kTracked.size()> counts{};
    for (std::size_t i = 0; i < kTracked.size(); ++i) counts[i] = plat::LiveObjectCount(kTracked[i]);
    return counts;
}

[[noreturn]] void Fail(const char* what, long long detail)
{
    std::fprintf(stderr, "fuzz_load: %s (%lld)\n", what, detail);
    std::abort();
}

struct Session {
    HWND host = nullptr;
};
Session* session = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Fuzzing shows nothing, wherever it runs.
    setenv("ANIMORA_DISPLAY", "headless", 1);
    CoInitialize(nullptr);
    session = new Session;
    session->host = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0, kHostSide, kHostSide, nullptr, nullptr, nullptr,
                                    nullptr);
    if (!__sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree)) Fail("no room for the allocation hooks", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto before = LiveCounts();
    const std::int64_t baseline = liveBytes.load();
    peakBytes.store(baseline);

    const fixture::LoadOutcome outcome = fixture::LoadAndStep(
        session->host, {data, size}, kFramesToPlay, kBudget, [&](const fixture::LoadOutcome& loaded) {
            const std::int64_t kept = liveBytes.load() - baseline - static_cast<std::int64_t>(loaded.surfaceBytes);
            if (kept > static_cast<std::int64_t>(kBudget) + kParentPixelBytes + kFixedBytes)
                Fail("a load kept more than the budget beside its surface", kept);
        });

    const std::int64_t held = peakBytes.load() - baseline;
    const std::int64_t limit =
        static_cast<std::int64_t>(kBudget) + kLargestSurface + kSlack + 4 * static_cast<std::int64_t>(size);
    if (held > limit) Fail("one input held more than the budget and a surface", held);
    if (outcome.heldImageBytes > kBudget) Fail("the pictures held more than the budget", outcome.heldImageBytes);
    if (outcome.stalled) Fail("the animation could not be stepped", outcome.played);
    if (outcome.loaded && !outcome.singlePicture && outcome.frames == 0)
        Fail("a load succeeded with nothing to show", 0);
    if (LiveCounts() != before) Fail("an object of the stand-in outlived its input", 0);
    return 0;
}
