// A scene's programs are built before anything needs them: a later scene's all before its first
// frame is drawn, the run's first scene's over the frames after its first; a scene that goes takes
// the programs only it could use along.
#include <gtest/gtest.h>

#include "demo_scene.h"
#include "engine/platform/gl_window.h"
#include "engine/render/image.h"
#include "engine/render/motion_blur.h"
#include "engine/render/renderer.h"
#include "support/test_world.h"

namespace {

struct Offscreen {
    sw::GlWindow window;
    std::unique_ptr<sw::render::Renderer> renderer;
    std::string problem;
    bool open() {
        sw::GlWindow::Options o;
        o.offscreen = true;
        o.width = 64;
        o.height = 64;
        if (!window.open(o, problem))
            return false;
        renderer = std::make_unique<sw::render::Renderer>(false);
        return renderer->init(problem);
    }
};

TEST(ProgramPreparation, EveryProgramASceneCanUseIsBuiltBeforeItIsFirstDrawn) {
    Offscreen gl;
    ASSERT_TRUE(gl.open()) << gl.problem;
    test::DemoScene demo;
    test::TestWorld world;
    world.setScenes({{"menu", [](sw::Scene& s) { s.create("Camera")->add<sw::render::Camera>(); }},
                     {"race", [&](sw::Scene& s) {
                          demo.build(s);
                          demo.camera->object().add<sw::render::MotionBlur>();
                      }}});
    world.engine().graphics().quality().setLevel(3);
    world.engine().scenes().loadImmediately(0);
    sw::render::Renderer& r = *gl.renderer;
    r.render(world.engine().services(), {64, 64});
    EXPECT_FALSE(r.stats().loadedPrograms) << "the run's first scene draws at once";
    EXPECT_EQ(r.shaders().built("ui", {"UI_GLYPH"}), nullptr) << "what its first frame does not draw waits";
    for (int i = 0; i < 12; ++i)
        r.render(world.engine().services(), {64, 64});
    EXPECT_NE(r.shaders().built("ui", {"UI_GLYPH"}), nullptr) << "then comes one a frame";

    world.engine().scenes().loadImmediately(1);
    r.render(world.engine().services(), {64, 64});
    EXPECT_TRUE(r.stats().loadedPrograms);
    // The car stands still: no streak, smoke or skid has been drawn, yet their programs are there.
    for (const auto& v : r.wantedPrograms(world.engine().services(), world.scene()))
        EXPECT_NE(r.shaders().built(v.program, v.defines), nullptr) << v.program;
    EXPECT_NE(r.shaders().built("motionblur", {}), nullptr);
    EXPECT_NE(r.shaders().built("skid", {}), nullptr);
    EXPECT_NE(r.shaders().built("particle", {}), nullptr);
    r.render(world.engine().services(), {64, 64});
    EXPECT_FALSE(r.stats().loadedPrograms) << "once per scene";
    EXPECT_EQ(r.stats().programsPrepared, 0);

    // Back to a scene that cannot use the race's streaks or smoke: those programs go with it.
    world.engine().scenes().loadImmediately(0);
    r.render(world.engine().services(), {64, 64});
    EXPECT_EQ(r.shaders().built("motionblur", {}), nullptr);
    for (const auto& v : r.wantedPrograms(world.engine().services(), world.scene()))
        EXPECT_NE(r.shaders().built(v.program, v.defines), nullptr) << v.program;
    EXPECT_EQ(static_cast<int>(r.shaders().variantCount()), r.stats().shaderVariants);
}

// The programs of things a scene may lack (skid marks, smoke) are built only for a scene that has
// them, those of what a quality level leaves out (the sun's flare, the shadow map) only at a level
// that draws them.
TEST(ProgramPreparation, OnlyWhatTheSceneCanDrawIsBuilt) {
    struct Case {
        const char* what;
        int level;
        bool dynamic;  ///< the demo scene with its skid marks and smoke, else a bare one
        std::vector<const char*> built, notBuilt;
    };
    const std::vector<Case> cases = {
        {"no skids nor smoke", 3, false, {"shadow", "probe", "flare"}, {"skid", "particle"}},
        {"skids and smoke", 3, true, {"shadow", "probe", "flare", "skid", "particle"}, {}},
        {"a level without flare or shadows", 0, true, {"skid", "particle"}, {"probe", "flare", "shadow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Offscreen gl;
        ASSERT_TRUE(gl.open()) << gl.problem;
        test::DemoScene demo;
        test::TestWorld world;
        world.setScenes({{"menu", [](sw::Scene& s) { s.create("Camera")->add<sw::render::Camera>(); }},
                         {"race", [&](sw::Scene& s) {
                              if (c.dynamic) {
                                  demo.build(s);
                              } else {
                                  s.create("Camera")->add<sw::render::Camera>();
                              }
                          }}});
        world.engine().graphics().quality().setLevel(c.level);
        world.engine().scenes().loadImmediately(0);
        sw::render::Renderer& r = *gl.renderer;
        r.render(world.engine().services(), {64, 64});
        world.engine().scenes().loadImmediately(1);
        for (int i = 0; i < 3; ++i)
            r.render(world.engine().services(), {64, 64});
        for (const char* p : c.built)
            EXPECT_NE(r.shaders().built(p, {}), nullptr) << p;
        for (const char* p : c.notBuilt)
            EXPECT_EQ(r.shaders().built(p, {}), nullptr) << p;
    }
}

// A player's start shows the UI in the first frame and the 3D view once its programs are built,
// one frame after another behind a veil that then lifts; the picture it ends on is the one a
// start that draws everything at once gives.
TEST(ProgramPreparation, AProgressiveStartEndsOnTheWholePicture) {
    test::DemoScene demo;
    test::TestWorld world;
    world.setScenes(
        {{"drive", [&](sw::Scene& s) { demo.build(s); }}, {"again", [&](sw::Scene& s) { demo.build(s); }}});
    world.engine().graphics().quality().setLevel(3);
    world.engine().scenes().loadImmediately(0);
    const glm::ivec2 size(64, 64);
    sw::render::Image whole;
    {
        Offscreen gl;
        ASSERT_TRUE(gl.open()) << gl.problem;
        whole = gl.renderer->capture(world.engine().services(), size);
    }
    Offscreen gl;
    ASSERT_TRUE(gl.open()) << gl.problem;
    sw::render::Renderer& r = *gl.renderer;
    r.setProgressiveStart(true);
    const auto differs = [&](const sw::render::Image& image) {
        int count = 0;
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                const glm::vec4 d = glm::abs(image.pixel(x, y) - whole.pixel(x, y));
                count += std::max({d.x, d.y, d.z}) > 2.0f / 255.0f ? 1 : 0;
            }
        }
        return count;
    };
    const sw::render::Image first = r.capture(world.engine().services(), size);
    EXPECT_EQ(r.stats().cameras, 0) << "the first frame is the UI's";
    EXPECT_EQ(r.stats().veil, 1.0f);
    EXPECT_GT(differs(first), size.x * size.y / 2) << "the view is not in the first picture";
    int frames = 1;
    while (r.stats().veil > 0.0f && frames < 100) {
        r.capture(world.engine().services(), size);
        ++frames;
    }
    EXPECT_GT(frames, 3) << "the view came in over several frames";
    EXPECT_EQ(r.stats().veil, 0.0f);
    EXPECT_EQ(differs(r.capture(world.engine().services(), size)), 0);

    // Only the run's first scene starts so: a later one draws everything in its first frame.
    world.engine().scenes().loadImmediately(1);
    r.render(world.engine().services(), size);
    EXPECT_EQ(r.stats().veil, 0.0f);
    EXPECT_GT(r.stats().cameras, 0);
}

}  // namespace
