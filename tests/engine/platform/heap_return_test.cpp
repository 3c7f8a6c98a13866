#include "engine/platform/heap_return.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define SW_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SW_OWN_ALLOCATOR 1
#endif

namespace {

TEST(HeapReturn, FreedTopOfTheHeapGoesBackEvenAfterALargeBlockWasFreed) {
#if !defined(__GLIBC__) || defined(SW_OWN_ALLOCATOR)
    GTEST_SKIP() << "glibc's allocator only";
#else
    if (std::getenv("MALLOC_TRIM_THRESHOLD_") != nullptr || std::getenv("MALLOC_TOP_PAD_") != nullptr)
        GTEST_SKIP() << "the environment sets the thresholds";
    const sw::HeapReturnSettings settings;
    ASSERT_TRUE(sw::returnFreedHeapSooner(settings));
    // A large block freed: left to itself the allocator would now keep up to twice its size of
    // freed heap at the top.
    constexpr std::size_t kLarge = 8u << 20;
    void* large = std::malloc(kLarge);
    ASSERT_NE(large, nullptr);
    static_cast<volatile char*>(large)[kLarge - 1] = 1;
    std::free(large);
    std::vector<void*> blocks;
    for (int i = 0; i < 96; ++i) {
        blocks.push_back(std::malloc(60 * 1024));
        ASSERT_NE(blocks.back(), nullptr);
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        std::free(*it);
    // What stays releasable at the top is under the threshold and a page (about 2 MB without it).
    EXPECT_LE(mallinfo2().keepcost, settings.trimThresholdBytes + 4096);
#endif
}

}  // namespace
