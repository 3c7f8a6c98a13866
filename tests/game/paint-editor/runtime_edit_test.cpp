/*
 * Checks the paint editor in a small scene of its own, in both directions between panel and
 * material. In one direction a test sets a control, calls the matching handler itself and looks at
 * the body's material. In the other it writes to the material directly and lets a second pass, so
 * that the editor's periodic read-back brings the controls into line. Some results appear within
 * the handler call and others only at the next read-back, and the tests keep the two apart by
 * checking before and after that second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/cameras/my_camera.h"
#include "game/paint-editor/runtime_edit.h"
#include "support/test_world.h"

namespace {

using game::RuntimeEdit;

// Two car bodies given the same paint, an orbit camera and an editor on the first body, with every
// control it reads back.
struct Editor {
    Editor() {
        world.load([&](sw::Scene& s) {
            sw::SceneObject* cameraObject = s.create("Main Camera");
            // Nothing here hands the camera to the editor, yet the last test expects the editor to
            // switch this orbit's input, so the editor has to find it in the scene.
            cameraObject->setTag("MainCamera");
            cameraObject->add<sw::render::Camera>();
            orbit = cameraObject->add<game::MyCamera>();
            auto mesh = sw::render::MeshFactory::box({2.0f, 1.0f, 4.0f});
            body = s.create("Body");
            // Both bodies point to the same material object. That is what lets a test tell an edit
            // of the first body's own instance from an edit of the shared paint.
            body->add<sw::render::MeshRenderer>(mesh, &paint);
            otherBody = s.create("Other Body");
            otherBody->add<sw::render::MeshRenderer>(mesh, &paint);

            edit = s.create("Editor")->add<RuntimeEdit>();
            // The editor's fields are filled while the scene is being built, because the read-back
            // in the first frame already uses the controls.
            edit->Mesh = body;
            edit->Canvas = s.create("Panel");
            auto control = [&](const std::string& name) { return s.create(name, edit->Canvas); };
            edit->_Metallic = control("Metallic")->add<sw::ui::Slider>(0.0f, 1.0f, 0.0f);
            edit->_ReflectionPower = control("Reflection Power")->add<sw::ui::Slider>(0.0f, 20.0f, 0.0f);
            edit->_FlakesEnabled = control("Flakes")->add<sw::ui::Toggle>();
            edit->_DecalsEnabled = control("Decals")->add<sw::ui::Toggle>();
            edit->_ClearCoatEnabled = control("Clear Coat")->add<sw::ui::Toggle>();
            edit->_FlakesColorOverride = control("Flakes Colour Override")->add<sw::ui::Toggle>();
            edit->_ReflectionColorOverride = control("Reflection Colour Override")->add<sw::ui::Toggle>();
            edit->_ReflectionColor = control("Reflection Swatches");
            // The labels are placeholders; the tests look only at whether this drop-down is shown,
            // never at its options.
            edit->_DecalsColorOver =
                control("Decals Layering")->add<sw::ui::Dropdown>(std::vector<std::string>{"A", "B"});
            edit->_ReflectionColorOver =
                control("Reflection Layering")
                    ->add<sw::ui::Dropdown>(std::vector<std::string>{"Over Flakes", "Under Flakes"});
            // The order counts: the sub-menu test refers to the pages by index, 0 for base, 1 for
            // flakes, 2 for decals and 3 for reflection.
            for (const char* page : {"Base", "Flakes Page", "Decals Page", "Reflection Page"})
                pages.push_back(control(page));
            edit->_Base = pages[0];
            edit->_Flakes = pages[1];
            edit->_Decals = pages[2];
            edit->_Reflection = pages[3];
            swatch = control("Blue");
            swatch->add<sw::ui::Image>(glm::vec4(0.1f, 0.2f, 0.9f, 1.0f));
        });
        world.frames(1);  // the first read-back runs at once
    }
    sw::render::Material& mat() { return *edit->Mat; }
    // Asks for the control's own active flag, so the answer does not depend on whether the panel
    // above it is hidden.
    bool shown(const sw::Behaviour* control) const { return control->object().activeSelf(); }
    // The tests count on at least one read-back falling within this second.
    void readBack() { world.advance(1.0f); }

    // Members are destroyed in reverse order, so the world and its renderers, which hold a pointer
    // to this paint, go first. Declared below the world, the paint would be destroyed before them.
    sw::render::Material paint{"Vehicle 0 Paint", "CarPaint"};  // outlives the scene
    test::TestWorld world;
    game::MyCamera* orbit = nullptr;
    sw::SceneObject* body = nullptr;
    sw::SceneObject* otherBody = nullptr;
    sw::SceneObject* swatch = nullptr;
    std::vector<sw::SceneObject*> pages;
    RuntimeEdit* edit = nullptr;
};

TEST(PaintEditor, EditsWorkOnTheBodysOwnInstanceAndLeaveOtherBodiesAsTheyWere) {
    Editor e;
    ASSERT_NE(e.edit->Mat, nullptr);
    EXPECT_NE(e.edit->Mat, &e.paint);
    // The editor has replaced the material on the body's renderer with its own instance, so edits
    // to that instance are what the body is drawn with.
    EXPECT_EQ(e.body->get<sw::render::MeshRenderer>()->sharedMaterial(), e.edit->Mat);
    e.edit->_Metallic->setValue(0.9f);
    e.edit->set_Metallic();
    e.edit->_ReflectionPower->setValue(12.0f);
    e.edit->set_ReflectionPower();
    e.edit->set_Color(e.swatch);
    EXPECT_FLOAT_EQ(e.mat().getFloat("_Metallic"), 0.9f);
    EXPECT_FLOAT_EQ(e.mat().getFloat("_ReflectionExponent"), 12.0f) << "the one slider with another name";
    EXPECT_EQ(e.mat().getColor("_Color"), glm::vec4(0.1f, 0.2f, 0.9f, 1.0f));
    // The fixture never sets this value; 0.3 is what the shared paint started with, and the 0.9
    // set above must not reach it.
    EXPECT_FLOAT_EQ(e.paint.getFloat("_Metallic"), 0.3f);
    EXPECT_NE(e.paint.getColor("_Color"), glm::vec4(0.1f, 0.2f, 0.9f, 1.0f));
    EXPECT_EQ(e.otherBody->get<sw::render::MeshRenderer>()->sharedMaterial(), &e.paint);
}

// Walks through the rules for the layering controls. Flakes alone bring up both drop-downs, even
// with decals off. Once decals are on, the reflection options name decals instead of flakes,
// although flakes are still on.
TEST(PaintEditor, TheReadBackShowsTheLayeringDropDownsAndRebuildsTheReflectionOptions) {
    Editor e;
    EXPECT_FALSE(e.shown(e.edit->_DecalsColorOver)) << "no flakes";
    EXPECT_FALSE(e.shown(e.edit->_ReflectionColorOver)) << "neither flakes nor decals";

    e.edit->_FlakesEnabled->setIsOn(true);
    e.edit->set_FlakesEnabled(&e.edit->_FlakesEnabled->object());
    EXPECT_TRUE(e.mat().isKeywordEnabled("FLAKES"));
    EXPECT_FALSE(e.shown(e.edit->_DecalsColorOver)) << "not at once: at the next read-back";
    e.readBack();
    EXPECT_TRUE(e.shown(e.edit->_DecalsColorOver));
    EXPECT_TRUE(e.shown(e.edit->_ReflectionColorOver));
    EXPECT_EQ(e.edit->_ReflectionColorOver->options(),
              (std::vector<std::string>{"Over Flakes", "Under Flakes"}));

    e.edit->_DecalsEnabled->setIsOn(true);
    e.edit->set_DecalsEnabled(&e.edit->_DecalsEnabled->object());
    e.readBack();
    EXPECT_EQ(e.edit->_ReflectionColorOver->options(),
              (std::vector<std::string>{"Over Decals", "Under Decals"}));

    // Entry 1 is the "Under" choice and switches on the REF_Under keyword. The following read-back
    // must come back to entry 1 and not fall to the first entry.
    e.edit->_ReflectionColorOver->setSelected(1);
    e.edit->set_ReflectionColorOver(&e.edit->_ReflectionColorOver->object());
    EXPECT_TRUE(e.mat().isKeywordEnabled("REF_Under"));
    e.readBack();
    EXPECT_EQ(e.edit->_ReflectionColorOver->selected(), 1) << "kept through the rebuilt list";

    // Flakes and decals off elsewhere: the toggles follow, both drop-downs go, the options stay.
    e.mat().disableKeyword("FLAKES");
    // Written past the handlers, so only the read-back can carry the change to the toggles.
    e.mat().disableKeyword("DECALS");
    e.readBack();
    EXPECT_FALSE(e.edit->_FlakesEnabled->isOn());
    EXPECT_FALSE(e.shown(e.edit->_DecalsColorOver));
    EXPECT_FALSE(e.shown(e.edit->_ReflectionColorOver));
    EXPECT_EQ(e.edit->_ReflectionColorOver->options(),
              (std::vector<std::string>{"Over Decals", "Under Decals"}));
}

TEST(PaintEditor, OverridesReadBackOnlyAtExactlyOneAndTheReflectionSwatchesFollowAtOnce) {
    Editor e;
    e.mat().setFloat("_FlakesColorOverride", 0.5f);
    // Changed together with the half-set override so that the slider proves the read-back ran;
    // otherwise a toggle that stayed off would say nothing.
    e.mat().setFloat("_Metallic", 0.66f);
    e.readBack();
    EXPECT_FALSE(e.edit->_FlakesColorOverride->isOn()) << "0.5 is not on";
    EXPECT_FLOAT_EQ(e.edit->_Metallic->value(), 0.66f);
    e.mat().setFloat("_FlakesColorOverride", 1.0f);
    e.readBack();
    EXPECT_TRUE(e.edit->_FlakesColorOverride->isOn());

    EXPECT_FALSE(e.edit->_ReflectionColor->activeSelf());
    e.edit->_ReflectionColorOverride->setIsOn(true);
    e.edit->set_ReflectionColorOverride(&e.edit->_ReflectionColorOverride->object());
    // Unlike the layering drop-downs, the swatches are switched by the handler itself. The
    // read-back then applies the same rule from the material's value, which is why writing 0 below
    // hides them.
    EXPECT_TRUE(e.edit->_ReflectionColor->activeSelf()) << "at once";
    EXPECT_FLOAT_EQ(e.mat().getFloat("_ReflectionColorOverride"), 1.0f);
    e.readBack();
    EXPECT_TRUE(e.edit->_ReflectionColor->activeSelf()) << "kept in step";
    e.mat().setFloat("_ReflectionColorOverride", 0.0f);
    e.readBack();
    EXPECT_FALSE(e.edit->_ReflectionColor->activeSelf());
}

TEST(PaintEditor, SubMenusShowOnePageAndThePanelSwitchesTheOrbitCamerasInput) {
    Editor e;
    EXPECT_FALSE(e.orbit->Rotation.GetInput) << "the panel shows from the start";
    // Pairs each menu handler with the index of its page. The order jumps about and ends on the
    // base page, so every call has to hide the page shown before it.
    const std::pair<void (RuntimeEdit::*)(), int> menus[] = {{&RuntimeEdit::FlakesMenu, 1},
                                                             {&RuntimeEdit::ReflectionMenu, 3},
                                                             {&RuntimeEdit::DecalsMenu, 2},
                                                             {&RuntimeEdit::BaseMenu, 0}};
    for (const auto& [menu, page] : menus) {
        (e.edit->*menu)();
        // All four pages are checked after each call, so a page left open beside the right one
        // fails as well.
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(e.pages[static_cast<std::size_t>(p)]->activeSelf(), p == page) << page;
    }
    // The same call closes and reopens the panel, and the orbit's input is the opposite of the
    // panel's state each time. No frame runs in between, so the switch must happen within the
    // call.
    e.edit->set_Settings();
    EXPECT_FALSE(e.edit->Canvas->activeSelf());
    EXPECT_TRUE(e.orbit->Rotation.GetInput);
    e.edit->set_Settings();
    EXPECT_FALSE(e.orbit->Rotation.GetInput);
}

}  // namespace
