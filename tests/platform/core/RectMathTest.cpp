/*
 * Checks the rectangle helpers against hand-worked results. Rectangles include their left and top
 * edges but not their right and bottom ones, so edges that only touch share nothing, and a
 * rectangle with no width or height, or with its sides reversed, counts as empty. The pair table
 * is run in both argument orders, and the last test repeats the main operations on a 64-bit
 * struct.
 */
#include "platform/core/RectMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

bool Same(const RECT& a, const RECT& b)
{
    // Compares the fields exactly, so two empty rectangles with different corners are not the
    // same.
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const RECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

// An empty result must be these zeros, not just any empty rectangle: {3,3,3,9} with {1,2,5,6}
// would otherwise leave {3,3,3,6}.
constexpr RECT kNone{0, 0, 0, 0};

TEST(RectMath, IntersectAndUnionOfPairs)
{
    struct Case {
        const char* what;
        RECT a, b, intersection, united;
    };
    // An intersection takes the larger left and top and the smaller right and bottom; a union does
    // the reverse. For the negative pair, left is max(-8,-4) = -4 and bottom is min(4,0) = 0,
    // while the union runs from -8,-10 to 3,4.
    const Case cases[] = {
        {"overlapping", {0, 0, 10, 10}, {5, 5, 15, 20}, {5, 5, 10, 10}, {0, 0, 15, 20}},
        {"one inside the other", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, {0, 0, 10, 10}},
        {"touching edges share no pixel", {0, 0, 10, 10}, {10, 0, 20, 10}, kNone, {0, 0, 20, 10}},
        {"apart", {0, 0, 2, 2}, {5, 5, 7, 7}, kNone, {0, 0, 7, 7}},
        {"negative coordinates", {-8, -6, -2, 4}, {-4, -10, 3, 0}, {-4, -6, -2, 0}, {-8, -10, 3, 4}},
        {"an empty one adds nothing to a union", {3, 3, 3, 9}, {1, 2, 5, 6}, kNone, {1, 2, 5, 6}},
        {"upside down is empty", {10, 10, 0, 0}, {0, 0, 20, 20}, kNone, {0, 0, 20, 20}},
        {"two empty ones", {4, 4, 4, 4}, {9, 1, 2, 8}, kNone, kNone},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Same(plat::Intersect(c.a, c.b), c.intersection))
            << c.what << ": " << Text(plat::Intersect(c.a, c.b));
        EXPECT_TRUE(Same(plat::Intersect(c.b, c.a), c.intersection)) << c.what << " (swapped)";
        EXPECT_TRUE(Same(plat::Union(c.a, c.b), c.united)) << c.what << ": " << Text(plat::Union(c.a, c.b));
        EXPECT_TRUE(Same(plat::Union(c.b, c.a), c.united)) << c.what << " (swapped)";
    }
}

TEST(RectMath, SizeEmptinessAndContainment)
{
    constexpr RECT r{2, 3, 6, 8};
    // Width is 6 - 2 and height 8 - 3. The static_assert also requires these helpers to stay
    // constexpr.
    static_assert(plat::Width(r) == 4 && plat::Height(r) == 5 && !plat::IsEmpty(r));
    EXPECT_EQ(plat::Width(RECT{6, 0, 2, 1}), 0) << "upside down is 0 wide, not negative";
    EXPECT_EQ(plat::Height(RECT{0, 8, 1, 3}), 0);
    EXPECT_TRUE(plat::IsEmpty(RECT{2, 3, 2, 8}));
    EXPECT_TRUE(plat::IsEmpty(RECT{2, 3, 6, 3}));

    struct Probe {
        POINT p;
        bool inside;
    };
    // 5,7 is the last pixel inside; 6,3 and 2,8 lie on the excluded edges, and the last two are
    // one short of the left and top.
    for (const Probe& probe : {Probe{{2, 3}, true}, Probe{{5, 7}, true}, Probe{{6, 3}, false}, Probe{{2, 8}, false},
                               Probe{{1, 4}, false}, Probe{{3, 2}, false}})
        EXPECT_EQ(plat::Contains(r, probe.p), probe.inside) << probe.p.x << "," << probe.p.y;
    EXPECT_FALSE(plat::Contains(RECT{2, 3, 2, 8}, POINT{2, 3})) << "an empty rectangle holds no point";

    // Shared edges are allowed here, unlike for points: a rectangle encloses itself.
    static_assert(plat::Encloses(r, r) && plat::Encloses(r, RECT{3, 4, 5, 7}));
    EXPECT_FALSE(plat::Encloses(r, RECT{2, 3, 7, 8})) << "one column past the right edge";
    EXPECT_FALSE(plat::Encloses(r, RECT{1, 3, 6, 8}));
    EXPECT_FALSE(plat::Encloses(r, RECT{2, 3, 6, 9}));
    EXPECT_TRUE(plat::Encloses(r, RECT{50, 50, 50, 60})) << "an empty rectangle lies anywhere";

    EXPECT_TRUE(Same(plat::Offset(r, POINT{-2, 10}), RECT{0, 13, 4, 18}));
    EXPECT_TRUE(Same(plat::Offset(r, -2, 10), RECT{0, 13, 4, 18}));
    // A corner plus a width and height: right is -1 + 3 = 2 and bottom is 4 + 2 = 6.
    EXPECT_TRUE(Same(plat::RectAt(POINT{-1, 4}, 3, 2), RECT{-1, 4, 2, 6}));
}

// Any struct of the four fields works, in its own width: GDI keeps boxes in 64 bits so that
// sums of extreme LONG arguments do not overflow.
TEST(RectMath, WideBoxesKeepTheirRange)
{
    struct Box {
        std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    };
    // Widened before multiplying, so the product is computed in 64 bits; the result is past what a
    // LONG can hold.
    constexpr std::int64_t big = std::int64_t{std::numeric_limits<LONG>::max()} * 4;
    const Box a{0, 0, big, big};
    const Box moved = plat::Offset(a, big, -big);
    EXPECT_EQ(moved.right, 2 * big);
    EXPECT_EQ(moved.top, -big);
    // The overlap runs from big / 2 to big across and from 0 to big / 2 down. big is a multiple of
    // 4, so halving loses nothing.
    const Box both = plat::Intersect(a, Box{big / 2, -5, 2 * big, big / 2});
    EXPECT_EQ(both.left, big / 2);
    EXPECT_EQ(both.bottom, big / 2);
    EXPECT_EQ(plat::Width(both), big / 2);
    EXPECT_TRUE(plat::Contains(a, big - 1, 0));
    EXPECT_FALSE(plat::Contains(a, big, 0));
    // The moved box starts at x = big and ends at y = 0, so the two meet only at a corner and the
    // result is the zero box.
    const Box none = plat::Intersect(a, moved);
    EXPECT_TRUE(none.left == 0 && none.top == 0 && none.right == 0 && none.bottom == 0);
}

}  // namespace
