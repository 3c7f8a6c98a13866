// The desktop platform under a private X server: a real window, events pushed the way SDL would
// deliver them, and what the game's input makes of them.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/sdl_backend.h"
#include "engine/render/camera.h"
#include "support/test_world.h"
#include "support/xvfb.h"

namespace {

// Runs the SDL backend against a world holding little more than a camera, and checks both
// directions: SDL events going into the input, and rendered frames coming out to the window or a
// captured image. The input tests queue events with push() and then call frame(), which makes them
// visible to the input; the drawing tests call render() on the backend directly. The display is
// declared before the world and the backend, so it is constructed first and destroyed last. Where
// no display can be had, every test is skipped.
class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (xvfb.display().empty())
            GTEST_SKIP() << "no Xvfb on this machine";
        sw::SdlBackend::Options o;
        o.sound = false;
        o.window.vsync = false;
        o.fixedFrameTime = 1.0f / 60.0f;  // frames here follow each other faster than a display's
        backend = std::make_unique<sw::SdlBackend>(o);
        std::string problem;
        ASSERT_TRUE(backend->open(world.engine().services(), problem)) << problem;
        world.load([](sw::Scene& s) { s.create("Main Camera")->add<sw::render::Camera>(); });
    }
    void TearDown() override { backend.reset(); }

    // The event is taken by value, so stamping the time leaves the caller's copy alone, and SDL
    // copies it again into its queue. A test can therefore change one field and push the same
    // event again.
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
    // One frame of the platform: its events into the input.
    void frame() {
        // The input's own frame must begin before the backend delivers events, so that the last
        // frame's edges are cleared and the new ones survive until the test reads them.
        input.beginFrame();
        backend->beginFrame(input, quit);
    }

    test::Xvfb xvfb;
    test::TestWorld world;
    std::unique_ptr<sw::SdlBackend> backend;
    sw::Input input;
    bool quit = false;
};

TEST_F(SdlBackendTest, KeysMouseTouchAndFocusReachTheInput) {
    frame();  // the window's own start-up events
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_UP;
    push(key);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 20;  // from the top in SDL, from the bottom in the game
    push(motion);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.x = 100;
    button.button.y = 20;
    push(button);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    push(finger);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    frame();
    EXPECT_TRUE(input.keyPressed(sw::Key::Up));
    // The window is 720 high, so 20 from the top becomes 720 - 20 = 700 from the bottom.
    EXPECT_EQ(input.pointer(), glm::vec2(100, 700));
    EXPECT_TRUE(input.mouseButtonPressed(0));
    ASSERT_EQ(input.touches().size(), 1u) << "the mouse is not also a touch (the UI handles it)";
    EXPECT_EQ(input.touches()[0].id, 7);
    // SDL gives finger positions as fractions of the window: 0.5 * 1280 = 640, and (1 - 0.25) *
    // 720 = 540 once y is flipped.
    EXPECT_EQ(input.touches()[0].position, glm::vec2(640, 540));
    EXPECT_TRUE(input.focusLost());
    frame();
    EXPECT_FALSE(input.focusLost()) << "an edge lasts one frame";
    // No key-up was pushed, so the key is still held though its press edge has passed; losing the
    // focus did not release it.
    EXPECT_TRUE(input.key(sw::Key::Up));
    EXPECT_FALSE(input.keyPressed(sw::Key::Up));
    EXPECT_FALSE(quit);
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    frame();
    EXPECT_TRUE(quit);
}

TEST_F(SdlBackendTest, QAndETiltTheDeviceOnADesktop) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_Q;
    push(key);
    frame();
    // The tilt builds up over frames: 60 of them at the fixed 1/60 s give it one second to settle
    // within the tolerance.
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_NEAR(input.acceleration().x, -sw::SdlBackend::kKeyTilt, 0.01f);
    key.type = SDL_KEYUP;
    push(key);
    for (int i = 0; i < 90; ++i)
        frame();
    EXPECT_NEAR(input.acceleration().x, 0.0f, 0.01f) << "released, the device levels out";
}

TEST_F(SdlBackendTest, DrawsIntoTheWindowAndCapturesTheFrame) {
    backend->render(world.engine().services());
    std::string problem;
    const sw::render::Image img = backend->capture(world.engine().services(), problem);
    ASSERT_FALSE(img.empty()) << problem;
    EXPECT_EQ(img.width(), 1280);
    EXPECT_EQ(img.height(), 720);
    EXPECT_EQ(world.engine().graphics().screenSize(), glm::ivec2(1280, 720));
    const glm::vec4 top = img.pixel(640, 5);
    EXPECT_GT(top.z, top.x) << "the sky";
}

TEST_F(SdlBackendTest, ANewScenesFrameThatBuildsItsProgramsIsNotShown) {
    const auto scene = [](sw::Scene& s) { s.create("Main Camera")->add<sw::render::Camera>(); };
    world.setScenes({{"menu", scene}, {"race", scene}});
    world.engine().scenes().loadImmediately(0);
    const sw::GlWindow& window = backend->window();
    // Counted from here, since the checks below concern only the frames added by each render.
    const long long shown = window.framesShown();
    backend->render(world.engine().services());
    EXPECT_EQ(window.framesShown(), shown + 1) << "the run's first scene is shown at once";
    world.engine().scenes().loadImmediately(1);
    backend->render(world.engine().services());
    // Without programs built in this frame the next check would prove nothing, so the test stops
    // here if there were none.
    ASSERT_TRUE(backend->renderer().stats().loadedPrograms);
    EXPECT_EQ(window.framesShown(), shown + 1) << "the picture before stays on screen";
    backend->render(world.engine().services());
    EXPECT_EQ(window.framesShown(), shown + 2) << "the scene's next frame is shown";
}

}  // namespace
