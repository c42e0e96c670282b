/*
 * Checks the process-wide handle table and the fault injector. Objects enter the table through
 * Add, which returns a handle, or AddAt, which uses an address the caller supplies; Find, FindAny
 * and Remove are then compared with pointers the tests kept. The table outlives each test, so the
 * tests take out what they put in, and live counts are compared with a value read beforehand
 * rather than with zero.
 */
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <thread>
#include <vector>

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
    // The test kept no pointer of its own, and the one Remove returned died with its statement, so
    // nothing here still holds the probe.
    EXPECT_EQ(plat::LiveObjectCount(plat::ObjectKind::Font), before);
}

TEST(HandleTable, EntriesSurviveTheRemovalOfTheirNeighboursAndTheTableGrowing)
{
    // Enough handles to grow the table several times, with fixed-address entries among them,
    // removed in a random order: every one still present is found with its own object, and
    // every one removed is gone.
    auto& table = plat::HandleTable::Get();
    struct Entry {
        void* handle;
        // Holding the object here keeps its address from being reused after removal, so a pointer
        // comparison cannot match a different probe by chance.
        std::shared_ptr<Probe> object;
        bool present = true;
    };
    std::vector<Entry> entries;
    // Each cell is its own heap allocation, so its address stays put when this vector grows and
    // cannot coincide with another cell's. The cells must outlive the entries filed under them.
    std::vector<std::unique_ptr<std::uint64_t>> addresses;
    for (int i = 0; i < 3000; ++i) {
        auto object = std::make_shared<Probe>();
        if (i % 5 == 0) {
            addresses.push_back(std::make_unique<std::uint64_t>(0));
            void* at = addresses.back().get();
            ASSERT_TRUE(table.AddAt(at, object));
            // The refused probe is a different object, so the later lookups also show that the
            // first one kept its place.
            EXPECT_FALSE(table.AddAt(at, std::make_shared<Probe>())) << "a taken value is refused";
            entries.push_back(Entry{at, object});
        } else {
            entries.push_back(Entry{table.Add(object), object});
        }
    }
    // The fixed seed repeats the same removals on each run. A round takes about a third of what is
    // left: roughly 3000, 2000, 1333, then 889.
    std::mt19937 random(7);
    for (int round = 0; round < 3; ++round) {
        for (Entry& e : entries) {
            if (!e.present || random() % 3 != 0) continue;
            EXPECT_EQ(table.Remove<Probe>(e.handle), e.object);
            e.present = false;
        }
        for (const Entry& e : entries) {
            if (e.present) {
                EXPECT_EQ(table.Find<Probe>(e.handle), e.object);
            } else {
                // Nothing is added during the rounds, so a removed value cannot have been handed
                // out again.
                EXPECT_EQ(table.FindAny(e.handle), nullptr);
            }
        }
    }
    for (Entry& e : entries) {
        if (e.present) {
            EXPECT_EQ(table.Remove<Probe>(e.handle), e.object);
        }
    }
}

TEST(HandleTable, ThreadsAddingFindingAndRemovingAtOnceEachSeeTheirOwnObjects)
{
    // Growth moves every slot while other threads probe and shift entries back after removals;
    // a lock that lets two of these overlap loses or swaps entries, or trips the sanitizers.
    auto& table = plat::HandleTable::Get();
    const int before = plat::LiveObjectCount(plat::ObjectKind::Font);
    constexpr int kThreads = 4;
    // Each thread writes only its own element, so the counters need no lock; they are read after
    // the joins.
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&table, &mismatches, t] {
            std::vector<std::pair<void*, std::shared_ptr<Probe>>> mine;
            for (int i = 0; i < 2000; ++i) {
                auto object = std::make_shared<Probe>();
                mine.emplace_back(table.Add(object), object);
                if (i % 3 == 2) {
                    // Copied, not referenced, because the erase below shifts the vector. The
                    // second newest goes: after i = 2 the list h0, h1, h2 becomes h0, h2.
                    auto [handle, held] = mine[mine.size() - 2];
                    if (table.Remove<Probe>(handle) != held) ++mismatches[t];
                    mine.erase(mine.end() - 2);
                }
                // Looks up the newest four again; the size test keeps the unsigned subtraction
                // from wrapping while there are fewer.
                for (std::size_t k = mine.size() >= 4 ? mine.size() - 4 : 0; k < mine.size(); ++k)
                    if (table.Find<Probe>(mine[k].first) != mine[k].second) ++mismatches[t];
            }
            for (auto& [handle, held] : mine)
                if (table.Remove<Probe>(handle) != held) ++mismatches[t];
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    EXPECT_EQ(plat::LiveObjectCount(plat::ObjectKind::Font), before) << "every entry is gone";
}

TEST(FaultInjection, FailsTheChosenCallsOnly)
{
    // Two failures after one skipped call: "Probe" passes, fails, fails, then passes. The call for
    // "Other" uses up none of these.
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
