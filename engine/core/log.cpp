/*
 * Writes each message to stderr behind its level and, while a Capture exists, also appends it to
 * the captured text. One mutex guards both, so lines from different threads do not mix.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace sw::log {
namespace {

std::mutex gMutex;  // the store's writer thread logs too
std::string* gCapture = nullptr;

void write(const char* level, std::string_view message) {
    std::lock_guard lock(gMutex);
    if (gCapture != nullptr) {
        gCapture->append(level).append(": ").append(message).append("\n");
    }
    // A string_view need not end in a null character, so the precision limits what is read.
    std::fprintf(stderr, "%s: %.*s\n", level, static_cast<int>(message.size()), message.data());
}

}  // namespace

void error(std::string_view message) {
    write("error", message);
}
void warning(std::string_view message) {
    write("warning", message);
}
void info(std::string_view message) {
    write("info", message);
}

// There is a single capture slot, so the lifetimes of two captures must not overlap.
Capture::Capture() {
    std::lock_guard lock(gMutex);
    gCapture = new std::string();
}

Capture::~Capture() {
    std::lock_guard lock(gMutex);
    delete gCapture;
    gCapture = nullptr;
}

std::string Capture::text() const {
    std::lock_guard lock(gMutex);
    return gCapture ? *gCapture : std::string();
}

}  // namespace sw::log
