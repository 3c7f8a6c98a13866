#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test {

struct GameRun {
    int exitCode = -1;  ///< −signal when killed by a signal
    std::string out;    ///< standard output (JSON Lines)
    std::string err;    ///< standard error (the log)
    [[nodiscard]] std::vector<std::string> lines() const;
};

/// Runs the game binary with the arguments and the script on standard input (`--script -` is
/// added when a script is given), waits for it and collects what it printed.
GameRun runGame(const std::vector<std::string>& args, const std::string& script = "");

/// In a forked child whose standard streams are already in place: becomes the game binary with
/// these arguments (`all[0]` is the binary). Exits 127 when it cannot be started.
[[noreturn]] void execGame(std::vector<std::string> all);

/// A fresh folder under the system's temp folder, removed when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace test
