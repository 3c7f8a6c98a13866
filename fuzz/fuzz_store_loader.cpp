// The store loader: any bytes as the database file open as a store (the file read, or moved aside
// as damaged and a fresh one made) or fail with a message, and the store then works.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("sideways-fuzz-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder(), ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
    const std::filesystem::path file = folder() / "prefs.db";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    sw::log::Capture quiet;
    sw::Store store(sw::StoreSettings{.busyTimeoutMs = 0});
    std::string problem;
    if (!store.open(file, problem)) {
        if (problem.empty())
            std::abort();
        return 0;
    }
    (void)store.snapshot();
    store.writeInt("GameScore", 7);
    const bool saved = store.commitAndWait();
    const bool readOnly = store.readOnly();
    store.close();
    // A write the store called saved is there for the next run.
    if (saved && !readOnly) {
        sw::Store again;
        if (!again.open(file, problem) || again.readInt("GameScore") != 7)
            std::abort();
    }
    return 0;
}
