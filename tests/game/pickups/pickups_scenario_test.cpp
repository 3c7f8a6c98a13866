// A race with money pickups, driven by the autopilot through the automation interface: every
// pickup pays 1000 coins once and for good, across a restart and into a later run.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_game.h"

namespace {

using Json = nlohmann::json;

// One snapshot of a run, filled from two dump lines. A coins value of -1 means that no store dump
// came before the fields dump.
struct Seen {
    int coins = -1;
    std::set<std::string> collected;  ///< pickups whose flag is 1
    std::set<std::string> present;    ///< pickups still in the scene
};

/// Every pair of `dump store` and `dump fields paraver` the run printed, in order.
std::vector<Seen> seen(const test::GameRun& run) {
    std::vector<Seen> out;
    Seen now;
    for (const std::string& line : run.lines()) {
        // With exceptions turned off, a line that is not JSON gives a discarded value, for which
        // contains() is false, so ordinary output is skipped.
        const Json j = Json::parse(line, nullptr, false);
        if (j.contains("store")) {
            // A store dump starts a fresh snapshot and the fields dump after it completes and
            // files it. Without the reset, names from the previous pair would carry over.
            now = {};
            // A new save has no GameScore entry yet, which counts as a balance of 0.
            now.coins = j["store"].contains("GameScore") ? j["store"]["GameScore"]["int"].get<int>() : 0;
            for (int n = 1; n <= 10; ++n) {
                const std::string key = "para" + std::to_string(n) + "alindi";
                if (j["store"].contains(key) && j["store"][key]["int"] == 1)
                    now.collected.insert("para" + std::to_string(n));
            }
        } else if (j.contains("fields")) {
            for (const Json& f : j["fields"])
                now.present.insert(f["object"].get<std::string>());
            out.push_back(now);
        }
    }
    return out;
}

// The order matters: seen() clears its snapshot at the store dump and files it at the fields dump.
constexpr const char* kDump = "dump store\ndump fields paraver\n";

TEST(PickupsScenario, EachPickupPaysOnceForGoodAcrossARestartAndALaterRun) {
    const test::TempDir dir;
    // Both runs get the same database file, so the second process starts from what the first one
    // saved.
    const std::vector<std::string> args = {"--headless", "--store", (dir / "prefs.db").string(), "--scene",
                                           "1"};
    // Four dumps: before driving, after the first drive, after the restart from the pause menu,
    // and after the second drive. They become all[0] to all[3].
    const test::GameRun first = test::runGame(
        args, std::string("wait 4\n") + kDump + "autopilot on\nwait 14\n" + kDump +
                  "tap @PauseGame\ntap @RestartGame\nwait 8\n" + kDump + "autopilot on\nwait 22\n" + kDump);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const test::GameRun later = test::runGame(args, std::string("frames 2\n") + kDump);
    ASSERT_EQ(later.exitCode, 0) << later.err;

    std::vector<Seen> all = seen(first);
    const std::vector<Seen> next = seen(later);
    ASSERT_EQ(all.size(), 4u);
    ASSERT_EQ(next.size(), 1u);
    // The later run joins the list as all[4], so the loop at the end holds it to the same rules.
    all.push_back(next.front());

    EXPECT_EQ(all[0].coins, 0);
    EXPECT_EQ(all[0].present.size(), 10u) << "a new save finds all ten";
    EXPECT_FALSE(all[1].collected.empty()) << "the autopilot drives through some";
    for (const std::string& name : all[1].collected)
        EXPECT_EQ(all[2].present.count(name), 0u) << name << " came back with the restart";
    EXPECT_GT(all[3].collected.size(), all[2].collected.size()) << "the second drive finds more";
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("dump " + std::to_string(i));
        // With three pickups collected, the balance must be 3000 and seven must still be present.
        // A double payment or a lost flag breaks this equality.
        EXPECT_EQ(all[i].coins, 1000 * static_cast<int>(all[i].collected.size())) << "1000 a pickup, once";
        for (const std::string& name : all[i].collected)
            EXPECT_EQ(all[i].present.count(name), 0u) << name << " is collected yet still there";
        // Together with the check above, this makes the two sets split the ten pickups with no
        // overlap and none missing.
        EXPECT_EQ(all[i].present.size() + all[i].collected.size(), 10u);
    }
}

}  // namespace
