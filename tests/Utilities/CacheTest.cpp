/*
 * Checks a fixed-capacity cache that drops its least recently used entry when a new key arrives
 * and it is full. Find and Insert move an entry to the most recent place, while Contains only
 * looks, so the tests can inspect the contents without disturbing the eviction order. Clearing,
 * refilling and a capacity of zero are covered too.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "Utilities/Cache.h"

namespace {

TEST(CacheTest, HitsReturnTheValueAndMissesNull)
{
    Cache<std::string, int> cache(4);
    EXPECT_EQ(cache.Capacity(), 4u);
    EXPECT_EQ(cache.Find("a"), nullptr);
    cache.Insert("a", 1);
    // Asserted rather than expected, because the next line dereferences the pointer.
    ASSERT_NE(cache.Find("a"), nullptr);
    EXPECT_EQ(*cache.Find("a"), 1);
    cache.Insert("a", 2);  // same key: replaced, not added
    EXPECT_EQ(*cache.Find("a"), 2);
    EXPECT_EQ(cache.Size(), 1u);
}

TEST(CacheTest, AFullCacheEvictsTheLeastRecentlyUsedEntry)
{
    const int n = 1024;
    Cache<std::string, std::string> cache(n);
    for (int i = 0; i < n; ++i)
        cache.Insert("k" + std::to_string(i), "v" + std::to_string(i));
    EXPECT_EQ(cache.Size(), static_cast<size_t>(n));

    // Touch the oldest entry, so k1 becomes the least recently used one.
    ASSERT_NE(cache.Find("k0"), nullptr);
    cache.Insert("new", "v");
    EXPECT_EQ(cache.Size(), static_cast<size_t>(n));
    EXPECT_FALSE(cache.Contains("k1"));
    EXPECT_TRUE(cache.Contains("k0"));
    EXPECT_TRUE(cache.Contains("new"));
    // These lookups must not count as uses. If they did, k0 would become the oldest entry, and the
    // last insert below would evict it instead of k3.
    for (int i = 2; i < n; ++i)
        ASSERT_TRUE(cache.Contains("k" + std::to_string(i))) << i;
    EXPECT_EQ(*cache.Find("k500"), "v500");

    // Replacing a value also counts as a use.
    cache.Insert("k2", "changed");
    // With k2 just refreshed, k3 is the oldest entry and makes room for this one.
    cache.Insert("newer", "v");
    EXPECT_TRUE(cache.Contains("k2"));
    EXPECT_FALSE(cache.Contains("k3"));
}

TEST(CacheTest, EvictedSlotsAreReusedWithoutMixingValues)
{
    Cache<int, int> cache(3);
    for (int i = 0; i < 100; ++i) {
        cache.Insert(i, i * 10);
        ASSERT_LE(cache.Size(), 3u);
        ASSERT_NE(cache.Find(i), nullptr);
        ASSERT_EQ(*cache.Find(i), i * 10);
    }
    EXPECT_TRUE(cache.Contains(99));
    EXPECT_TRUE(cache.Contains(98));
    EXPECT_TRUE(cache.Contains(97));
    // After 100 inserts into three slots only 97, 98 and 99 remain.
    EXPECT_FALSE(cache.Contains(96));
    EXPECT_EQ(*cache.Find(97), 970);

    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.Find(99), nullptr);
    // Refilling to capacity shows that Clear() gives back all three slots.
    for (int i = 0; i < 3; ++i)
        cache.Insert(i, i);
    EXPECT_EQ(cache.Size(), 3u);
}

// A copy would share list iterators with the original and corrupt both.
static_assert(!std::is_copy_constructible_v<Cache<std::string, int>>);
static_assert(!std::is_copy_assignable_v<Cache<std::string, int>>);

TEST(CacheTest, ACacheWithoutSlotsKeepsNothing)
{
    Cache<int, int> cache(0);
    // Insert still returns the value when there is no slot to keep it in, so a caller can use the
    // result at any capacity.
    EXPECT_EQ(cache.Insert(1, 5), 5);
    EXPECT_EQ(cache.Find(1), nullptr);
    EXPECT_EQ(cache.Size(), 0u);
}

}  // namespace
