/*
 * Sizes a software rasteriser's worker pool: counts the cores this process may use, adds one and
 * passes the sum on through the environment.
 */
#include "engine/platform/software_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace sw {

int availableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
#endif
    // hardware_concurrency returns 0 when the count is unknown, hence the floor of one.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void configureSoftwareRenderer() {
#if !defined(_WIN32)
    const std::string threads = std::to_string(availableCores() + 1);
    setenv("LP_NUM_THREADS", threads.c_str(), 0);  // 0: what is set already stays
#endif
}

}  // namespace sw
