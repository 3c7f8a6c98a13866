// What the game prints is on disk, and a script stops when it is told to: the
// automation interface under faults (a kill right after a line, a store that
// cannot be written, signals).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/live_game.h"
#include "support/run_game.h"

namespace {

using Json = nlohmann::json;

// What a shell reports for a game that ended: its exit code, or 128 + n when
// signal n ended it (the game's own handler exits so for a signal it catches).
int shellStatus(std::optional<int> status) {
    if (!status)
        return -1;  // still running
    return *status < 0 ? 128 - *status : *status;
}

std::string valueOnDisk(const std::filesystem::path& db, const std::string& key) {
    sqlite3* h = nullptr;
    std::string value = "<missing>";
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW)
                value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(h);
    return value;
}

std::vector<std::string> game(const test::TempDir& dir) {
    return {"--headless", "--store", (dir / "prefs.db").string(), "--scene", "level1"};
}

// No frame between the write and the dump: the dump itself waits for the disk.
TEST(StoreFaults, WhatADumpShowedIsOnDiskWhenTheGameIsKilledRightAfter) {
    const test::TempDir dir;
    test::LiveGame live(game(dir), dir / "log.txt");
    for (int i = 1; i <= 5; ++i) {
        live.send("prefs set Probe int " + std::to_string(i) + "\ndump store\n");
        const Json dump = Json::parse(live.readLine());
        ASSERT_EQ(dump["store"]["Probe"]["int"], i);
    }
    live.signal(SIGKILL);
    EXPECT_EQ(shellStatus(live.waitFor(std::chrono::seconds(10))), 128 + SIGKILL);
    EXPECT_EQ(valueOnDisk(dir / "prefs.db", "Probe"), "5");
}

// Another program holding the write lock: nothing that is not saved is printed,
// and the exit says so.
TEST(StoreFaults, ADumpOfWritesThatFailedIsNotPrintedAndTheExitIsNotZero) {
    const test::TempDir dir;
    ASSERT_EQ(test::runGame(game(dir), "prefs set Probe int 1\nquit\n").exitCode, 0);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const test::GameRun run = test::runGame(game(dir), "prefs set Probe int 2\ndump store\n");
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(run.exitCode, 4) << run.err;
    EXPECT_EQ(run.out, "") << "the dump would have shown a value that is not on disk";
    EXPECT_NE(run.err.find("cannot be written"), std::string::npos) << run.err;
    EXPECT_EQ(valueOnDisk(dir / "prefs.db", "Probe"), "1");
}

TEST(StoreFaults, NotANumberAndInfinityAreDumpedByName) {
    const test::TempDir dir;
    ASSERT_EQ(test::runGame(game(dir), "quit\n").exitCode, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "INSERT INTO prefs VALUES ('A', 'float', 'nan'), ('B', 'float', "
                 "9e999), ('C', 'float', -9e999), "
                 "('D', 'float', 0.5)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const test::GameRun run = test::runGame(game(dir), "dump store\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Json store = Json::parse(run.lines().at(0))["store"];
    EXPECT_EQ(store["A"]["float"], "nan");
    EXPECT_EQ(store["B"]["float"], "inf");
    EXPECT_EQ(store["C"]["float"], "-inf");
    EXPECT_EQ(store["D"]["float"], 0.5);
}

// A hung script (a wait that would never end, or a pipe that sends nothing
// more) stops at once on SIGTERM or SIGINT, with what it wrote saved and a
// shell's status for the signal.
TEST(StoreFaults, SignalsStopARunningScript) {
    struct Case {
        int signal;
        bool fromFile;  ///< the script is a file running a long wait; else a pipe
                        ///< waiting for its next line
    };
    for (const Case c :
         {Case{SIGTERM, true}, Case{SIGINT, true}, Case{SIGTERM, false}, Case{SIGINT, false}}) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.fromFile ? " during wait" : " while reading"));
        const test::TempDir dir;
        std::ofstream(dir / "hang.txt") << "prefs set Probe int 9\ndump scene\nwait 1e300\n";
        auto args = game(dir);
        args.insert(args.end(), {"--script", c.fromFile ? (dir / "hang.txt").string() : "-"});
        test::LiveGame live(args, dir / "log.txt");
        if (!c.fromFile)
            live.send("prefs set Probe int 9\ndump scene\n");
        ASSERT_NE(live.readLine(), "");  // running, past its write
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        live.signal(c.signal);
        EXPECT_EQ(shellStatus(live.waitFor(std::chrono::seconds(10))), 128 + c.signal) << live.log();
        EXPECT_EQ(valueOnDisk(dir / "prefs.db", "Probe"), "9");
    }
}

}  // namespace
