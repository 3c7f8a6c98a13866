#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace sw {

// Where the game's data (its font, its tracks) is read from, found at run time so that the game
// runs wherever it was built or installed. The first of these that exists wins:
// 1. $SIDEWAYS_DATA_DIR, when set (and then only it: a wrong override is reported, not bypassed);
// 2. `data` beside the executable (a build folder);
// 3. `../share/sideways` from the executable's folder (an installed game).
class DataFolder {
  public:
    /// The folder, found on first use; empty when none of the places exists (logged once).
    [[nodiscard]] static const std::filesystem::path& path();
    /// A file or folder inside it, by its path relative to the data folder ("tracks", …).
    [[nodiscard]] static std::filesystem::path of(std::string_view relative);

    /// The places looked at, in order, for an executable at `executable` and an override
    /// `override` (empty when the variable is unset).
    [[nodiscard]] static std::vector<std::filesystem::path> candidates(
        const std::filesystem::path& executable, std::string_view override);
    /// The first candidate that is a folder; empty when none is.
    [[nodiscard]] static std::filesystem::path find(const std::filesystem::path& executable,
                                                    std::string_view override);
};

}  // namespace sw
