#include "engine/platform/heap_return.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sw {

bool returnFreedHeapSooner(const HeapReturnSettings& settings) {
#if defined(__GLIBC__)
    bool applied = true;
    // Setting either also stops the allocator from raising its allowances by itself.
    if (std::getenv("MALLOC_TRIM_THRESHOLD_") == nullptr)
        applied = mallopt(M_TRIM_THRESHOLD, static_cast<int>(settings.trimThresholdBytes)) == 1 && applied;
    if (std::getenv("MALLOC_TOP_PAD_") == nullptr)
        applied = mallopt(M_TOP_PAD, static_cast<int>(settings.topPadBytes)) == 1 && applied;
    return applied;
#else
    (void)settings;
    return false;
#endif
}

}  // namespace sw
