// Shared set-up of the GDI tests that need the stand-in's insides (GdiApiFixture.h has those of
// both sides): a 32-bit "window" over a pixel buffer to make compatible objects from, and a
// check that every test gives back every DC, bitmap, brush and font it made.
#pragma once

#include "platform/core/FaultInjection.h"
#include "platform/core/Object.h"
#include "platform/gdi/WindowDc.h"
#include "platform/testing/GdiReadback.h"
#include "platform/win32/win32.h"
#include "tests/platform/gdi/GdiApiFixture.h"

#include <gtest/gtest.h>

#include <memory>

class GdiTest : public ::testing::Test {
protected:
    static constexpr int kWindowWidth = 40;
    static constexpr int kWindowHeight = 30;

    void SetUp() override
    {
        liveDcs = plat::LiveObjectCount(plat::ObjectKind::DeviceContext);
        liveBitmaps = plat::LiveObjectCount(plat::ObjectKind::Bitmap);
        liveBrushes = plat::LiveObjectCount(plat::ObjectKind::Brush);
        liveFonts = plat::LiveObjectCount(plat::ObjectKind::Font);
        window = std::make_shared<plat::gdi::PixelBuffer>(kWindowWidth, kWindowHeight);
        windowDc = plat::gdi::CreateWindowDc(window, POINT{0, 0}, RECT{0, 0, kWindowWidth, kWindowHeight});
        ASSERT_NE(windowDc, nullptr);
    }

    void TearDown() override
    {
        plat::ClearFaults();
        EXPECT_TRUE(plat::gdi::DeleteWindowDc(windowDc));
        EXPECT_EQ(plat::LiveObjectCount(plat::ObjectKind::DeviceContext), liveDcs) << "a DC was left behind";
        EXPECT_EQ(plat::LiveObjectCount(plat::ObjectKind::Bitmap), liveBitmaps) << "a bitmap was left behind";
        EXPECT_EQ(plat::LiveObjectCount(plat::ObjectKind::Brush), liveBrushes) << "a brush was left behind";
        EXPECT_EQ(plat::LiveObjectCount(plat::ObjectKind::Font), liveFonts) << "a font was left behind";
    }

    std::shared_ptr<plat::gdi::PixelBuffer> window;
    HDC windowDc = nullptr;

private:
    int liveDcs = 0;
    int liveBitmaps = 0;
    int liveBrushes = 0;
    int liveFonts = 0;
};
