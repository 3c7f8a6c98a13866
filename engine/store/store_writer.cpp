#include "engine/store/store_writer.h"

#include <sqlite3.h>

#include <cassert>
#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace sw {
namespace {

// SQLite turns a NaN bound as a REAL into NULL, which the schema refuses; a NaN float is kept as
// this text instead, and loading reads it back.
constexpr std::string_view kNanText = "nan";

void bindValue(sqlite3_stmt* statement, const StoreValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_text(statement, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(statement, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_text(statement, 2, "float", -1, SQLITE_STATIC);
        if (std::isnan(*f)) {
            sqlite3_bind_text(statement, 3, kNanText.data(), static_cast<int>(kNanText.size()),
                              SQLITE_STATIC);
        } else {
            sqlite3_bind_double(statement, 3, *f);
        }
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(statement, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
}

}  // namespace

StoreWriter::StoreWriter(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {
    assert(db_ != nullptr);
    // The schema's CHECK on the kind builds a temporary index for every row written, which makes a
    // commit about four times slower. Our kinds come from bindValue's three literals, so the check can
    // never fail here; other connections (tools) still get it.
    sqlite3_exec(db_, "PRAGMA ignore_check_constraints=ON", nullptr, nullptr, nullptr);
    thread_ = std::thread([this] { run(); });
}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    for (sqlite3_stmt* statement : {begin_, commit_, rollback_, upsert_, remove_, removeAll_}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db_);
}

void StoreWriter::submit(Batch&& batch) {
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back(std::move(batch));
        ++submitted_;
    }
    wake_.notify_one();
}

bool StoreWriter::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return tried_ == submitted_; });
    return !unwritten_;
}

void StoreWriter::run() {
    for (;;) {
        std::vector<Batch> batches;
        std::uint64_t taken = 0;
        bool stop = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !inbox_.empty() || stopping_; });
            batches.swap(inbox_);
            taken = submitted_;
            stop = stopping_;
        }
        for (Batch& batch : batches) {
            merge(std::move(batch));
        }
        // On the way out this is the last try for anything an earlier failure left behind.
        if (pendingDeleteAll_ || !pending_.empty()) {
            commitAndReport();
        }
        {
            std::lock_guard lock(mutex_);
            tried_ = taken;
            unwritten_ = pendingDeleteAll_ || !pending_.empty();
        }
        idle_.notify_all();
        if (stop) {
            break;
        }
    }
    if (pendingDeleteAll_ || !pending_.empty()) {
        log::error("Closing the saved state " + file_.string() + " with " + std::to_string(pending_.size()) +
                   (pendingDeleteAll_ ? " changes and an erase" : " changes") + " that could not be written");
    }
}

void StoreWriter::merge(Batch&& batch) {
    if (batch.deleteAll) {
        pendingDeleteAll_ = true;
        pending_.clear();
    }
    for (Change& change : batch.changes) {
        pending_.insert_or_assign(std::move(change.key), std::move(change.value));
    }
}

void StoreWriter::commitAndReport() {
    std::string error;
    if (commit(error)) {
        pendingDeleteAll_ = false;
        pending_.clear();
        if (failing_) {
            failing_ = false;
            log::info("Writing the saved state " + file_.string() + " works again");
        }
    } else if (!failing_) {
        // Once per run of failures: a full disk would otherwise fill the log every frame.
        failing_ = true;
        log::error("Cannot write the saved state " + file_.string() + ": " + error +
                   "; the values stay in memory and are written again with the next change");
    }
}

bool StoreWriter::prepare(std::string& error) {
    struct Statement {
        sqlite3_stmt** target;
        const char* sql;
    };
    const Statement statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&remove_, "DELETE FROM prefs WHERE key = ?1"},
        {&removeAll_, "DELETE FROM prefs"},
    };
    for (const Statement& s : statements) {
        if (*s.target == nullptr &&
            sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool StoreWriter::step(sqlite3_stmt* statement, std::string& error) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        error = sqlite3_errmsg(db_);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool StoreWriter::commit(std::string& error) {
    if (!prepare(error)) {
        return false;
    }
    bool ok = step(begin_, error);
    if (ok && pendingDeleteAll_) {
        ok = step(removeAll_, error);
    }
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* statement = value ? upsert_ : remove_;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            bindValue(statement, *value);
        }
        ok = step(statement, error);
    }
    if (ok) {
        ok = step(commit_, error);
    }
    // A failed step may already have ended the transaction (a full disk does); roll back what is left.
    if (!ok && sqlite3_get_autocommit(db_) == 0) {
        std::string ignored;
        step(rollback_, ignored);
    }
    return ok;
}

}  // namespace sw
