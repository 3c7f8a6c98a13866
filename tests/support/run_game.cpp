/*
 * Runs the game once from start to end and collects its output, and holds the process and folder
 * helpers that go with it. runGame() forks, the child turns into the game through execGame(), and
 * the parent serves the three pipes in one poll loop until both outputs are closed. Only then does
 * it reap the child and work out the exit code.
 */
#include "support/run_game.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <stdexcept>

namespace test {

std::vector<std::string> GameRun::lines() const {
    std::vector<std::string> result;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // Blank lines are dropped, so an index into the result counts printed lines only.
        if (!line.empty())
            result.push_back(line);
    }
    return result;
}

GameRun runGame(const std::vector<std::string>& args, const std::string& script) {
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0)
        throw std::runtime_error("pipe");
    std::vector<std::string> all{SIDEWAYS_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    if (!script.empty()) {
        all.push_back("--script");
        all.push_back("-");
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // The streams 0 to 2 now hold their own copies. A leftover write end of the input would
        // keep the game from seeing its end.
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        execGame(all);
    }
    close(inPipe[0]);
    // The loop below ends on end-of-file, which comes only after the parent's write ends are
    // closed too.
    close(outPipe[1]);
    close(errPipe[1]);
    // If the game stops reading early, write() then fails with an error instead of killing the
    // test process.
    signal(SIGPIPE, SIG_IGN);
    // Feed the script and drain both outputs together, so neither side blocks on a full pipe.
    std::size_t written = 0;
    if (script.empty())
        close(inPipe[1]);
    fcntl(inPipe[1], F_SETFL, O_NONBLOCK);
    GameRun run;
    bool outOpen = true, errOpen = true, inOpen = !script.empty();
    while (outOpen || errOpen) {
        std::vector<pollfd> fds;
        if (outOpen)
            fds.push_back({outPipe[0], POLLIN, 0});
        if (errOpen)
            fds.push_back({errPipe[0], POLLIN, 0});
        if (inOpen)
            fds.push_back({inPipe[1], POLLOUT, 0});
        // The timeout merely starts another round; it sets no limit on how long the game may run.
        poll(fds.data(), fds.size(), 1000);
        for (const auto& p : fds) {
            if (p.fd == inPipe[1] && (p.revents & (POLLOUT | POLLERR | POLLHUP))) {
                // The pipe is non-blocking, so a long script goes in piece by piece, with the
                // outputs drained in between.
                ssize_t n = write(inPipe[1], script.data() + written, script.size() - written);
                if (n > 0)
                    written += static_cast<std::size_t>(n);
                if (n < 0 || written == script.size()) {
                    // Closing marks the end of the script for the game.
                    close(inPipe[1]);
                    inOpen = false;
                }
            } else if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
                char buf[4096];
                // A hang-up can arrive with data still in the pipe, so the stream counts as closed
                // only when read() brings nothing more.
                ssize_t n = read(p.fd, buf, sizeof buf);
                std::string& sink = p.fd == outPipe[0] ? run.out : run.err;
                if (n > 0) {
                    sink.append(buf, static_cast<std::size_t>(n));
                } else {
                    (p.fd == outPipe[0] ? outOpen : errOpen) = false;
                }
            }
        }
    }
    // Reached when the game closed both outputs before it had taken the whole script.
    if (inOpen)
        close(inPipe[1]);
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return run;
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("sideways-test-" + std::to_string(rd()) + std::to_string(getpid()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void execGame(std::vector<std::string> all) {
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv failed. _exit skips the exit handlers and stream buffers copied from
    // the test process.
    _exit(127);
}

}  // namespace test
