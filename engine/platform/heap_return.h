#pragma once

#include <cstddef>

namespace sw {

/// How soon freed heap goes back to the system. The allocator keeps what is freed at the top of
/// its heap for the next request, and after a large block is freed it raises that allowance to
/// twice the block's size (up to 64 MB): the driver's big blocks (a render target's storage, the
/// compiler's working memory) left megabytes resident that the race never used again.
struct HeapReturnSettings {
    std::size_t trimThresholdBytes = 64 * 1024;  ///< freed top of heap kept, 4 kB ... 1 MB
    std::size_t topPadBytes = 0;                 ///< slack asked for with each growth, 0 ... 1 MB
};

/// Applies `settings` to the C library's allocator where it has these controls (glibc); a
/// threshold the user set in the environment (MALLOC_TRIM_THRESHOLD_, MALLOC_TOP_PAD_) stands.
/// Call before other threads start. True when the allocator took them.
bool returnFreedHeapSooner(const HeapReturnSettings& settings = {});

}  // namespace sw
