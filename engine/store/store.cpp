#include "engine/store/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <system_error>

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
    int skipped = 0;  ///< rows whose kind and value disagree
    int rc = SQLITE_OK;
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

Loaded load(const std::filesystem::path& file, const StoreSettings& settings) {
    Loaded result;
    sqlite3* db = nullptr;
    auto fail = [&](int rc, std::string error) {
        result.rc = rc;
        result.error = std::move(error);
        result.rows.clear();
        sqlite3_close_v2(db);
        return std::move(result);
    };

    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
    sqlite3_busy_timeout(db, settings.busyTimeoutMs);
    // The first statement reads the header: this is where a file that is no database shows.
    rc = exec(db, "PRAGMA journal_mode=WAL");
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY) {
        return fail(rc, sqlite3_errmsg(db));
    }
    exec(db, "PRAGMA synchronous=NORMAL");

    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                            &statement, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, sqlite3_errmsg(db));
    }
    rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc == SQLITE_DONE) {
        rc = exec(db, kSchema);
        if (rc != SQLITE_OK) {
            return fail(rc, sqlite3_errmsg(db));
        }
    } else if (rc != SQLITE_ROW) {
        return fail(rc, sqlite3_errmsg(db));
    } else if (!hasExpectedColumns(db, rc)) {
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
            ++result.skipped;
            continue;
        }
        result.rows.emplace_back(columnText(statement, 0), std::move(*value));
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        return fail(rc, sqlite3_errmsg(db));
    }
    result.db = db;
    return result;
}

// Busy or locked means another program holds the file right now: it is not damaged, so it is left alone.
bool isDamaged(int rc) {
    const int primary = rc & 0xff;
    return primary != SQLITE_BUSY && primary != SQLITE_LOCKED && primary != SQLITE_NOMEM &&
           primary != SQLITE_INTERRUPT;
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

    Loaded loaded = load(file, settings_);
    if (loaded.db == nullptr) {
        if (!isDamaged(loaded.rc) || !std::filesystem::exists(file, ec)) {
            error = "Cannot open the saved state " + file.string() + ": " + loaded.error;
            return false;
        }
        std::filesystem::path aside;
        std::string moveError;
        if (!moveAside(file, aside, moveError)) {
            error = "The saved state " + file.string() + " cannot be read (" + loaded.error +
                    ") nor moved aside: " + moveError;
            return false;
        }
        log::error("The saved state " + file.string() + " cannot be read (" + loaded.error +
                   "); moved it aside as " + aside.filename().string() + " and starting with an empty store");
        loaded = load(file, settings_);
        if (loaded.db == nullptr) {
            error = "Cannot create the saved state " + file.string() + ": " + loaded.error;
            return false;
        }
    }
    if (loaded.skipped > 0) {
        log::warning("The saved state " + file.string() + " has " + std::to_string(loaded.skipped) +
                     " rows whose value is not of their kind; they are ignored");
    }

    // What was loaded before belongs to another file; what was written before and not flushed yet is
    // newer than the file, so it stays and is committed with the next flush.
    std::erase_if(values_, [](const Map::value_type& node) { return !node.second.dirty; });
    if (!deleteAllPending_) {
        for (auto& [key, value] : loaded.rows) {
            values_.try_emplace(std::move(key), Entry{std::move(value)});
        }
    }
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
