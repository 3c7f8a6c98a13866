/*
 * Runs the game headless as a child process and judges it by its exit status, output lines, log
 * text and the store it leaves on disk. Each test keeps its store in its own temporary folder, so
 * runs that share a folder see the same saved state and runs in different folders cannot affect
 * each other. Tests go through runGame, except the kill test, which forks by hand because it has
 * to stop the game in the middle of a script.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/run_game.h"

namespace {

using test::runGame;
using Json = nlohmann::json;

// A race scene: unlike the menu, nothing in it writes the store before the first frame.
std::vector<std::string> headless(const test::TempDir& dir) {
    return {"--headless", "--store", (dir / "prefs.db").string(), "--scene", "level1"};
}

// Reads the table with SQLite itself, so the check does not rest on the game's own reading code. A
// database that cannot be opened or queried gives an empty string, and the caller's search then
// fails.
std::string rows(const std::filesystem::path& db) {
    sqlite3* h = nullptr;
    std::string out;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            h, "SELECT key || '|' || kind || '|' || value FROM prefs ORDER BY key",
            [](void* sink, int, char** v, char**) {
                // A callback result other than 0 would make sqlite3_exec stop after this row.
                static_cast<std::string*>(sink)->append(v[0]).append("\n");
                return 0;
            },
            &out, nullptr);
    }
    // SQLite usually hands out a handle even when opening fails, so the close stands outside the
    // branch; closing a null handle does nothing.
    sqlite3_close(h);
    return out;
}

TEST(Automation, PrefsAndDumpsRoundTripThroughARestart) {
    test::TempDir dir;
    auto first = runGame(headless(dir),
                         "prefs set GameScore int 123\nprefs set Sensitivity float 0.5\n"
                         "prefs set ControlMode string Buttons\nprefs set Gone int 1\n"
                         "prefs delete Gone\nframes 1\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // A new process on the same store: what it dumps must have come from disk.
    auto second = runGame(headless(dir), "dump store\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    ASSERT_EQ(second.lines().size(), 1u);
    const Json store = Json::parse(second.lines()[0])["store"];
    EXPECT_EQ(store["GameScore"], Json::parse(R"({"int":123})"));
    EXPECT_EQ(store["Sensitivity"], Json::parse(R"({"float":0.5})"));
    EXPECT_EQ(store["ControlMode"], Json::parse(R"({"string":"Buttons"})"));
    EXPECT_FALSE(store.contains("Gone"));
}

// Kills the game during a long wait, so no orderly shutdown can help the value reach the disk. The
// dump is the signal: script lines run in order, so once its output arrives, the write and one
// frame are already done.
TEST(Automation, AValueWrittenBeforeASigkillIsOnDisk) {
    test::TempDir dir;
    int outPipe[2];
    ASSERT_EQ(pipe(outPipe), 0);
    const std::string store = (dir / "prefs.db").string();
    const std::string scriptPath = (dir / "kill.txt").string();
    std::ofstream(scriptPath) << "prefs set GameScore int 123\nframes 1\ndump scene\nwait 100000\n";
    const pid_t pid = fork();
    if (pid == 0) {
        // The child's output goes into the pipe and its log is dropped. _exit is reached only when
        // execl fails, and it leaves without running the test process's own exit handlers.
        dup2(outPipe[1], 1);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        execl(SIDEWAYS_BINARY, SIDEWAYS_BINARY, "--headless", "--scene", "level1", "--store", store.c_str(),
              "--script", scriptPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must give up its write end, or the read below would never see the end of the
    // output if the game died early, and the test would hang.
    close(outPipe[1]);
    std::string seen;
    char c;
    while (seen.find('\n') == std::string::npos && read(outPipe[0], &c, 1) == 1)
        seen += c;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(outPipe[0]);
    // Proves that the game was still running when the signal came. A game that had already ended
    // by itself, or a failed execl with status 127, would show nothing about a sudden kill.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_NE(rows(dir / "prefs.db").find("GameScore|int|123\n"), std::string::npos)
        << rows(dir / "prefs.db");
}

// The damaged file must be kept under a new name, exactly once, while the game logs an error and
// still starts with an empty store and exits with 0.
TEST(Automation, AGarbageDatabaseIsMovedAsideAndTheGameStartsEmpty) {
    test::TempDir dir;
    std::ofstream(dir / "prefs.db", std::ios::binary) << std::string(4096, '\x5a') << "not a database";
    auto run = runGame(headless(dir), "dump store\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.lines(), std::vector<std::string>{R"({"store":{}})"});
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        // rfind with position 0 matches at the start of the name only, so this is a prefix test.
        if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0)
            ++aside;
    }
    EXPECT_EQ(aside, 1);
    EXPECT_NE(run.err.find("error"), std::string::npos);
}

struct BadScript {
    const char* script;
    int exitCode;
    const char* message;  ///< part of what the log must say
};

class AutomationBadInput : public ::testing::TestWithParam<BadScript> {};

// GoogleTest finds this by the argument's type and prints the script in its messages instead of
// raw bytes; it has to stay in the namespace of BadScript.
void PrintTo(const BadScript& c, std::ostream* os) {
    *os << '"' << c.script << '"';
}

TEST_P(AutomationBadInput, GetsAClearMessageAndItsExitStatus) {
    const BadScript c = GetParam();
    test::TempDir dir;
    auto run = runGame(headless(dir), c.script);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Automation, AutomationBadInput,
    ::testing::Values(
        // Malformed lines stop the script before anything runs, naming the line.
        BadScript{"frames 1\n\n# comment\nfly away\n", 2, "script line 4"},
        BadScript{"frames -3\n", 2, "script line 1"}, BadScript{"prefs set K int 1.5\n", 2, "32-bit integer"},
        BadScript{"prefs set K colour red\n", 2, "kind must be"}, BadScript{"wait soon\n", 2, "seconds"},
        BadScript{"until GameUI 1 1\n", 2, "CLASS.FIELD"},
        BadScript{"key down hyperspace\n", 2, "unknown key"},
        BadScript{"dump store \"unterminated\n", 2, "unterminated quote"},
        // Targets that are not there.
        BadScript{"dump object Nobody\n", 3, "no object named"},
        BadScript{"until scene freeDrive 0.5\n", 3, "was not reached"},
        BadScript{"until Nobody.field true 5\n", 3, "no Nobody in the scene \"level1\""},
        BadScript{"dump fields Nobody\n", 3, "no Nobody in the scene"},
        BadScript{"prefs set K float 1e300\n", 2, "out of the range of a 32-bit float"}));

TEST(Automation, UntilRunsFramesUntilAFieldHoldsItsValue) {
    test::TempDir dir;
    auto run = runGame({"--headless", "--store", (dir / "p.db").string(), "--scene", "level1"},
                       "until GameUI.gameStarted false 1\ndump fields GameUI\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto fields = Json::parse(run.lines().at(0));
    EXPECT_EQ(fields["fields"][0]["class"], "GameUI");
    EXPECT_EQ(fields["fields"][0]["object"], "Race Controller");
    EXPECT_EQ(fields["fields"][0]["values"]["driftAmount"], 0);
}

TEST(Automation, CommandLineProblemsGetOneMessageAndANonZeroExit) {
    test::TempDir dir;
    auto unknown = runGame({"--headless", "--warp-speed"});
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_NE(unknown.err.find("warp-speed"), std::string::npos) << unknown.err;

    // A regular file stands where the store's path needs a folder, so the database cannot be
    // created there.
    std::ofstream(dir / "file") << "x";
    auto badStore =
        runGame({"--headless", "--store", (dir / "file" / "sub" / "prefs.db").string()}, "quit\n");
    EXPECT_NE(badStore.exitCode, 0);
    EXPECT_NE(badStore.err.find("error"), std::string::npos) << badStore.err;

    auto badScene = runGame({"--headless", "--store", (dir / "p.db").string(), "--scene", "moon"}, "quit\n");
    EXPECT_NE(badScene.exitCode, 0);
    EXPECT_NE(badScene.err.find("moon"), std::string::npos) << badScene.err;
}

// Separate folders keep anything the first run saves away from the second, which leaves the script
// and the seed as the shared input. The line count makes sure that the equal outputs hold the
// three dumps and are not both empty.
TEST(Automation, TheSameScriptGivesTheSameOutput) {
    const std::string script = "wait 0.5\ndump fields GameUI\ndump object \"Race Controller\"\ndump scene\n";
    test::TempDir a, b;
    auto first =
        runGame({"--headless", "--store", (a / "p.db").string(), "--scene", "1", "--seed", "7"}, script);
    auto second =
        runGame({"--headless", "--store", (b / "p.db").string(), "--scene", "1", "--seed", "7"}, script);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.lines().size(), 3u);
}

}  // namespace

namespace {

// Found by fuzzing the parser: a line of a vertical tab and a form feed had no words, and the
// runner looked up the first of them.
TEST(Automation, LinesOfOtherWhiteSpaceAreBlank) {
    test::TempDir dir;
    // One line of output shows that the white-space line was skipped and the dump after it still
    // ran.
    for (const char* script : {"\v\f\ndump scene\n", "\f\r\ndump scene\n"}) {
        auto run = runGame(headless(dir), script);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.lines().size(), 1u);
    }
}

}  // namespace
