#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/render/image.h"
#include "support/run_game.h"

namespace test {

/// Where pictures from the tests go: $SIDEWAYS_SHOTS, else the test's temporary folder.
inline std::filesystem::path shotFolder() {
    const char* dir = std::getenv("SIDEWAYS_SHOTS");
    std::filesystem::path folder = dir ? dir : std::filesystem::path(::testing::TempDir()) / "sideways-shots";
    std::filesystem::create_directories(folder);
    return folder;
}

/// A picture of a game screen: runs the script, then takes a screenshot. Adding a screen to the
/// picture tests is one call: shootGame("garage-paint", "tap @renk5\nframes 10").
/// The game runs headless on a fresh store; the picture is drawn offscreen, so no display is needed.
inline sw::render::Image shootGame(const std::string& name, const std::string& script,
                                   std::vector<std::string> args = {}) {
    const std::filesystem::path png = shotFolder() / (name + ".png");
    std::filesystem::remove(png);
    const TempDir store;
    args.insert(args.begin(), {"--headless", "--store", (store / "prefs.db").string()});
    const GameRun run = runGame(args, script + "\nscreenshot " + png.string() + "\n");
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
    std::string problem;
    sw::render::Image image = sw::render::Image::readPng(png.string(), problem);
    EXPECT_FALSE(image.empty()) << name << ": " << problem;
    return image;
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
