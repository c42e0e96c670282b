// The picture window fixture with what only the stand-in can show: live object counts and
// fault points.
#pragma once

#include "animwnd/AnimoraWnd.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/Object.h"
#include "platform/testing/GdiReadback.h"
#include "tools/support/BlockWith.h"
#include "tools/support/GifBuilder.h"
#include "tests/support/PictureWindowTest.h"
#include "tests/support/TestWatchdog.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace harness {

using fixture::BlockWith;
using fixture::SolidImage;
using plat::ObjectKind;

// LiveCounts and the baseline use the same order, so an index means the same kind in all three
// arrays. The array size must grow with the list.
inline constexpr std::array<ObjectKind, 9> kTrackedKinds = {
    ObjectKind::Window, ObjectKind::DeviceContext, ObjectKind::Bitmap,  ObjectKind::Brush,  ObjectKind::Event,
    ObjectKind::Thread, ObjectKind::GlobalBlock,   ObjectKind::Picture, ObjectKind::Stream};

inline std::array<int, kTrackedKinds.size()> LiveCounts()
{
    std::array<int, kTrackedKinds.size()> counts{};
    for (std::size_t i = 0; i < kTrackedKinds.size(); ++i) counts[i] = plat::LiveObjectCount(kTrackedKinds[i]);
    return counts;
}

using fixture::Colours;
using fixture::kBlue;
using fixture::kGreen;
using fixture::kMagenta;
using fixture::kRed;
using fixture::kWhite;
using fixture::kYellow;

// The window fixture of every picture window test, with the stand-in's insides: no fault
// left armed, and every object the test made gone at its end.
class WindowTest : public fixture::PictureWindowTest {
protected:
    void SetUp() override
    {
        plat::ClearFaults();
        baseline = LiveCounts();
        fixture::PictureWindowTest::SetUp();
    }

    void TearDown() override
    {
        plat::ClearFaults();
        fixture::PictureWindowTest::TearDown();
    }

    plat::testing::PixelImage Surface(const CAnimoraWnd& w) const
    {
        auto image = plat::testing::ReadDc(w.surfaceDc);
        // A failed read is recorded here and an empty image returned, so the caller carries on
        // without dereferencing an empty optional.
        EXPECT_TRUE(image.has_value());
        return image ? *image : plat::testing::PixelImage{};
    }

    void ExpectNothingLeft()
    {
        auto now = LiveCounts();
        for (std::size_t i = 0; i < kTrackedKinds.size(); ++i)
            EXPECT_EQ(now[i], baseline[i]) << "live " << plat::ObjectKindName(kTrackedKinds[i]) << " objects";
    }

    std::array<int, kTrackedKinds.size()> baseline{};
};

}  // namespace harness
