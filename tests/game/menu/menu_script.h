#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_game.h"

namespace menutest {

// Runs the game headless on a store of its own with a script, as a player's fingers would drive
// it, and reads back the dumps it printed.
class MenuScript {
  public:
    using Json = nlohmann::json;

    /// Runs `script` on this object's store; the store stays for the next run.
    test::GameRun run(const std::string& script) const {
        return test::runGame({"--headless", "--store", (dir_ / "prefs.db").string()}, script);
    }

    /// Every dump of that kind ("store", "ui", "fields", "material", "object") in print order.
    static std::vector<Json> dumps(const test::GameRun& r, const std::string& kind) {
        std::vector<Json> out;
        for (const std::string& line : r.lines()) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.contains(kind))
                out.push_back(j[kind]);
        }
        return out;
    }
    /// The UI element of that name in a `dump ui`, of that kind when one is given (a control's object
    /// carries its image too); null when there is none.
    static Json element(const Json& ui, const std::string& name, const std::string& kind = {}) {
        for (const Json& e : ui) {
            if (e["name"] == name && (kind.empty() || e["kind"] == kind))
                return e;
        }
        return nullptr;
    }
    /// The store as {"KEY": value} from a `dump store`.
    static Json values(const Json& store) {
        Json out = Json::object();
        for (const auto& [key, v] : store.items())
            out[key] = v.begin().value();
        return out;
    }

  private:
    test::TempDir dir_;
};

}  // namespace menutest
