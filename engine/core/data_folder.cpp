/*
 * Finds the folder that holds the game's data and builds paths inside it. The search runs on the
 * first call of path(), which keeps the result for the life of the process, so a later change to
 * the environment variable has no effect.
 */
#include "engine/core/data_folder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace sw {
namespace {

std::filesystem::path executablePath() {
#if defined(__linux__)
    std::error_code ec;
    // The error_code overload makes a failed read fall through to the working folder instead of
    // throwing.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self;
#endif
    // Elsewhere the working folder stands in for the executable's.
    return std::filesystem::current_path() / "sideways";
}

}  // namespace

std::vector<std::filesystem::path> DataFolder::candidates(const std::filesystem::path& executable,
                                                          std::string_view override) {
    if (!override.empty())
        return {std::filesystem::path(override)};
    const std::filesystem::path folder = executable.parent_path();
    // An executable at /opt/game/bin/sideways gives /opt/game/bin/data, then
    // /opt/game/share/sideways; the ".." is folded as text, without touching the disk.
    return {folder / "data", (folder / ".." / "share" / "sideways").lexically_normal()};
}

std::filesystem::path DataFolder::find(const std::filesystem::path& executable, std::string_view override) {
    for (const std::filesystem::path& place : candidates(executable, override)) {
        std::error_code ec;
        if (std::filesystem::is_directory(place, ec))
            return place;
    }
    return {};
}

const std::filesystem::path& DataFolder::path() {
    // An empty result is kept too, so the error is logged once and the search is not repeated.
    static const std::filesystem::path found = [] {
        const char* variable = std::getenv("SIDEWAYS_DATA_DIR");
        const std::string override = variable != nullptr ? variable : "";
        const std::filesystem::path executable = executablePath();
        std::filesystem::path folder = find(executable, override);
        if (folder.empty()) {
            std::string places;
            for (const auto& place : candidates(executable, override))
                places += (places.empty() ? "" : ", ") + place.string();
            log::error("the game's data folder is missing (looked at " + places +
                       "); set SIDEWAYS_DATA_DIR to the folder that holds fonts/ and tracks/");
        }
        return folder;
    }();
    return found;
}

// With no data folder found, the result is just `relative`, which then resolves against the
// working folder.
std::filesystem::path DataFolder::of(std::string_view relative) {
    return path() / std::filesystem::path(relative);
}

}  // namespace sw
