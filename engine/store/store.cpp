#include "engine/store/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/store/store_writer.h"

namespace sw {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), "
    "value NOT NULL);";

// What one attempt to open and read a database gave: a connection ready for the writer, or the error.
struct Loaded {
    sqlite3* db = nullptr;
    std::vector<std::pair<std::string, StoreValue>> rows;
    std::vector<std::string> skipped;  ///< keys of rows whose kind and value disagree
    int rc = SQLITE_OK;
    bool damaged = false;  ///< the file itself is broken, as opposed to out of reach for now
    std::string error;
};

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// The value of a row as its kind says, or nullopt when the stored value is not of that kind.
std::optional<StoreValue> rowValue(sqlite3_stmt* statement) {
    if (sqlite3_column_type(statement, 1) != SQLITE_TEXT) {
        return std::nullopt;
    }
    const std::string kind = columnText(statement, 1);
    const int type = sqlite3_column_type(statement, 2);
    if (kind == "int" && type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(statement, 2);
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return StoreValue(static_cast<std::int32_t>(v));
    }
    if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        // A whole number typed in by hand is stored as INTEGER; it is still a number.
        return StoreValue(static_cast<float>(sqlite3_column_double(statement, 2)));
    }
    if (kind == "float" && type == SQLITE_TEXT && columnText(statement, 2) == "nan") {
        return StoreValue(std::numeric_limits<float>::quiet_NaN());  // how the writer keeps a NaN
    }
    if (kind == "string" && type == SQLITE_TEXT) {
        return StoreValue(columnText(statement, 2));
    }
    return std::nullopt;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The table must have the three columns the tools rely on, keyed by "key".
bool hasExpectedColumns(sqlite3* db, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        return false;
    }
    std::vector<std::string> names;
    bool keyIsPrimary = false;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        names.push_back(columnText(statement, 1));
        if (names.back() == "key" && sqlite3_column_int(statement, 5) == 1) {
            keyIsPrimary = true;
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        return false;
    }
    rc = SQLITE_OK;
    return keyIsPrimary && names == std::vector<std::string>{"key", "kind", "value"};
}

// Only these say the bytes of the file are wrong; everything else (a full disk, an I/O error, a file
// that cannot be opened or written, a lock) is about the file's surroundings, and the file is fine.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string describeSkipped(const std::vector<std::string>& keys) {
    std::string text;
    for (std::size_t i = 0; i < keys.size() && i < 8; ++i) {
        text += (i == 0 ? "\"" : ", \"") + keys[i] + "\"";
    }
    if (keys.size() > 8) {
        text += " and " + std::to_string(keys.size() - 8) + " more";
    }
    return text;
}

std::string fileUri(const std::filesystem::path& file, std::string_view query);
std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix);

// Opens the file and reads its rows. Read-write creates the file and the table when they are missing;
// read-only changes nothing on disk, and `immutable` reads the main file alone (no log, no locks), for
// a place where SQLite cannot even make the shared-memory file its log needs.
Loaded load(const std::filesystem::path& file, const StoreSettings& settings, bool readOnly,
            bool immutable = false) {
    Loaded result;
    sqlite3* db = nullptr;
    auto fail = [&](int rc, std::string error) {
        result.rc = rc;
        result.damaged = result.damaged || isDamage(rc);
        result.error = std::move(error);
        result.rows.clear();
        sqlite3_close_v2(db);
        return std::move(result);
    };

    const int flags =
        readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const std::string name =
        readOnly ? fileUri(file, immutable ? "?immutable=1" : "?mode=ro") : file.string();
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, settings.busyTimeoutMs);

    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                            &statement, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, sqlite3_errmsg(db));
    }
    rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc == SQLITE_DONE) {
        if (readOnly) {
            result.db = db;  // a database without the table yet: nothing to load
            return result;
        }
        rc = exec(db, kSchema);
        if (rc != SQLITE_OK) {
            return fail(rc, sqlite3_errmsg(db));
        }
    } else if (rc != SQLITE_ROW) {
        return fail(rc, sqlite3_errmsg(db));
    } else if (!hasExpectedColumns(db, rc)) {
        result.damaged = rc == SQLITE_OK;  // another program's table under our name
        return fail(rc == SQLITE_OK ? SQLITE_ERROR : rc,
                    rc == SQLITE_OK ? "the prefs table has other columns" : sqlite3_errmsg(db));
    }

    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, sqlite3_errmsg(db));
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::optional<StoreValue> value = rowValue(statement);
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT || !value) {
            result.skipped.push_back(columnText(statement, 0));
            continue;
        }
        result.rows.emplace_back(columnText(statement, 0), std::move(*value));
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        return fail(rc, sqlite3_errmsg(db));
    }
    // Only now that the file has shown itself sound: switching the log rewrites its header, and a
    // damaged file is to be kept as it was found.
    if (!readOnly) {
        rc = exec(db, "PRAGMA journal_mode=WAL");
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY) {
            return fail(rc, sqlite3_errmsg(db));
        }
        exec(db, "PRAGMA synchronous=NORMAL");
    }
    result.db = db;
    return result;
}

// "file:" URI of a path, for the query parameters; the characters a URI gives a meaning are escaped.
std::string fileUri(const std::filesystem::path& file, std::string_view query) {
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        } else {
            uri += static_cast<char>(c);
        }
    }
    uri += query;
    return uri;
}

// The rows of a damaged database that can still be read, in rowid order. A broken page stops a scan,
// so the scan starts again further on, each time twice as far, until it reads again or runs out.
std::vector<std::pair<std::string, StoreValue>> salvage(const std::filesystem::path& file) {
    std::vector<std::pair<std::string, StoreValue>> rows;
    // First as it is; then the main file alone, should its log be what is broken.
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(fileUri(file, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                            nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            continue;
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT key, kind, value, rowid FROM prefs WHERE rowid > ?1 ORDER BY rowid",
                               -1, &statement, nullptr) == SQLITE_OK) {
            std::unordered_map<std::string, std::size_t> seen;
            sqlite3_int64 after = std::numeric_limits<sqlite3_int64>::min();
            sqlite3_int64 skip = 1;
            for (int restarts = 0; restarts < 64;) {
                sqlite3_reset(statement);
                sqlite3_bind_int64(statement, 1, after);
                int rc = SQLITE_OK;
                bool advanced = false;
                while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                    advanced = true;
                    after = sqlite3_column_int64(statement, 3);
                    std::optional<StoreValue> value = rowValue(statement);
                    if (sqlite3_column_type(statement, 0) != SQLITE_TEXT || !value) {
                        continue;
                    }
                    std::string key = columnText(statement, 0);
                    if (seen.try_emplace(key, rows.size()).second) {
                        rows.emplace_back(std::move(key), std::move(*value));
                    }
                }
                if (rc == SQLITE_DONE) {
                    break;
                }
                skip = advanced ? 1 : skip * 2;
                ++restarts;
                if (after > std::numeric_limits<sqlite3_int64>::max() - skip) {
                    break;
                }
                after += skip;
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close_v2(db);
        if (!rows.empty()) {
            break;
        }
    }
    return rows;
}

// What kind of thing stands at the path when it is not a regular file; empty when it is one or
// there is nothing there yet.
std::string notAFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    switch (status.type()) {
        case std::filesystem::file_type::not_found:
        case std::filesystem::file_type::regular:
            return {};
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::fifo:
            return "a pipe";
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::block:
            return "a device";
        case std::filesystem::file_type::socket:
            return "a socket";
        default:
            return ec ? "out of reach (" + ec.message() + ")" : "no regular file";
    }
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

// Renames the database, and the side files SQLite keeps next to it, to "<name>.corrupt-<unix seconds>".
bool moveAside(const std::filesystem::path& file, std::filesystem::path& target, std::string& error) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string stamp = ".corrupt-" + std::to_string(seconds);
    target = withSuffix(file, stamp);
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) {
        target = withSuffix(file, stamp + "-" + std::to_string(n));
    }
    std::filesystem::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // A left-over log next to the fresh file would be replayed into it.
    for (std::string_view side : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path from = withSuffix(file, side);
        if (!std::filesystem::exists(from, ec)) {
            continue;
        }
        std::filesystem::rename(from, withSuffix(target, side), ec);
        if (ec && !std::filesystem::remove(from, ec)) {
            error = "cannot move " + from.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

Store::Store() = default;

Store::Store(const StoreSettings& settings) : settings_(settings) {}

Store::~Store() {
    close();
}

bool Store::open(const std::filesystem::path& file, std::string& error) {
    assert(!isOpen());
    if (isOpen()) {
        error = "The saved state is already open as " + file_.string();
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = "Cannot create the folder " + file.parent_path().string() +
                    " for the saved state: " + ec.message();
            return false;
        }
    }

    if (const std::string what = notAFile(file); !what.empty()) {
        error = "The saved state " + file.string() + " is " + what +
                ", not a file; it was left as it is. Choose another file with --store.";
        return false;
    }
    const bool existed = std::filesystem::exists(file, ec);

    Loaded loaded = load(file, settings_, false);
    std::vector<std::pair<std::string, StoreValue>> salvaged;
    bool readOnly = false;
    if (loaded.db == nullptr && loaded.damaged && existed) {
        salvaged = salvage(file);
        std::filesystem::path aside;
        std::string moveError;
        if (!moveAside(file, aside, moveError)) {
            error = "The saved state " + file.string() + " is damaged (" + loaded.error +
                    ") and cannot be moved aside (" + moveError + "); it was left as it is";
            return false;
        }
        const std::string why = loaded.error;
        loaded = load(file, settings_, false);
        if (loaded.db == nullptr) {
            error = "Cannot create the saved state " + file.string() + " afresh: " + loaded.error;
            return false;
        }
        log::error("The saved state " + file.string() + " is damaged (" + why + "); moved it aside as " +
                   aside.filename().string() + " and starting afresh with the " +
                   std::to_string(salvaged.size()) + (salvaged.size() == 1 ? " value" : " values") +
                   " that could still be read");
    } else if (loaded.db == nullptr) {
        const int primary = loaded.rc & 0xff;
        if (!existed) {
            std::string folder = file.has_parent_path() ? file.parent_path().string() : std::string(".");
            const bool writable = ::access(folder.c_str(), W_OK) == 0;
            error =
                "Cannot create the saved state " + file.string() + ": " +
                (writable ? loaded.error
                          : "the folder " + folder + " cannot be written to (" + std::strerror(errno) + ")");
            return false;
        }
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            error = "Cannot open the saved state " + file.string() + ": " + loaded.error +
                    " (another program is using it); it was left as it is";
            return false;
        }
        // A good file that cannot be written to (a full disk, an I/O error, a read-only place) still
        // holds the player's progress: play with it rather than over it.
        Loaded reading = load(file, settings_, true);
        // Reading the main file alone is only right when its log holds nothing.
        std::error_code walError;
        const std::filesystem::path wal = withSuffix(file, "-wal");
        if (reading.db == nullptr && !reading.damaged &&
            (!std::filesystem::is_regular_file(wal, walError) ||
             std::filesystem::file_size(wal, walError) == 0)) {
            reading = load(file, settings_, true, true);
        }
        if (reading.db == nullptr) {
            error = "Cannot open the saved state " + file.string() + ": " + loaded.error +
                    "; it was left as it is";
            return false;
        }
        log::error("Cannot open the saved state " + file.string() + " for writing (" + loaded.error +
                   "); playing with the values it holds, but nothing from this run can be saved");
        loaded = std::move(reading);
        readOnly = true;
    } else if (sqlite3_db_readonly(loaded.db, "main") == 1) {
        log::error("The saved state " + file.string() +
                   " is read-only; playing with the values it holds, but nothing from this run can be saved");
        readOnly = true;
    }
    if (!loaded.skipped.empty()) {
        log::warning("The saved state " + file.string() + " has " + std::to_string(loaded.skipped.size()) +
                     (loaded.skipped.size() == 1 ? " row" : " rows") + " whose value is not of their kind (" +
                     describeSkipped(loaded.skipped) + "); they are ignored");
    }

    // What was loaded before belongs to another file; what was written before and not flushed yet is
    // newer than the file, so it stays and is committed with the next flush.
    std::erase_if(values_, [](const Map::value_type& node) { return !node.second.dirty; });
    if (!deleteAllPending_) {
        for (auto& [key, value] : loaded.rows) {
            values_.try_emplace(std::move(key), Entry{std::move(value)});
        }
        // What was rescued from the damaged file goes into the fresh one with the first flush.
        for (auto& [key, value] : salvaged) {
            if (auto [node, added] = values_.try_emplace(std::move(key), Entry{std::move(value)}); added) {
                markDirty(*node);
            }
        }
    }
    readOnly_ = readOnly;
    file_ = file;
    writer_ = std::make_unique<StoreWriter>(loaded.db, file);
    return true;
}

std::filesystem::path Store::defaultPath() {
    const std::filesystem::path relative = std::filesystem::path("sideways") / "prefs.db";
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME");
        data && *data && std::filesystem::path(data).is_absolute()) {
        return std::filesystem::path(data) / relative;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / relative;
    }
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return (ec ? std::filesystem::path(".") : here) / "prefs.db";
}

const Store::Entry* Store::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() && it->second.present ? &it->second : nullptr;
}

std::optional<std::int32_t> Store::getInt(std::string_view key) const {
    const Entry* entry = find(key);
    const auto* value = entry ? std::get_if<std::int32_t>(&entry->value) : nullptr;
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<float> Store::getFloat(std::string_view key) const {
    const Entry* entry = find(key);
    const auto* value = entry ? std::get_if<float>(&entry->value) : nullptr;
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<std::string> Store::getString(std::string_view key) const {
    const Entry* entry = find(key);
    const auto* value = entry ? std::get_if<std::string>(&entry->value) : nullptr;
    return value ? std::optional(*value) : std::nullopt;
}

std::string Store::readString(std::string_view key) const {
    const Entry* entry = find(key);
    const auto* value = entry ? std::get_if<std::string>(&entry->value) : nullptr;
    return value ? *value : std::string();
}

bool Store::has(std::string_view key) const {
    return find(key) != nullptr;
}

Store::Map::value_type& Store::slot(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        return *it;
    }
    return *values_.emplace(std::string(key), Entry{std::int32_t{0}, false}).first;
}

void Store::markDirty(Map::value_type& node) {
    if (!node.second.dirty) {
        node.second.dirty = true;
        dirty_.push_back(&node);
    }
}

void Store::writeInt(std::string_view key, std::int32_t value) {
    Map::value_type& node = slot(key);
    Entry& entry = node.second;
    if (const auto* held = std::get_if<std::int32_t>(&entry.value); entry.present && held && *held == value) {
        return;
    }
    entry.value = value;
    entry.present = true;
    markDirty(node);
}

void Store::writeFloat(std::string_view key, float value) {
    Map::value_type& node = slot(key);
    Entry& entry = node.second;
    // Bits, not ==: -0 differs from 0, and a NaN equals the same NaN.
    if (const auto* held = std::get_if<float>(&entry.value);
        entry.present && held && std::bit_cast<std::uint32_t>(*held) == std::bit_cast<std::uint32_t>(value)) {
        return;
    }
    entry.value = value;
    entry.present = true;
    markDirty(node);
}

void Store::writeString(std::string_view key, std::string_view value) {
    Map::value_type& node = slot(key);
    Entry& entry = node.second;
    if (auto* held = std::get_if<std::string>(&entry.value)) {
        if (entry.present && *held == value) {
            return;
        }
        held->assign(value);  // reuses the string's buffer
    } else {
        entry.value.emplace<std::string>(value);
    }
    entry.present = true;
    markDirty(node);
}

void Store::remove(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end() || !it->second.present) {
        return;
    }
    it->second.present = false;
    it->second.value = std::int32_t{0};
    markDirty(*it);
}

void Store::deleteAll() {
    values_.clear();
    dirty_.clear();
    deleteAllPending_ = true;
}

void Store::flush() {
    if (!writer_ || (dirty_.empty() && !deleteAllPending_)) {
        return;
    }
    StoreWriter::Batch batch;
    batch.deleteAll = deleteAllPending_;
    batch.changes.reserve(dirty_.size());
    for (Map::value_type* node : dirty_) {
        Entry& entry = node->second;
        entry.dirty = false;
        if (entry.present) {
            batch.changes.push_back({node->first, entry.value});
        } else {
            batch.changes.push_back({node->first, std::nullopt});
            values_.erase(batch.changes.back().key);  // the removal is on its way; the entry is not needed
        }
    }
    dirty_.clear();
    deleteAllPending_ = false;
    writer_->submit(std::move(batch));
}

bool Store::commitAndWait() {
    flush();
    return writer_ ? writer_->waitIdle() : true;
}

void Store::waitForWriter() {
    if (writer_) {
        writer_->waitIdle();
    }
}

void Store::close() {
    if (!writer_) {
        return;
    }
    flush();
    writer_.reset();  // commits what is left and joins the writer thread
    file_.clear();
    readOnly_ = false;
}

std::vector<std::pair<std::string, Store::Value>> Store::snapshot() const {
    std::vector<std::pair<std::string, Value>> entries;
    entries.reserve(values_.size());
    for (const auto& [key, entry] : values_) {
        if (entry.present) {
            entries.emplace_back(key, entry.value);
        }
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

}  // namespace sw
