#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;

// A store on a fresh file in a temp folder, holding keys shaped like the game's.
class BenchStore {
  public:
    explicit BenchStore(const char* name)
        : dir_(fs::temp_directory_path() /
               (std::string("sideways-bench-") + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        std::string error;
        if (!store.open(dir_ / "prefs.db", error)) {
            throw std::runtime_error(error);
        }
        for (int i = 0; i < 100; ++i) {
            store.writeInt("BestTime" + std::to_string(i), i);
        }
        store.writeInt("GameScore", 2500);
        store.writeFloat("Sensitivity", 1.0f);
        store.writeString("ControlMode", "Buttons");
        store.flush();
        store.waitForWriter();
    }
    ~BenchStore() {
        store.close();
        fs::remove_all(dir_);
    }

    sw::Store store;

  private:
    fs::path dir_;
};

void BM_StoreReadInt(benchmark::State& state) {
    BenchStore bench("read");
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.store.readInt("GameScore"));
    }
}
BENCHMARK(BM_StoreReadInt);

void BM_StoreReadMissing(benchmark::State& state) {
    BenchStore bench("missing");
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.store.readFloat("VehicleSmokeColor9"));
    }
}
BENCHMARK(BM_StoreReadMissing);

void BM_StoreUnchangedWrite(benchmark::State& state) {
    BenchStore bench("unchanged");
    for (auto _ : state) {
        bench.store.writeInt("GameScore", 2500);
        bench.store.writeFloat("Sensitivity", 1.0f);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_StoreUnchangedWrite);

void BM_StoreUnchangedStringWrite(benchmark::State& state) {
    BenchStore bench("unchangedString");
    for (auto _ : state) {
        bench.store.writeString("ControlMode", "Buttons");
    }
}
BENCHMARK(BM_StoreUnchangedStringWrite);

// Main-thread cost of a write that changes the value; the frame's flush is left to a pause so the
// batch does not grow without bound.
void BM_StoreChangedWrite(benchmark::State& state) {
    BenchStore bench("changed");
    std::int32_t value = 0;
    std::int64_t sinceFlush = 0;
    for (auto _ : state) {
        bench.store.writeInt("GameScore", value ^= 1);
        if (++sinceFlush == 1024) {
            state.PauseTiming();
            bench.store.flush();
            sinceFlush = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_StoreChangedWrite);

void BM_StoreChangedStringWrite(benchmark::State& state) {
    BenchStore bench("changedString");
    bool accel = false;
    std::int64_t sinceFlush = 0;
    for (auto _ : state) {
        bench.store.writeString("ControlMode", (accel = !accel) ? "Accel" : "Buttons");
        if (++sinceFlush == 1024) {
            state.PauseTiming();
            bench.store.flush();
            sinceFlush = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_StoreChangedStringWrite);

std::vector<std::string> sixtyKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 60; ++i) {
        keys.push_back("VehicleWheelsColor" + std::to_string(i));
    }
    return keys;
}

// Times flush() alone, or flush() up to the writer's commit being done. The writes before it and, for
// the hand-over, the wait after it stay out of the figure; manual timing avoids PauseTiming's own cost.
void flushSixty(benchmark::State& state, bool untilCommitted) {
    BenchStore bench(untilCommitted ? "commit" : "handover");
    const std::vector<std::string> keys = sixtyKeys();
    std::int32_t round = 0;
    for (auto _ : state) {
        ++round;
        for (const std::string& key : keys) {
            bench.store.writeInt(key, round);
        }
        const auto start = std::chrono::steady_clock::now();
        bench.store.flush();
        if (untilCommitted) {
            bench.store.waitForWriter();
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        bench.store.waitForWriter();
    }
}

// What a frame that changed 60 keys pays at its end on the main thread.
void BM_StoreFlush60Handover(benchmark::State& state) {
    flushSixty(state, false);
}
BENCHMARK(BM_StoreFlush60Handover)->UseManualTime();

// The writer's side of the same frame: from the hand-over until the transaction is committed.
void BM_StoreFlush60Commit(benchmark::State& state) {
    flushSixty(state, true);
}
BENCHMARK(BM_StoreFlush60Commit)->UseManualTime();

// One changed key per frame, the common case: the writer's commit of a single-row transaction.
void BM_StoreFlush1Commit(benchmark::State& state) {
    BenchStore bench("commit1");
    std::int32_t value = 0;
    for (auto _ : state) {
        bench.store.writeInt("GameScore", ++value);
        bench.store.flush();
        bench.store.waitForWriter();
    }
}
BENCHMARK(BM_StoreFlush1Commit)->UseRealTime();

}  // namespace
