// How presents pile up before the X thread sends them.
#include "platform/display/x11/DamageList.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using plat::display::DamageList;

using Sides = std::tuple<LONG, LONG, LONG, LONG>;

// Adds the areas in order, takes them once, and returns tuples, which compare directly with the
// expected lists. The default bounds are wide enough to leave the small cases unclipped.
std::vector<Sides> Taken(std::vector<RECT> added, RECT bounds = {0, 0, 1000, 1000})
{
    DamageList damage;
    for (const RECT& r : added) damage.Add(r);
    std::vector<Sides> out;
    for (const RECT& r : damage.Take(bounds)) out.emplace_back(r.left, r.top, r.right, r.bottom);
    return out;
}

TEST(DamageList, AreasThatMeetBecomeOneAndAreasApartStayApart)
{
    struct Case {
        const char* what;
        std::vector<RECT> added;
        std::vector<Sides> taken;
    };
    // Results are compared in order, so areas that stay apart must come out as they were added. In
    // the bridge case, 5 to 35 overlaps both 0 to 10 and 30 to 40, leaving one area from 0 to 40.
    const Case cases[] = {
        {"the same frame again and again", {{10, 10, 50, 40}, {10, 10, 50, 40}, {10, 10, 50, 40}}, {{10, 10, 50, 40}}},
        {"overlapping", {{0, 0, 20, 20}, {10, 10, 30, 30}}, {{0, 0, 30, 30}}},
        {"touching edges", {{0, 0, 20, 20}, {20, 0, 40, 20}}, {{0, 0, 40, 20}}},
        {"apart", {{0, 0, 10, 10}, {50, 50, 60, 60}}, {{0, 0, 10, 10}, {50, 50, 60, 60}}},
        {"a bridge joins two", {{0, 0, 10, 10}, {30, 0, 40, 10}, {5, 0, 35, 10}}, {{0, 0, 40, 10}}},
        {"empty areas add nothing", {{5, 5, 5, 20}, {10, 10, 9, 20}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Taken(c.added), c.taken) << c.what;
}

TEST(DamageList, ManyAreasBecomeTheirBoundingBoxAndTakeClipsAndEmpties)
{
    std::vector<RECT> scattered;
    // The <= makes one area more than kMaxAreas. They are 5 wide and 20 apart, so none meet and
    // only the limit can join them.
    for (LONG i = 0; i <= static_cast<LONG>(DamageList::kMaxAreas); ++i)
        scattered.push_back(RECT{i * 20, i * 20, i * 20 + 5, i * 20 + 5});
    // This must stay within Taken's 1000 bounds, so kMaxAreas can be at most 49 here: 49 * 20 + 5
    // = 985.
    const LONG last = static_cast<LONG>(DamageList::kMaxAreas) * 20 + 5;
    EXPECT_EQ(Taken(scattered), (std::vector<Sides>{{0, 0, last, last}}));

    // The first two are cut to the bounds; the third starts at x = 200, beyond them, and is
    // dropped.
    EXPECT_EQ(Taken({{-10, -10, 10, 10}, {90, 90, 120, 120}, {200, 0, 210, 10}}, RECT{0, 0, 100, 100}),
              (std::vector<Sides>{{0, 0, 10, 10}, {90, 90, 100, 100}}));

    DamageList damage;
    damage.Add(RECT{0, 0, 10, 10});
    damage.Take(RECT{0, 0, 100, 100});
    EXPECT_TRUE(damage.Empty());
}

}  // namespace
