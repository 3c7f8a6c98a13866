#include "app/process_stats.h"

#include <sys/resource.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {
namespace {

double bootSeconds() {
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The process's start in seconds since boot, from field 22 of /proc/self/stat (clock ticks).
double startSeconds() {
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return -1.0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    // After the name come fields 3 … ; the start time is field 22.
    for (int i = 3; i <= 22 && rest >> field; ++i) {
        if (i == 22)
            return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return -1.0;
}

double gMainStart = -1.0;

}  // namespace

void markProcessStart() {
    gMainStart = bootSeconds();
}

double millisecondsSinceStart() {
    // The kernel keeps the start in clock ticks (10 ms); main()'s own mark is finer. The earlier
    // of the two is the honest start, so dynamic loading before main() is counted.
    const double kernel = startSeconds();
    double start = gMainStart > 0.0 ? gMainStart : kernel;
    if (kernel > 0.0 && kernel < start)
        start = kernel;
    return (bootSeconds() - start) * 1000.0;
}

double peakMemoryMB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return -1.0;
}

double cpuMilliseconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return -1.0;
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double heapInUseMB() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
    return -1.0;
#endif
}

}  // namespace app
