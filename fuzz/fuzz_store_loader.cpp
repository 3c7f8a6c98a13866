// The store loader: any bytes as the database file open as a store (the file read, or moved aside
// as damaged and a fresh one made) or fail with a message, and the store then works.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace {

constexpr const char* kPrefix = "sideways-fuzz-store-";
constexpr std::chrono::minutes kLeftOver{10};  ///< untouched this long and its process gone

// The run's own folder, removed when the fuzzer ends. It lives in memory (/dev/shm) where there is
// such a folder: every input creates, syncs and renames database files, and on a disk those syncs
// were three quarters of the time an input took. Folders that runs left behind (a crash skips
// the clean-up; earlier versions never cleaned up) are removed at start once their process is
// gone, in memory and in the temp folder.
class WorkFolder {
  public:
    WorkFolder() {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
                ? shm
                : std::filesystem::temp_directory_path();
        removeLeftOvers(shm);
        removeLeftOvers(std::filesystem::temp_directory_path(ec));
        path_ = base / (kPrefix + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~WorkFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    /// Empties the folder: each input starts from nothing.
    void clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

  private:
    static void removeLeftOvers(const std::filesystem::path& base) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(kPrefix, 0) != 0)
                continue;
            const std::string pid = name.substr(std::char_traits<char>::length(kPrefix));
            if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
                continue;
            // A running fuzzer rewrites its folder with every input; one in another process
            // namespace, whose process cannot be seen, is still known by that.
            const auto age = std::filesystem::file_time_type::clock::now() -
                             std::filesystem::last_write_time(entry.path(), ec);
            if (!ec && age > kLeftOver && !std::filesystem::exists("/proc/" + pid, ec))
                std::filesystem::remove_all(entry.path(), ec);
        }
    }

    std::filesystem::path path_;
};

const WorkFolder& folder() {
    static const WorkFolder work;
    return work;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    folder().clear();
    const std::filesystem::path file = folder().path() / "prefs.db";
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
