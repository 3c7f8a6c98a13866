/*
 * Runs short scripts against an engine whose renderer is replaced by a stub, and checks the
 * status, the JSON output and the picture file. Each run parses the text, registers the render
 * commands on a fresh runner and then executes. Status 3 stands for a target that is missing and 2
 * for a malformed line.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/automation/render_commands.h"
#include "engine/automation/script.h"
#include "engine/automation/script_runner.h"
#include "engine/render/frame_source.h"
#include "support/test_world.h"

namespace {

// Hands out a 2×2 picture, or nothing, as a renderer would.
class FixedFrames : public sw::render::FrameSource {
  public:
    bool fail = false;
    int captures = 0;
    // Failure is reported as an empty image with the reason in `problem`.
    sw::render::Image capture(sw::Services&, std::string& problem) override {
        ++captures;
        if (fail) {
            problem = "no renderer here";
            return {};
        }
        return sw::render::Image(2, 2);
    }
};

// `out` is replaced by the output of this run, but keeps its old content if the text does not
// parse. The commands must be registered before the run.
int run(sw::Engine& engine, sw::render::FrameSource& frames, const std::string& text, std::string& out) {
    std::istringstream in(text);
    std::optional<sw::automation::ScriptError> error;
    const auto lines = sw::automation::parseScript(in, error);
    if (error)
        return sw::automation::ScriptRunner::kMalformed;
    std::ostringstream json;
    sw::automation::ScriptRunner runner(engine, json);
    sw::render::addRenderCommands(runner, frames);
    const int status = runner.run(lines);
    out = json.str();
    return status;
}

TEST(RenderCommands, DumpMaterialByItsFullNameAndScreenshotToAFile) {
    test::TestWorld world;
    world.load([](sw::Scene&) {});
    world.engine().materials().obtain("Vehicle 0 Smoke", "Particle").setColor("_TintColor", {1, 0, 0, 0.2f});
    FixedFrames frames;
    std::string out;
    const std::string png = ::testing::TempDir() + "/render-commands.png";
    // The name needs no quotes: everything after "material" belongs to it, spaces included.
    EXPECT_EQ(run(world.engine(), frames, "dump material Vehicle 0 Smoke\nscreenshot " + png + "\n", out), 0);
    EXPECT_EQ(out,
              "{\"material\":{\"name\":\"Vehicle 0 "
              "Smoke\",\"floats\":{},\"colors\":{\"_TintColor\":[1.0,0.0,0.0,0.2]},"
              "\"keywords\":[]}}\n");
    EXPECT_EQ(frames.captures, 1);
    std::string problem;
    // Reading the file back proves that the 2-wide picture reached the disk.
    EXPECT_EQ(sw::render::Image::readPng(png, problem).width(), 2) << problem;

    EXPECT_EQ(run(world.engine(), frames, "dump material Nothing Here\n", out), 3);
    frames.fail = true;
    EXPECT_EQ(run(world.engine(), frames, "screenshot " + png + "\n", out), 3)
        << "no renderer: the target is missing";
    // The renderer is still set to fail, which would give 3; getting 2 shows that the argument
    // count is judged first.
    EXPECT_EQ(run(world.engine(), frames, "screenshot\n", out), 2);
    EXPECT_EQ(run(world.engine(), frames, "screenshot a.png b.png\n", out), 2);
}

}  // namespace
