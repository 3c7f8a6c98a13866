#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/image.h"
#include "support/run_game.h"

namespace test {

/// Where pictures from the tests go: $SIDEWAYS_SHOTS, else a folder of this build's own in the
/// temporary folder. Two checkouts' suites running at once would otherwise overwrite each other's
/// pictures between the game writing one and the test reading it back.
inline std::filesystem::path shotFolder() {
    const char* dir = std::getenv("SIDEWAYS_SHOTS");
    const std::string own =
        "sideways-shots-" + std::to_string(std::hash<std::string>{}(SIDEWAYS_BINARY) % 1000000);
    std::filesystem::path folder = dir ? dir : std::filesystem::path(::testing::TempDir()) / own;
    std::filesystem::create_directories(folder);
    return folder;
}

/// A picture of a game screen and what the run printed (the script's dumps) on the way there.
struct Shot {
    sw::render::Image image;
    GameRun run;

    /// The last `dump ui` element with this name and kind ("text", "image", "button", ...), or null.
    [[nodiscard]] nlohmann::json ui(const std::string& name, const std::string& kind) const {
        nlohmann::json found;
        for (const std::string& line : run.lines()) {
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_object() || !j.contains("ui"))
                continue;
            found = nullptr;
            for (const nlohmann::json& e : j["ui"]) {
                if (e.value("name", "") == name && e.value("kind", "") == kind)
                    found = e;
            }
        }
        return found;
    }
    /// The text of a visible text element of the last `dump ui`; "<hidden>" or "<missing>" otherwise.
    [[nodiscard]] std::string text(const std::string& name) const {
        const nlohmann::json e = ui(name, "text");
        if (e.is_null())
            return "<missing>";
        return e.value("visible", false) ? e.value("text", "") : "<hidden>";
    }
    /// The last `dump race`, or null.
    [[nodiscard]] nlohmann::json race() const {
        nlohmann::json found;
        for (const std::string& line : run.lines()) {
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.contains("race"))
                found = j["race"];
        }
        return found;
    }
};

/// Whether the picture tests run on an OpenGL ES 3.0 context ($SIDEWAYS_GLES set), as phones draw.
inline bool esContext() {
    return std::getenv("SIDEWAYS_GLES") != nullptr;
}

/// Runs the script on a fresh store, then takes a screenshot named NAME. Without "--window" in the
/// arguments the game runs headless and draws offscreen, so no display is needed; with it the
/// picture comes from a real window (under a test::Xvfb).
inline Shot shootScreen(const std::string& name, const std::string& script,
                        std::vector<std::string> args = {}) {
    const std::filesystem::path png = shotFolder() / (name + (esContext() ? "-es" : "") + ".png");
    std::filesystem::remove(png);
    const TempDir store;
    const bool window = std::find(args.begin(), args.end(), "--window") != args.end();
    args.insert(args.begin(), {"--store", (store / "prefs.db").string()});
    if (!window)
        args.insert(args.begin(), "--headless");
    if (esContext() && std::find(args.begin(), args.end(), "--gles") == args.end())
        args.push_back("--gles");
    Shot shot;
    shot.run = runGame(args, script + "\nscreenshot " + png.string() + "\n");
    EXPECT_EQ(shot.run.exitCode, 0) << name << ": " << shot.run.err;
    std::string problem;
    shot.image = sw::render::Image::readPng(png.string(), problem);
    EXPECT_FALSE(shot.image.empty()) << name << ": " << problem;
    return shot;
}

/// A picture of a game screen: runs the script, then takes a screenshot. Adding a screen to the
/// picture tests is one call: shootGame("garage-paint", "tap @renk5\nframes 10").
inline sw::render::Image shootGame(const std::string& name, const std::string& script,
                                   std::vector<std::string> args = {}) {
    return shootScreen(name, script, std::move(args)).image;
}

/// Not a blank or single-colour picture: the colours spread over the screen.
inline float colourSpread(const sw::render::Image& img) {
    if (img.empty())
        return 0.0f;
    glm::vec3 mean(0.0f);
    int n = 0;
    for (int y = 0; y < img.height(); y += 16) {
        for (int x = 0; x < img.width(); x += 16, ++n)
            mean += glm::vec3(img.pixel(x, y));
    }
    mean /= static_cast<float>(n);
    float spread = 0.0f;
    for (int y = 0; y < img.height(); y += 16) {
        for (int x = 0; x < img.width(); x += 16)
            spread += glm::length(glm::vec3(img.pixel(x, y)) - mean);
    }
    return spread / static_cast<float>(n);
}

}  // namespace test
