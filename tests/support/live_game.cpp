/*
 * Runs the game as a child process and talks to it line by line over two pipes while it is alive.
 * The constructor forks and wires the streams, send() fills one pipe, and readLine() collects the
 * other in buffered_ until a line is complete. finish() and waitFor() reap the child and set pid_
 * to -1, which turns later signals and waits into no-ops.
 */
#include "support/live_game.h"

#include "support/run_game.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace test {

LiveGame::LiveGame(const std::vector<std::string>& args, const std::filesystem::path& logFile)
    : logFile_(logFile) {
    int inPipe[2], outPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0)
        throw std::runtime_error("pipe");
    std::vector<std::string> all{SIDEWAYS_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    if (std::find(args.begin(), args.end(), "--script") == args.end())
        all.insert(all.end(), {"--script", "-"});
    pid_ = fork();
    if (pid_ == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        const int err = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        // The child must drop its own copy of the input's write end, or it would never see the end
        // of its input.
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], err})
            close(fd);
        execGame(all);
    }
    close(inPipe[0]);
    // With the parent's write end gone, read() reports the end of output once the game has ended.
    close(outPipe[1]);
    in_ = inPipe[1];
    out_ = outPipe[0];
    ::signal(SIGPIPE, SIG_IGN);
}

LiveGame::~LiveGame() {
    if (pid_ > 0) {
        // Killing first keeps finish() from waiting on a game that would not stop by itself.
        kill(pid_, SIGKILL);
        finish();
    }
    if (out_ >= 0)
        close(out_);
}

void LiveGame::send(const std::string& lines) {
    std::size_t done = 0;
    while (done < lines.size()) {
        // write() may take only part of the text, so the loop goes on from what is done.
        const ssize_t n = write(in_, lines.data() + done, lines.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

std::string LiveGame::readLine(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // One read can bring several lines; the rest stays buffered and answers the next calls without
    // touching the pipe.
    while (buffered_.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return {};
        pollfd p{out_, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check above.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0)
            return {};
        buffered_.append(buf, static_cast<std::size_t>(n));
    }
    const std::size_t end = buffered_.find('\n');
    std::string line = buffered_.substr(0, end);
    buffered_.erase(0, end + 1);
    return line;
}

namespace {

int exitStatus(int status) {
    // Exit code 3 gives 3; death by SIGKILL, signal 9, gives -9.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace

int LiveGame::finish() {
    // Closing comes before the wait: a game still reading its script ends only when its input
    // does.
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
    if (pid_ <= 0)
        return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return exitStatus(status);
}

void LiveGame::signal(int number) {
    if (pid_ > 0)
        kill(pid_, number);
}

std::optional<int> LiveGame::waitFor(std::chrono::milliseconds limit) {
    if (pid_ <= 0)
        return std::nullopt;
    const auto end = std::chrono::steady_clock::now() + limit;
    // The state is looked at before the clock, so even a limit of zero notices a game that has
    // already ended.
    do {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return exitStatus(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

std::string LiveGame::log() const {
    std::ifstream in(logFile_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace test
