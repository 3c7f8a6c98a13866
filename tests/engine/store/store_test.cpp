/*
 * Tests a key-value store kept in an SQLite file: what it answers from memory, which rows reach
 * the file, and how it treats a file that is damaged, locked or not writable. Tests write through
 * a Store, then look at the result through a separate Connection in plain SQL or through a second
 * Store. Before that look they close the store or call flush() and then waitForWriter(), so that
 * reading does not race the commit. Captured log text is counted by line to show that a lasting
 * failure is reported once. Tmpfs and ScopedEnv undo their changes to the machine in their
 * destructors.
 */
#include "engine/store/store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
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

// Counts the lines that begin with the prefix: "error: a\nan error: b" gives 1 for "error: ",
// because the second match has a space before it and not a line break. The prefix must not be
// empty, since its length is the step that moves the search forward.
int countLines(std::string_view text, std::string_view prefix) {
    int count = 0;
    for (std::size_t at = 0; (at = text.find(prefix, at)) != std::string_view::npos; at += prefix.size()) {
        // The test for position 0 comes first, so text[at - 1] is never read before the start of
        // the text.
        count += at == 0 || text[at - 1] == '\n';
    }
    return count;
}

// A second connection to the database, as a tool (or another copy of the game) would have.
class Connection {
  public:
    // sqlite3_open creates a database when the path has none, so tests also use this class to
    // build files by hand before a Store sees them.
    explicit Connection(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void exec(const std::string& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        // SQLite allocates the message and leaves it to the caller to free; after a success it is
        // still null, which sqlite3_free accepts.
        sqlite3_free(message);
    }

    // key → "kind storage-class value", straight from the file.
    std::map<std::string, std::string> rows() {
        // Being a map, the result is ordered by key whatever the order of rows in the table, so
        // tests can compare it with ElementsAre. With typeof in the text, an integer 1 ("int
        // integer 1") differs from a text 1 ("string text 1").
        std::map<std::string, std::string> result;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(
            sqlite3_prepare_v2(db_, "SELECT key, kind || ' ' || typeof(value) || ' ' || value FROM prefs", -1,
                               &statement, nullptr),
            SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // The column pointers are valid only until the next step or the finalize, so both
            // texts are copied into the map here.
            result[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        }
        sqlite3_finalize(statement);
        return result;
    }

    // Returns the first column of the first row as text. No row and a NULL both give an empty
    // string, so a caller cannot tell the two apart.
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

// Fixture that owns a scratch folder and the path of the database in it. The two paths are public
// because the captureless case functions further down reach them through a StoreTest reference.
// Some tests also call SetUp() and TearDown() themselves, once per case, which works because
// SetUp() starts by emptying the folder.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep test programs running side by side out of each
        // other's folders; the remove_all below clears what an earlier process with the same id
        // may have left.
        dir_ = fs::temp_directory_path() /
               ("sideways-store-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override {
        std::error_code ec;
        // The owner's rights are added back first, as a folder without write permission would not
        // let its entries be deleted. The error_code overloads keep a failed clean-up from
        // throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // ASSERT_TRUE returns from this helper only: the test is marked as failed, but its remaining
    // lines still run.
    void openOrFail(Store& store) {
        std::string error;
        ASSERT_TRUE(store.open(file_, error)) << error;
    }

    // What a fresh run of the game would find in the file.
    std::vector<std::pair<std::string, Store::Value>> reopened() {
        // Uses a store of its own, so nothing held in memory by the one under test can leak into
        // the answer. It is closed again on return.
        Store store;
        std::string error;
        EXPECT_TRUE(store.open(file_, error)) << error;
        return store.snapshot();
    }

    // Lists the databases that were moved aside, as bare file names in sorted order; callers put
    // dir_ in front to read one. A "-wal" or "-shm" companion is left out, so one moved database
    // counts as one copy.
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

    // Reads the bytes unchanged, so before and after can be compared exactly. A file that cannot
    // be opened gives an empty string.
    static std::string contents(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  public:
    fs::path dir_;
    fs::path file_;
};

// The store is never opened here: reads and writes work from memory alone. The get functions
// answer nullopt when there is no value of that kind, while the read functions fall back to 0,
// 0.0f or an empty string.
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
    // The key "s" exists but holds a string, so readInt gives the same 0 as it would for an absent
    // key.
    EXPECT_EQ(store.readInt("s"), 0);
    EXPECT_EQ(store.readFloat("i"), 0.0f);
    EXPECT_EQ(store.readString("f"), "");
    EXPECT_EQ(store.readString("nothing"), "");

    EXPECT_TRUE(store.has("i"));
    EXPECT_FALSE(store.has("nothing"));
    EXPECT_FALSE(store.has("I")) << "keys are case-sensitive";
}

// The flush between the two writes hands over the int first, so the string has to replace an
// earlier value of another kind and not merely be the first one written.
TEST_F(StoreTest, WriteOfAnotherKindReplacesTheKind) {
    Store store;
    openOrFail(store);
    store.writeInt("k", 1);
    store.flush();
    store.writeString("k", "1");
    EXPECT_EQ(store.getInt("k"), std::nullopt);
    EXPECT_EQ(store.getString("k"), "1");
    store.close();

    // The value column has no declared type, so SQLite does not convert the text "1" to a number
    // and typeof still says text.
    EXPECT_THAT(Connection(file_).rows(), ElementsAre(Pair("k", "string text 1")));
}

// Uses values that a careless conversion would change: the limits of int32, floats with no short
// decimal form, signed zero, non-finite numbers, and text with quotes or embedded NULs.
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
        // SQLite turns a bound NaN into NULL, which a NOT NULL column refuses, so NaN needs its
        // own check that it comes back as a float.
        store.writeFloat("nan", nan);
        store.writeFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.writeString("empty", "");
        store.writeString("text", "Gökyüzü ✓ 'quoted'; DROP TABLE prefs;--");
        // The lengths are given because a string built from a plain literal would stop at the NUL:
        // the key has 7 characters and the value 3.
        store.writeString(std::string("nul\0key", 7), std::string("a\0b", 3));
        store.writeString("", "an empty key");
    }  // the destructor closes

    Store store;
    openOrFail(store);
    EXPECT_EQ(store.getInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.getInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.getFloat("third"), 1.0f / 3.0f);
    // Compares the bits because -0.0f == 0.0f is true, and a lost sign would otherwise go
    // unnoticed.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.readFloat("negativeZero")),
              std::bit_cast<std::uint32_t>(-0.0f));
    EXPECT_EQ(store.getFloat("infinity"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(store.readFloat("nan")));
    EXPECT_EQ(store.getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.getString("empty"), "");
    EXPECT_EQ(store.getString("text"), "Gökyüzü ✓ 'quoted'; DROP TABLE prefs;--");
    EXPECT_EQ(store.getString(std::string("nul\0key", 7)), std::string("a\0b", 3));
    EXPECT_EQ(store.getString(""), "an empty key");
    // Eleven writes under eleven different keys, the empty key among them, so no two have been
    // merged and none has been dropped.
    EXPECT_EQ(store.snapshot().size(), 11u);
}

// Tools read this file with SQL, so the table definition is compared as exact text: even a change
// of spacing in the CREATE statement fails here.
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
    // WAL mode is recorded in the database file itself, so a connection that never asked for it
    // still reports it.
    EXPECT_EQ(db.scalar("PRAGMA journal_mode"), "wal");
    EXPECT_THAT(db.rows(),
                ElementsAre(Pair("ControlMode", "string text Accel"), Pair("GameScore", "int integer 2500"),
                            Pair("Sensitivity", "float real 0.75")));
}

// The store stays open throughout, so the row seen by the second connection comes from the flush
// and not from closing.
TEST_F(StoreTest, FlushedValueIsOnDiskBeforeClose) {
    Store store;
    openOrFail(store);
    store.writeInt("GameScore", 10);
    EXPECT_EQ(store.readInt("GameScore"), 10) << "a write is visible at once";
    store.flush();
    store.waitForWriter();
    EXPECT_THAT(Connection(file_).rows(), ElementsAre(Pair("GameScore", "int integer 10")));
}

// The child opens its store after the fork, so no database connection is carried across it. The
// parent then reads what a process ended by SIGKILL had committed, with no chance to close the
// file.
TEST_F(StoreTest, CommittedValueSurvivesAKilledProcess) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No close, no destructors: the process dies the way a crash ends it.
        Store store;
        std::string error;
        // _exit ends the child without running the test framework's exit handlers, which belong to
        // the parent. Status 1 means that the store did not open.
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
    // Checks for death by SIGKILL itself: a child that left with status 1 or 2 never reached the
    // point being tested, and the rows below would then prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    EXPECT_THAT(reopened(), ElementsAre(Pair("BestTime1", Store::Value(std::int32_t{42})),
                                        Pair("ControlMode", Store::Value(std::string("Accel")))));
}

// Shows that writing the value already held causes no commit. The second connection overwrites all
// three rows, and since equal writes follow, its text must still be there afterwards.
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
    // The table's CHECK looks at the kind only, so a text value under the kinds int and float is
    // accepted and easy to spot in the rows.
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
    // Only "i" goes from 3 to 4, so its row alone loses the tool's text; a commit of the whole
    // table would also have reset "f" and "s".
    store.writeInt("i", 4);
    store.flush();
    store.waitForWriter();
    EXPECT_THAT(db.rows(), ElementsAre(Pair("f", "float text tool"), Pair("i", "int integer 4"),
                                       Pair("s", "string text tool")));
}

// The two zeros compare equal, so a change test using == would skip the second write and the file
// would keep the positive zero. signbit tells them apart after reopening.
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
        // GameScore 100 and BoughtVehicle1 are already committed, so the erase has to reach the
        // file as well. Were it left out, BoughtVehicle1 would survive; were it applied after the
        // writes below, the new defaults would be lost.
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

// The keys go in as b, a, c and must come out as a, b, c; a key removed again leaves no entry
// behind.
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
    // Opening merges the two sides: the file has GameScore 5 and nitro 1, memory has GameScore 9.
    // Memory wins for the shared key and nitro is taken from the file.
    openOrFail(store);
    EXPECT_EQ(store.readInt("GameScore"), 9);
    EXPECT_EQ(store.readInt("nitro"), 1);
    // Nothing is written after opening, so the 9 in the file shows that values from before the
    // open count as changes still to be committed.
    store.close();
    EXPECT_THAT(Connection(file_).rows(),
                ElementsAre(Pair("GameScore", "int integer 9"), Pair("nitro", "int integer 1")));
}

TEST_F(StoreTest, DamagedDatabaseIsMovedAsideAndTheStoreStartsAfresh) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& file);
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& file) {
             // These 4110 bytes lack the header that every SQLite file starts with, so SQLite
             // cannot read them as a database.
             std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a') << "not a database";
         }},
        {"another table layout",
         [](const fs::path& file) {
             // This one is a sound database whose prefs table has other columns, and it is treated
             // in the same way as garbage. The connection closes at the end of the function,
             // before the store opens the file.
             Connection db(file);
             db.exec("CREATE TABLE prefs(name TEXT, data BLOB)");
             db.exec("INSERT INTO prefs VALUES('GameScore', x'00')");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.make(file_);
        const std::string before = contents(file_);

        // Capturing starts after the damaged file is made, so the single error line counted below
        // belongs to opening it. That one line must name both the file and its copy.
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
        // Comparing inside EXPECT_TRUE keeps a failure from printing kilobytes of raw bytes, as
        // EXPECT_EQ would.
        EXPECT_TRUE(contents(dir_ / copies[0]) == before) << "the damaged file is kept as it was";

        // The fresh file works.
        store.writeInt("GameScore", 1);
        store.close();
        EXPECT_THAT(reopened(), ElementsAre(Pair("GameScore", Store::Value(std::int32_t{1}))));
        TearDown();
    }
}

TEST_F(StoreTest, ReadableRowsOfADamagedDatabaseAreKept) {
    {
        Connection db(file_);
        // The page size must be set before the first table is created. With pages of 1024 bytes,
        // the position of a page in the file is easy to work out.
        db.exec("PRAGMA page_size=1024");
        db.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)");
        db.exec("INSERT INTO prefs VALUES ('GameScore', 'int', 4321)");
        // Enough rows for many pages, so that breaking one in the middle leaves most of them readable.
        db.exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
            "INSERT INTO prefs SELECT 'Level' || i, 'string', printf('%050d', i) FROM n");
    }
    const auto size = fs::file_size(file_);
    // Makes sure that the file has more than 20 pages, so page 6 exists and overwriting it does
    // not lengthen the file.
    ASSERT_GT(size, 20u * 1024u);
    {
        // Page 6 of the table, somewhere in its middle, becomes noise.
        std::fstream f(file_, std::ios::in | std::ios::out | std::ios::binary);
        // SQLite numbers pages from 1, so page 6 starts at 5 * 1024 = 5120, and the 1024 bytes
        // written next cover exactly that page.
        f.seekp(5 * 1024);
        f << std::string(1024, '\xa5');
    }
    const std::string before = contents(file_);

    log::Capture capture;
    Store store;
    openOrFail(store);
    const auto copies = corruptCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(contents(dir_ / copies[0]) == before) << "the damaged file is kept as it was";
    EXPECT_EQ(store.readInt("GameScore"), 4321);
    const std::size_t kept = store.snapshot().size();
    // The table had 1 + 400 = 401 rows. Each Level row holds at least 6 + 6 + 50 = 62 bytes of
    // text, so a page has room for 16 at most, and losing one page of rows leaves well over 300.
    EXPECT_GT(kept, 300u) << "the rows outside the broken page are read";
    EXPECT_LT(kept, 401u) << "the broken page's rows are gone";
    EXPECT_THAT(std::string(capture.text()),
                HasSubstr(std::to_string(kept) + " values that could still be read"));
    store.close();
    EXPECT_EQ(reopened().size(), kept) << "what was kept is in the fresh file";
}

// A tmpfs of our own, for a full or read-only file system; only root may mount one.
class Tmpfs {
  public:
    // A failed mount is remembered and not reported as a test failure, so callers must ask
    // mounted() before they go on. The size option is what makes the file system small enough to
    // fill.
    Tmpfs(const fs::path& at, const char* size) : at_(at) {
        fs::create_directories(at);
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, size) == 0;
    }
    // MNT_DETACH takes the mount out of the tree at once, even if some file on it is still open.
    ~Tmpfs() {
        if (mounted_) {
            ::umount2(at_.c_str(), MNT_DETACH);
        }
    }
    // A copy would unmount the same path a second time from its own destructor.
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;
    [[nodiscard]] bool mounted() const { return mounted_; }
    // The kernel refuses this remount while a file there is open for writing, so a store on it
    // must be closed first.
    void readOnly() { EXPECT_EQ(::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0); }
    // Fills what is left with a file of its own.
    void fill() {
        // Writes 4096-byte blocks until one fails. With "size=256k" that is at most 64 blocks,
        // fewer by what the save already takes. It counts on the mount's size limit to stop.
        std::ofstream f(at_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (f.write(block.data(), block.size())) {
        }
    }
    void unfill() { fs::remove(at_ / "filler"); }

  private:
    fs::path at_;
    bool mounted_ = false;
};

// Everything that is no damage of the file itself: the file stays as it is, nothing is moved aside,
// the player is told, and a good save is never replaced by an empty one.
TEST_F(StoreTest, PathsThatAreNoDamagedFileAreLeftAlone) {
    struct Case {
        const char* what;
        // Makes the path; returns false to skip the case on this machine.
        bool (*make)(StoreTest& test, std::unique_ptr<Tmpfs>& mount);
        bool opens;           ///< the store opens (read-only) with the file's values
        const char* message;  ///< what the player is told
    };
    // The store is destroyed when the function returns, which commits the 4321 and closes the file
    // before a case goes on to spoil its surroundings.
    auto goodStore = [](const fs::path& file) {
        Store store;
        std::string error;
        ASSERT_TRUE(store.open(file, error)) << error;
        store.writeInt("GameScore", 4321);
    };
    // The case functions are plain function pointers and cannot capture anything, but they may use
    // a static variable, so the helper is copied into one.
    static auto makeGood = goodStore;
    const Case cases[] = {
        {"a folder",
         [](StoreTest& t, std::unique_ptr<Tmpfs>&) {
             fs::create_directory(t.file_);
             std::ofstream(t.file_ / "inside") << "kept";
             return true;
         },
         false, "is a folder"},
        {"a pipe", [](StoreTest& t, std::unique_ptr<Tmpfs>&) { return ::mkfifo(t.file_.c_str(), 0600) == 0; },
         false, "is a pipe"},
        {"a link to /dev/null",
         [](StoreTest& t, std::unique_ptr<Tmpfs>&) {
             fs::create_symlink("/dev/null", t.file_);
             return true;
         },
         false, "is a device"},
        {"a link to /dev/full",
         [](StoreTest& t, std::unique_ptr<Tmpfs>&) {
             fs::create_symlink("/dev/full", t.file_);
             return true;
         },
         false, "is a device"},
        {"a folder where its log should be",
         [](StoreTest& t, std::unique_ptr<Tmpfs>&) {
             makeGood(t.file_);
             // The += adds to the file name and gives "prefs.db-wal", where / would have gone one
             // folder down. The folder can be made only after the save is closed, since SQLite
             // removes its own log when the last connection closes.
             fs::create_directory(fs::path(t.file_) += "-wal");
             return true;
         },
         true, "nothing from this run can be saved"},
        {"a full file system",
         [](StoreTest& t, std::unique_ptr<Tmpfs>& mount) {
             t.file_ = t.dir_ / "full" / "prefs.db";
             mount = std::make_unique<Tmpfs>(t.dir_ / "full", "size=256k");
             if (!mount->mounted()) {
                 return false;
             }
             // The save has to exist before the space runs out; filling first would leave no room
             // for the 4321 that the store must still be able to read.
             makeGood(t.file_);
             mount->fill();
             return true;
         },
         true, "prefs.db"},
        {"a read-only file system with the file",
         [](StoreTest& t, std::unique_ptr<Tmpfs>& mount) {
             t.file_ = t.dir_ / "ro" / "prefs.db";
             mount = std::make_unique<Tmpfs>(t.dir_ / "ro", "size=1m");
             if (!mount->mounted()) {
                 return false;
             }
             makeGood(t.file_);
             // The order matters here too: the save is made while the mount still accepts writes,
             // and only then is it switched to read-only.
             mount->readOnly();
             return true;
         },
         true, "nothing from this run can be saved"},
        {"a read-only file system without the file",
         [](StoreTest& t, std::unique_ptr<Tmpfs>& mount) {
             t.file_ = t.dir_ / "empty-ro" / "prefs.db";
             mount = std::make_unique<Tmpfs>(t.dir_ / "empty-ro", "size=1m");
             if (!mount->mounted()) {
                 return false;
             }
             mount->readOnly();
             return true;
         },
         false, "cannot be written to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::unique_ptr<Tmpfs> mount;
        if (!c.make(*this, mount)) {
            std::cout << "skipped (needs root to mount a file system): " << c.what << "\n";
            mount.reset();
            TearDown();
            continue;
        }
        // symlink_status looks at the link and not its target, so a link to a device that got
        // replaced by a regular file would show up as a change of type.
        const fs::file_type type = fs::symlink_status(file_).type();
        // Only regular files are read. Opening the pipe would wait for a writer, and /dev/full
        // delivers zeros without end.
        const std::string before = fs::is_regular_file(file_) ? contents(file_) : "";

        log::Capture capture;
        Store store;
        std::string error;
        EXPECT_EQ(store.open(file_, error), c.opens) << error;
        // A refused open reports through the error text, a read-only one through the log, so the
        // two are joined and searched together.
        const std::string told = error + std::string(capture.text());
        EXPECT_THAT(told, HasSubstr(c.message));
        EXPECT_THAT(told, HasSubstr(file_.string()));
        if (c.opens) {
            EXPECT_EQ(store.readInt("GameScore"), 4321) << "the save's values, not an empty store";
            // The new value must differ from 4321, as an unchanged write would leave nothing to
            // commit and so nothing that could fail.
            store.writeInt("GameScore", 5);
            EXPECT_FALSE(store.commitAndWait()) << "a write that did not reach the disk is not called saved";
        }
        store.close();

        EXPECT_EQ(fs::symlink_status(file_).type(), type) << "still what it was";
        if (!before.empty()) {
            EXPECT_TRUE(contents(file_) == before) << "the file is untouched";
        }
        EXPECT_THAT(corruptCopies(), IsEmpty());
        // The linked device belongs to the machine, so a store that moved or replaced the link's
        // target would do damage beyond the test folder.
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
        if (std::string(c.what) == "a folder") {
            EXPECT_TRUE(fs::exists(file_ / "inside"));
        }
        if (std::string(c.what) == "a full file system") {
            // Needs the mount still in place and the store closed: the filler goes, then a new
            // store must read the 4321 and not the 5 that was never saved.
            mount->unfill();
            EXPECT_THAT(reopened(), ElementsAre(Pair("GameScore", Store::Value(std::int32_t{4321}))))
                << "once there is room again the save is all there";
        }
        // Unmounts before TearDown(), because a folder that is still a mount point cannot be
        // removed.
        mount.reset();
        file_ = dir_ / "prefs.db";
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
        // Ten rows, of which six have a value that does not suit their kind: 1099511627776 is 2^40
        // and does not fit an int32, and x'41' is a blob even though its byte is a letter. The
        // whole number 2 under the kind float is accepted and read as 2.0f.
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
    // One warning covers all six skipped rows, so a file with many bad rows does not flood the
    // log.
    EXPECT_EQ(countLines(logged, "warning: "), 1) << logged;
    EXPECT_THAT(corruptCopies(), IsEmpty()) << "a bad row is no reason to give up the file";
}

TEST_F(StoreTest, FolderThatCannotBeCreatedFailsWithOneMessage) {
    // A regular file in the middle of the path stops the folder from being created for root as
    // well, which a test based on permissions would not do.
    std::ofstream(dir_ / "blocker") << "a file, not a folder";
    Store store;
    std::string error;
    EXPECT_FALSE(store.open(dir_ / "blocker" / "sideways" / "prefs.db", error));
    EXPECT_THAT(error, HasSubstr((dir_ / "blocker" / "sideways").string()));
    EXPECT_FALSE(store.isOpen());

    // Still usable in memory.
    store.writeInt("GameScore", 3);
    // With no file open, flushing must neither fail nor lose the value that is read next.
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

    // A short timeout keeps the test quick: the lock is held until the ROLLBACK below, so waiting
    // longer could not help.
    Store store(StoreSettings{.busyTimeoutMs = 20});
    std::string error;
    EXPECT_FALSE(store.open(file_, error));
    EXPECT_THAT(error, HasSubstr("locked"));
    // A lock says nothing about the state of the file, so it must not be moved aside. The same
    // store can then open it once the lock is gone.
    EXPECT_THAT(corruptCopies(), IsEmpty());

    holder.exec("ROLLBACK");
    openOrFail(store);
    EXPECT_EQ(store.readInt("GameScore"), 5);
}

// Another connection holding the write lock makes every commit fail, the way a full disk or a
// read-only file does, and it works for root as well.
TEST_F(StoreTest, FailedFlushKeepsValuesLogsOnceAndIsRetried) {
    // With no waiting time, a commit that meets the other connection's lock fails at once.
    Store store(StoreSettings{.busyTimeoutMs = 0});
    openOrFail(store);
    Connection other(file_);
    log::Capture capture;

    // Takes the write lock only. Three flushes now fail in a row, and they must produce one error
    // line between them.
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
    // Nothing from the failed commits may have reached the file, not even in part.
    EXPECT_THAT(other.rows(), IsEmpty());

    // The next flush carries the failed batches along.
    store.writeString("ControlMode", "Buttons");
    // GameScore arrives as 200, the latest value, and not the 100 of the first failed flush. The
    // capture still holds the earlier text, so an error count of 1 means that no new error came,
    // and the info line is logged once writing works again.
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

    // The erase must cover both "old", which is in the file, and "failed", which was only waiting
    // to be tried again. If the waiting value were written after the erase, it would come back.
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
        // The lock has to go before the block ends, since the store's destructor makes its last
        // attempt there.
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
    // Only the file loses its write permission; the folder around it stays writable.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    log::Capture capture;
    Store store;
    openOrFail(store);
    EXPECT_EQ(store.readInt("GameScore"), 5);
    // Three rounds write 6, 7 and 8, each a real change, so each flush has something to commit.
    // Memory ends at 8 while the log gets a single error.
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

// Sets an environment variable for the length of a scope, or unsets it when the value is null, and
// puts back the earlier state at the end.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied before the change, because setenv may invalidate the pointer that getenv
            // returned. An empty optional stands for a variable that was not set, which is
            // different from one set to an empty string.
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(StoreDefaultPath, FollowsXdgDataHomeThenHome) {
    // A null pointer means that the variable is not set at all, which is a case of its own beside
    // the empty string.
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // An absolute XDG_DATA_HOME wins and gets "sideways/prefs.db" added. Unset, empty or relative,
    // it gives way to ".local/share" under HOME, and with neither variable the file goes straight
    // into the current folder.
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
