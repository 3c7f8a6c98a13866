#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test {

// The game run with `--script -` on a pipe that stays open, as a tool drives it: send a line,
// read its answer, send the next. Standard error goes to a file, read by log().
class LiveGame {
  public:
    LiveGame(const std::vector<std::string>& args, const std::filesystem::path& logFile);
    ~LiveGame();
    LiveGame(const LiveGame&) = delete;
    LiveGame& operator=(const LiveGame&) = delete;

    void send(const std::string& lines);
    /// The next line of standard output; empty when none came within `seconds` or the game ended.
    std::string readLine(double seconds = 60.0);
    /// Closes standard input and waits: the exit status (−signal when killed).
    int finish();
    [[nodiscard]] std::string log() const;

  private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffered_;
    std::filesystem::path logFile_;
};

}  // namespace test
