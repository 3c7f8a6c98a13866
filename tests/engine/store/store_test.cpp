#include "engine/store/store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "engine/core/log.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Pair;

int countLines(std::string_view text, std::string_view prefix) {
    int count = 0;
    for (std::size_t at = 0; (at = text.find(prefix, at)) != std::string_view::npos; at += prefix.size()) {
        count += at == 0 || text[at - 1] == '\n';
    }
    return count;
}

// A second connection to the database, as a tool (or another copy of the game) would have.
class Connection {
  public:
    explicit Connection(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void exec(const std::string& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }

    // key → "kind storage-class value", straight from the file.
    std::map<std::string, std::string> rows() {
        std::map<std::string, std::string> result;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(
            sqlite3_prepare_v2(db_, "SELECT key, kind || ' ' || typeof(value) || ' ' || value FROM prefs", -1,
                               &statement, nullptr),
            SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            result[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        }
        sqlite3_finalize(statement);
        return result;
    }

    std::string scalar(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        std::string value;
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0)) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return value;
    }

  private:
    sqlite3* db_ = nullptr;
};

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("sideways-store-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    void openOrFail(Store& store) {
        std::string error;
        ASSERT_TRUE(store.open(file_, error)) << error;
    }

    // What a fresh run of the game would find in the file.
    std::vector<std::pair<std::string, Store::Value>> reopened() {
        Store store;
        std::string error;
        EXPECT_TRUE(store.open(file_, error)) << error;
        return store.snapshot();
    }

    std::vector<fs::path> corruptCopies() {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                found.push_back(entry.path().filename());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(StoreTest, MissingAndOtherKindReadAsMissing) {
    Store store;
    store.writeInt("i", 7);
    store.writeFloat("f", 0.5f);
    store.writeString("s", "Buttons");

    EXPECT_EQ(store.getInt("i"), 7);
    EXPECT_EQ(store.getFloat("f"), 0.5f);
    EXPECT_EQ(store.getString("s"), "Buttons");

    // Another kind than the key holds reads as missing, and so does an absent key.
    EXPECT_EQ(store.getFloat("i"), std::nullopt);
    EXPECT_EQ(store.getString("i"), std::nullopt);
    EXPECT_EQ(store.getInt("f"), std::nullopt);
    EXPECT_EQ(store.getInt("s"), std::nullopt);
    EXPECT_EQ(store.getInt("nothing"), std::nullopt);
    EXPECT_EQ(store.readInt("s"), 0);
    EXPECT_EQ(store.readFloat("i"), 0.0f);
    EXPECT_EQ(store.readString("f"), "");
    EXPECT_EQ(store.readString("nothing"), "");

    EXPECT_TRUE(store.has("i"));
    EXPECT_FALSE(store.has("nothing"));
    EXPECT_FALSE(store.has("I")) << "keys are case-sensitive";
}

TEST_F(StoreTest, WriteOfAnotherKindReplacesTheKind) {
    Store store;
    openOrFail(store);
    store.writeInt("k", 1);
    store.flush();
    store.writeString("k", "1");
    EXPECT_EQ(store.getInt("k"), std::nullopt);
    EXPECT_EQ(store.getString("k"), "1");
    store.close();

    EXPECT_THAT(Connection(file_).rows(), ElementsAre(Pair("k", "string text 1")));
}

TEST_F(StoreTest, ValuesSurviveCloseAndReopen) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        Store store;
        openOrFail(store);
        store.writeInt("min", std::numeric_limits<std::int32_t>::min());
        store.writeInt("max", std::numeric_limits<std::int32_t>::max());
        store.writeFloat("third", 1.0f / 3.0f);
        store.writeFloat("negativeZero", -0.0f);
        store.writeFloat("infinity", std::numeric_limits<float>::infinity());
        store.writeFloat("nan", nan);
        store.writeFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.writeString("empty", "");
        store.writeString("text", "Gökyüzü ✓ 'quoted'; DROP TABLE prefs;--");
        store.writeString(std::string("nul\0key", 7), std::string("a\0b", 3));
        store.writeString("", "an empty key");
    }  // the destructor closes

    Store store;
    openOrFail(store);
    EXPECT_EQ(store.getInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.getInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.getFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.readFloat("negativeZero")),
              std::bit_cast<std::uint32_t>(-0.0f));
    EXPECT_EQ(store.getFloat("infinity"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(store.readFloat("nan")));
    EXPECT_EQ(store.getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.getString("empty"), "");
    EXPECT_EQ(store.getString("text"), "Gökyüzü ✓ 'quoted'; DROP TABLE prefs;--");
    EXPECT_EQ(store.getString(std::string("nul\0key", 7)), std::string("a\0b", 3));
    EXPECT_EQ(store.getString(""), "an empty key");
    EXPECT_EQ(store.snapshot().size(), 11u);
}

TEST_F(StoreTest, FileHoldsTheSchemaAndStorageClassesToolsRelyOn) {
    {
        Store store;
        openOrFail(store);
        store.writeInt("GameScore", 2500);
        store.writeFloat("Sensitivity", 0.75f);
        store.writeString("ControlMode", "Accel");
    }
    Connection db(file_);
    EXPECT_EQ(db.scalar("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN "
              "('int','float','string')), "
              "value NOT NULL)");
    EXPECT_EQ(db.scalar("PRAGMA journal_mode"), "wal");
    EXPECT_THAT(db.rows(),
                ElementsAre(Pair("ControlMode", "string text Accel"), Pair("GameScore", "int integer 2500"),
                            Pair("Sensitivity", "float real 0.75")));
}

TEST_F(StoreTest, FlushedValueIsOnDiskBeforeClose) {
    Store store;
    openOrFail(store);
    store.writeInt("GameScore", 10);
    EXPECT_EQ(store.readInt("GameScore"), 10) << "a write is visible at once";
    store.flush();
    store.waitForWriter();
    EXPECT_THAT(Connection(file_).rows(), ElementsAre(Pair("GameScore", "int integer 10")));
}

TEST_F(StoreTest, CommittedValueSurvivesAKilledProcess) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No close, no destructors: the process dies the way a crash ends it.
        Store store;
        std::string error;
        if (!store.open(file_, error)) {
            ::_exit(1);
        }
        store.writeInt("BestTime1", 42);
        store.writeString("ControlMode", "Accel");
        store.flush();
        store.waitForWriter();
        ::kill(::getpid(), SIGKILL);
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    EXPECT_THAT(reopened(), ElementsAre(Pair("BestTime1", Store::Value(std::int32_t{42})),
                                        Pair("ControlMode", Store::Value(std::string("Accel")))));
}

TEST_F(StoreTest, UnchangedWriteCommitsNothing) {
    Store store;
    openOrFail(store);
    store.writeInt("i", 3);
    store.writeFloat("f", 0.5f);
    store.writeString("s", "Buttons");
    store.flush();
    store.waitForWriter();

    // A tool edits the file behind the store's back; only a commit of ours would undo that.
    Connection db(file_);
    db.exec("UPDATE prefs SET value = 'tool'");

    store.writeInt("i", 3);
    store.writeFloat("f", 0.5f);
    store.writeString("s", "Buttons");
    store.flush();
    store.waitForWriter();
    EXPECT_THAT(db.rows(), ElementsAre(Pair("f", "float text tool"), Pair("i", "int text tool"),
                                       Pair("s", "string text tool")));

    // Only the key that really changed is written.
    store.writeFloat("f", 0.5f);
    store.writeInt("i", 4);
    store.flush();
    store.waitForWriter();
    EXPECT_THAT(db.rows(), ElementsAre(Pair("f", "float text tool"), Pair("i", "int integer 4"),
                                       Pair("s", "string text tool")));
}

TEST_F(StoreTest, NegativeZeroIsAChange) {
    Store store;
    openOrFail(store);
    store.writeFloat("f", 0.0f);
    store.flush();
    store.writeFloat("f", -0.0f);
    store.close();
    Store again;
    openOrFail(again);
    EXPECT_TRUE(std::signbit(again.readFloat("f")));
}

TEST_F(StoreTest, RemoveAndDeleteAllAreCommittedInOrder) {
    {
        Store store;
        openOrFail(store);
        store.writeInt("GameScore", 100);
        store.writeInt("BoughtVehicle1", 1);
        store.writeFloat("BestTime1", 61.5f);
        store.flush();

        store.remove("BestTime1");
        EXPECT_FALSE(store.has("BestTime1"));
        store.flush();
        store.waitForWriter();
        EXPECT_EQ(Connection(file_).rows().count("BestTime1"), 0u);

        // Within one frame: an erase, then the defaults written again, then one of them taken back.
        store.writeInt("renk4alindi", 1);
        store.deleteAll();
        EXPECT_THAT(store.snapshot(), IsEmpty());
        store.writeInt("QualitySettings", 4);
        store.writeInt("GameScore", 0);
        store.writeInt("donsunmu", 0);
        store.remove("donsunmu");
        // no flush: close must commit the erase too
    }
    EXPECT_THAT(reopened(), ElementsAre(Pair("GameScore", Store::Value(std::int32_t{0})),
                                        Pair("QualitySettings", Store::Value(std::int32_t{4}))));
}

TEST_F(StoreTest, SnapshotIsSortedByKey) {
    Store store;
    store.writeString("b", "x");
    store.writeInt("a", 1);
    store.writeFloat("c", 2.0f);
    store.writeInt("gone", 1);
    store.remove("gone");
    EXPECT_THAT(store.snapshot(),
                ElementsAre(Pair("a", Store::Value(std::int32_t{1})),
                            Pair("b", Store::Value(std::string("x"))), Pair("c", Store::Value(2.0f))));
}

TEST_F(StoreTest, WritesBeforeOpenWinOverTheFileAndAreCommitted) {
    {
        Store store;
        openOrFail(store);
        store.writeInt("GameScore", 5);
        store.writeInt("nitro", 1);
    }
    Store store;
    store.writeInt("GameScore", 9);
    store.flush();  // memory only: nothing to do yet
    openOrFail(store);
    EXPECT_EQ(store.readInt("GameScore"), 9);
    EXPECT_EQ(store.readInt("nitro"), 1);
    store.close();
    EXPECT_THAT(Connection(file_).rows(),
                ElementsAre(Pair("GameScore", "int integer 9"), Pair("nitro", "int integer 1")));
}

TEST_F(StoreTest, UnreadableDatabaseIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& file);
        bool withLog;  ///< a -wal lies next to it, which must not stay beside the fresh file
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& file) {
             std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a') << "not a database";
         },
         false},
        {"another table layout",
         [](const fs::path& file) {
             Connection db(file);
             db.exec("CREATE TABLE prefs(name TEXT, data BLOB)");
             db.exec("INSERT INTO prefs VALUES('GameScore', x'00')");
         },
         false},
        {"a folder where the file should be", [](const fs::path& file) { fs::create_directory(file); },
         false},
        {"a folder where its log should be",
         [](const fs::path& file) {
             Connection(file).exec("CREATE TABLE t(x)");
             fs::create_directory(fs::path(file) += "-wal");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.make(file_);

        log::Capture capture;
        Store store;
        openOrFail(store);
        EXPECT_THAT(store.snapshot(), IsEmpty());
        const std::string logged(capture.text());
        EXPECT_EQ(countLines(logged, "error: "), 1) << logged;
        EXPECT_THAT(logged, HasSubstr(file_.string()));

        const auto copies = corruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_THAT(copies[0].string(), MatchesRegex("prefs\\.db\\.corrupt-[0-9]+"));
        EXPECT_THAT(logged, HasSubstr(copies[0].string()));
        if (c.withLog) {
            EXPECT_TRUE(fs::is_directory(dir_ / (copies[0].string() + "-wal")))
                << "the log travels with its file";
        }

        // The fresh file works.
        store.writeInt("GameScore", 1);
        store.close();
        EXPECT_THAT(reopened(), ElementsAre(Pair("GameScore", Store::Value(std::int32_t{1}))));
        TearDown();
    }
}

TEST_F(StoreTest, RowsWhoseValueIsNotOfTheirKindAreSkipped) {
    {
        Connection db(file_);
        db.exec(
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN "
            "('int','float','string')), "
            "value NOT NULL)");
        db.exec(
            "INSERT INTO prefs VALUES ('textInt', 'int', 'seven'), ('realInt', 'int', 1.5), "
            "('hugeInt', 'int', 1099511627776), ('numberString', 'string', 5), ('blobString', 'string', "
            "x'41'), "
            "('textFloat', 'float', '0.5'), ('goodInt', 'int', 5), ('wholeFloat', 'float', 2), "
            "('goodFloat', 'float', 0.25), ('goodString', 'string', 'Buttons')");
    }
    log::Capture capture;
    Store store;
    openOrFail(store);
    EXPECT_THAT(store.snapshot(), ElementsAre(Pair("goodFloat", Store::Value(0.25f)),
                                              Pair("goodInt", Store::Value(std::int32_t{5})),
                                              Pair("goodString", Store::Value(std::string("Buttons"))),
                                              Pair("wholeFloat", Store::Value(2.0f))));
    const std::string logged(capture.text());
    EXPECT_EQ(countLines(logged, "error: "), 0) << logged;
    EXPECT_EQ(countLines(logged, "warning: "), 1) << logged;
    EXPECT_THAT(corruptCopies(), IsEmpty()) << "a bad row is no reason to give up the file";
}

TEST_F(StoreTest, FolderThatCannotBeCreatedFailsWithOneMessage) {
    std::ofstream(dir_ / "blocker") << "a file, not a folder";
    Store store;
    std::string error;
    EXPECT_FALSE(store.open(dir_ / "blocker" / "sideways" / "prefs.db", error));
    EXPECT_THAT(error, HasSubstr((dir_ / "blocker" / "sideways").string()));
    EXPECT_FALSE(store.isOpen());

    // Still usable in memory.
    store.writeInt("GameScore", 3);
    store.flush();
    EXPECT_EQ(store.readInt("GameScore"), 3);
}

TEST_F(StoreTest, CreatesMissingFolders) {
    Store store;
    std::string error;
    const fs::path deep = dir_ / "a" / "b" / "prefs.db";
    ASSERT_TRUE(store.open(deep, error)) << error;
    EXPECT_TRUE(fs::exists(deep));
    EXPECT_EQ(store.file(), deep);
}

TEST_F(StoreTest, LockedDatabaseIsLeftAlone) {
    Connection holder(file_);
    holder.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)");
    holder.exec("INSERT INTO prefs VALUES ('GameScore', 'int', 5)");
    holder.exec("BEGIN EXCLUSIVE");  // a rollback-journal file: readers are shut out too

    Store store(StoreSettings{.busyTimeoutMs = 20});
    std::string error;
    EXPECT_FALSE(store.open(file_, error));
    EXPECT_THAT(error, HasSubstr("locked"));
    EXPECT_THAT(corruptCopies(), IsEmpty());

    holder.exec("ROLLBACK");
    openOrFail(store);
    EXPECT_EQ(store.readInt("GameScore"), 5);
}

// Another connection holding the write lock makes every commit fail, the way a full disk or a
// read-only file does, and it works for root as well.
TEST_F(StoreTest, FailedFlushKeepsValuesLogsOnceAndIsRetried) {
    Store store(StoreSettings{.busyTimeoutMs = 0});
    openOrFail(store);
    Connection other(file_);
    log::Capture capture;

    other.exec("BEGIN IMMEDIATE");
    store.writeInt("GameScore", 100);
    store.flush();
    store.waitForWriter();
    store.writeInt("GameScore", 200);
    store.writeInt("nitro", 1);
    store.flush();
    store.waitForWriter();
    store.writeFloat("BestTime2", 70.0f);
    store.flush();
    store.waitForWriter();

    std::string logged(capture.text());
    EXPECT_EQ(countLines(logged, "error: "), 1) << logged;
    EXPECT_THAT(logged, HasSubstr(file_.string()));
    EXPECT_EQ(store.readInt("GameScore"), 200) << "the values stay in memory";
    other.exec("ROLLBACK");
    EXPECT_THAT(other.rows(), IsEmpty());

    // The next flush carries the failed batches along.
    store.writeString("ControlMode", "Buttons");
    store.flush();
    store.waitForWriter();
    logged = capture.text();
    EXPECT_EQ(countLines(logged, "error: "), 1) << logged;
    EXPECT_EQ(countLines(logged, "info: "), 1) << logged;
    EXPECT_THAT(other.rows(),
                ElementsAre(Pair("BestTime2", "float real 70.0"), Pair("ControlMode", "string text Buttons"),
                            Pair("GameScore", "int integer 200"), Pair("nitro", "int integer 1")));
}

TEST_F(StoreTest, EraseAfterAFailedFlushDropsTheFailedValues) {
    Store store(StoreSettings{.busyTimeoutMs = 0});
    openOrFail(store);
    store.writeInt("old", 1);
    store.flush();
    store.waitForWriter();

    Connection other(file_);
    other.exec("BEGIN IMMEDIATE");
    store.writeInt("failed", 1);
    store.flush();
    store.waitForWriter();
    other.exec("ROLLBACK");

    store.deleteAll();
    store.writeInt("kept", 1);
    store.flush();
    store.waitForWriter();
    EXPECT_THAT(other.rows(), ElementsAre(Pair("kept", "int integer 1")));
}

TEST_F(StoreTest, CloseRetriesWhatAnEarlierFlushCouldNotWrite) {
    {
        Store store(StoreSettings{.busyTimeoutMs = 0});
        openOrFail(store);
        Connection other(file_);
        other.exec("BEGIN IMMEDIATE");
        store.writeInt("GameScore", 7);
        store.flush();
        store.waitForWriter();
        other.exec("ROLLBACK");
    }  // nothing changed since; closing still writes it
    EXPECT_THAT(reopened(), ElementsAre(Pair("GameScore", Store::Value(std::int32_t{7}))));
}

TEST_F(StoreTest, ReadOnlyFileKeepsValuesAndLogsOnce) {
    if (::geteuid() == 0) {
        GTEST_SKIP()
            << "root writes read-only files; FailedFlushKeepsValuesLogsOnceAndIsRetried covers the path";
    }
    {
        Store store;
        openOrFail(store);
        store.writeInt("GameScore", 5);
    }
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    log::Capture capture;
    Store store;
    openOrFail(store);
    EXPECT_EQ(store.readInt("GameScore"), 5);
    for (int frame = 0; frame < 3; ++frame) {
        store.writeInt("GameScore", 6 + frame);
        store.flush();
        store.waitForWriter();
    }
    EXPECT_EQ(store.readInt("GameScore"), 8);
    const std::string logged(capture.text());
    EXPECT_EQ(countLines(logged, "error: "), 1) << logged;
    EXPECT_THAT(corruptCopies(), IsEmpty());
}

class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(StoreDefaultPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/sideways/prefs.db"},
        {nullptr, "/home/p", "/home/p/.local/share/sideways/prefs.db"},
        {"", "/home/p", "/home/p/.local/share/sideways/prefs.db"},
        {"relative/data", "/home/p", "/home/p/.local/share/sideways/prefs.db"},  // must be absolute to count
        {nullptr, nullptr, fs::current_path() / "prefs.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.string());
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Store::defaultPath(), c.expected);
    }
}

}  // namespace
}  // namespace sw
