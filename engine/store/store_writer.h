#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/store/store_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sw {

// The store's disk side: a thread that commits batches of changes to the open database, one
// transaction per wake-up. The main thread only hands batches over; it never waits for the disk.
class StoreWriter {
  public:
    struct Change {
        std::string key;
        std::optional<StoreValue> value;  ///< nullopt removes the key
    };
    struct Batch {
        bool deleteAll = false;  ///< applied before the changes
        std::vector<Change> changes;
    };

    // Takes over an open connection whose "prefs" table exists; closes it when done.
    StoreWriter(sqlite3* db, std::filesystem::path file);
    // Tries once more to commit whatever is still unsaved, then stops.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    void submit(Batch&& batch);
    // Returns once every submitted batch has been committed or has failed; true when nothing
    // submitted is left unwritten.
    bool waitIdle();

  private:
    using Pending = std::unordered_map<std::string, std::optional<StoreValue>>;

    void run();
    void merge(Batch&& batch);
    bool commit(std::string& error);
    bool prepare(std::string& error);
    bool step(sqlite3_stmt* statement, std::string& error);
    void commitAndReport();

    sqlite3* db_;
    std::filesystem::path file_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;

    // Writer thread only: what is not on disk yet. A failed commit stays here and is merged with the
    // next batch, so a retry writes the newest value of every key.
    bool pendingDeleteAll_ = false;
    Pending pending_;
    bool failing_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Batch> inbox_;
    std::uint64_t submitted_ = 0;
    std::uint64_t tried_ = 0;
    bool unwritten_ = false;  ///< the last try left changes that are not on disk
    bool stopping_ = false;

    std::thread thread_;
};

}  // namespace sw
