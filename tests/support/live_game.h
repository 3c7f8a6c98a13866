#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test {

// The game run with `--script -` on a pipe that stays open, as a tool drives
// it: send a line, read its answer, send the next. Standard error goes to a
// file, read by log(). A test can also signal it and wait for it to end, with
// its input still open.
class LiveGame {
  public:
    /// `args` may name a script file of their own (`--script FILE`); the pipe
    /// then carries nothing.
    LiveGame(const std::vector<std::string>& args, const std::filesystem::path& logFile);
    ~LiveGame();
    LiveGame(const LiveGame&) = delete;
    LiveGame& operator=(const LiveGame&) = delete;

    void send(const std::string& lines);
    /// The next line of standard output; empty when none came within `seconds` or
    /// the game ended.
    std::string readLine(double seconds = 60.0);
    /// Closes standard input and waits: the exit status (−signal when killed).
    int finish();
    void signal(int number);
    /// Waits with standard input open: the exit status as finish() gives it, or
    /// nothing when the game is still running after `limit`.
    std::optional<int> waitFor(std::chrono::milliseconds limit);
    [[nodiscard]] std::string log() const;

  private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffered_;
    std::filesystem::path logFile_;
};

}  // namespace test
