// A scene's programs are built before anything needs them: a later scene's all before its first
// frame is drawn, the run's first scene's over the frames after its first; a scene that goes takes
// the programs only it could use along.
#include <gtest/gtest.h>

#include "demo_scene.h"
#include "engine/platform/gl_window.h"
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

}  // namespace
