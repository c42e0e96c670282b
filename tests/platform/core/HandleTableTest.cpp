#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"

#include <gtest/gtest.h>

namespace {

struct Probe : plat::Object {
    static constexpr plat::ObjectKind kKind = plat::ObjectKind::Font;
    Probe() : Object(kKind) {}
};

TEST(HandleTable, LookupChecksKindAndStaleness)
{
    auto& table = plat::HandleTable::Get();
    int before = plat::LiveObjectCount(plat::ObjectKind::Font);
    void* handle = table.Add(std::make_shared<Probe>());
    EXPECT_EQ(plat::LiveObjectCount(plat::ObjectKind::Font), before + 1);
    EXPECT_NE(table.Find<Probe>(handle), nullptr);
    EXPECT_EQ(table.Find(handle, plat::ObjectKind::Bitmap), nullptr) << "a handle of another kind must not match";
    EXPECT_NE(table.Remove<Probe>(handle), nullptr);
    EXPECT_EQ(table.Find<Probe>(handle), nullptr) << "a removed handle is stale";
    EXPECT_EQ(table.Remove<Probe>(handle), nullptr);
    EXPECT_EQ(plat::LiveObjectCount(plat::ObjectKind::Font), before);
}

TEST(FaultInjection, FailsTheChosenCallsOnly)
{
    plat::ArmFault("Probe", 2, 1);
    EXPECT_FALSE(plat::ShouldFail("Other"));
    EXPECT_FALSE(plat::ShouldFail("Probe")) << "the first call is skipped";
    EXPECT_TRUE(plat::ShouldFail("Probe"));
    EXPECT_TRUE(plat::ShouldFail("Probe"));
    EXPECT_FALSE(plat::ShouldFail("Probe")) << "only two calls fail";
    plat::ArmFault("Probe");
    plat::ClearFaults();
    EXPECT_FALSE(plat::ShouldFail("Probe"));
}

}  // namespace
