#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/store/store_value.h"

namespace sw {

class StoreWriter;

struct StoreSettings {
    int busyTimeoutMs =
        1000;  ///< ms the writer waits for another connection's lock before a commit fails, 0 … 10000
};

// The saved-state store: keys holding a 32-bit integer, a 32-bit float or a string.
//
// Everything is served from memory on the main thread. flush() (the end of a frame) hands what changed
// to a writer thread that commits it to an SQLite database in one transaction; a failed commit keeps
// the values and is retried with the next flush. Without open() the store lives in memory only, and
// whatever is written before open() is committed at the first flush after it.
//
// Not thread-safe: the main thread makes every call.
class Store {
  public:
    using Value = StoreValue;

    Store();
    explicit Store(const StoreSettings& settings);
    ~Store();  ///< close()
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (or creates) the database and loads every row. The file's folders are created.
    //
    // Only a damaged database (not a database, broken pages, another table layout) is given up: the
    // rows that can still be read are kept, the file is moved aside as "<name>.corrupt-<unix seconds>"
    // and a fresh file starts with those rows; one error line says so. Nothing else moves or replaces
    // a file: a good database that cannot be opened for writing (read-only, a full disk, an I/O error)
    // is opened read-only, its values load, every write fails and is reported, and one error line tells
    // the player that nothing from this run can be saved.
    //
    // False, with a message in error, when no database can be used at all: the path is no regular file
    // (a folder, a pipe, a device), the folder cannot be made or written, the file is locked or cannot
    // be read. The file is left as it was and the store stays in memory only.
    bool open(const std::filesystem::path& file, std::string& error);
    // $XDG_DATA_HOME/sideways/prefs.db, by default ~/.local/share/sideways/prefs.db.
    [[nodiscard]] static std::filesystem::path defaultPath();

    [[nodiscard]] bool isOpen() const { return writer_ != nullptr; }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

    // A key read as another kind than it holds reads as missing.
    [[nodiscard]] std::optional<std::int32_t> getInt(std::string_view key) const;
    [[nodiscard]] std::optional<float> getFloat(std::string_view key) const;
    [[nodiscard]] std::optional<std::string> getString(std::string_view key) const;
    [[nodiscard]] std::int32_t readInt(std::string_view key) const { return getInt(key).value_or(0); }
    [[nodiscard]] float readFloat(std::string_view key) const { return getFloat(key).value_or(0.0f); }
    [[nodiscard]] std::string readString(std::string_view key) const;
    [[nodiscard]] bool has(std::string_view key) const;

    // A write takes effect for the next read; one of another kind replaces the kind. Writing the value a
    // key already holds (same kind, same bits) changes nothing and costs no disk work.
    void writeInt(std::string_view key, std::int32_t value);
    void writeFloat(std::string_view key, float value);
    void writeString(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    void deleteAll();

    // Hands the changes since the last flush to the writer; never waits for the disk.
    void flush();
    // Waits until everything flushed so far has been committed (or has failed).
    void waitForWriter();
    // Flushes and waits for the writer: true when everything written so far is on disk, false when
    // the last commit failed (or the file is read-only) and some values are in memory only. A store
    // without a file has no disk to wait for and answers true.
    [[nodiscard]] bool commitAndWait();
    // The file is open, but only for reading: nothing written reaches it.
    [[nodiscard]] bool readOnly() const { return readOnly_; }
    // Flushes, waits for the writer and closes the database. The values stay readable in memory.
    void close();

    // Every key with its value, sorted by key.
    [[nodiscard]] std::vector<std::pair<std::string, Value>> snapshot() const;

  private:
    struct Entry {
        Value value;
        bool present = true;  ///< false: removed, kept until the removal is flushed
        bool dirty = false;
    };
    // Transparent, so reads look up a string_view without building a std::string. Deliberately not
    // noexcept: libstdc++ then keeps each node's hash, and a miss no longer rehashes every key in its bucket.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    [[nodiscard]] const Entry* find(std::string_view key) const;
    // The node to write, created (holding 0) when the key is new.
    Map::value_type& slot(std::string_view key);
    void markDirty(Map::value_type& node);

    StoreSettings settings_;
    Map values_;
    // Nodes changed since the last flush; unordered_map nodes keep their address across rehashing.
    std::vector<Map::value_type*> dirty_;
    bool deleteAllPending_ = false;
    bool readOnly_ = false;
    std::filesystem::path file_;
    std::unique_ptr<StoreWriter> writer_;
};

}  // namespace sw
