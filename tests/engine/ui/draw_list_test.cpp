#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

namespace {

glm::vec4 drawnColorOf(uitest::UiFixture& f, const std::string& name) {
    for (const auto& item : f.world.engine().ui().drawList(*f.scene)) {
        if (item.source != nullptr && item.source->name() == name)
            return item.color;
    }
    ADD_FAILURE() << name << " is not drawn";
    return {};
}

// A button that cannot be pressed must not look like one that can: it and its label are greyed.
TEST(UiDrawList, AControlThatIsNotInteractableIsDrawnGreyedWithItsLabel) {
    uitest::UiFixture f;
    sw::SceneObject* o = f.centred("Race", {300, 100});
    o->add<sw::ui::Image>(glm::vec4(1.0f, 0.8f, 0.0f, 1.0f));
    auto* button = o->add<sw::ui::Button>();
    sw::SceneObject* label = f.centred("Race Label", {300, 100}, o);
    label->add<sw::ui::Text>()->setColor(glm::vec4(1.0f));

    const glm::vec4 usable = drawnColorOf(f, "Race");
    EXPECT_EQ(usable, glm::vec4(1.0f, 0.8f, 0.0f, 1.0f));
    button->setInteractable(false);
    const glm::vec4 locked = drawnColorOf(f, "Race");
    EXPECT_LT(locked.w, usable.w);
    EXPECT_LT(locked.x, usable.x);
    EXPECT_LT(drawnColorOf(f, "Race Label").w, 1.0f);
}

// A bar that only shows a value is never pressed, so it is not interactable, yet it is no locked
// control: it keeps its colours, and greys only with a locked control it sits on.
TEST(UiDrawList, AValueBarThatDoesNotGreyOutKeepsItsColoursUnlessItsParentIsLocked) {
    uitest::UiFixture f;
    sw::SceneObject* card = f.centred("Card", {400, 200});
    auto* cardButton = card->add<sw::ui::Button>();
    sw::SceneObject* o = f.centred("Speed", {300, 30}, card);
    o->add<sw::ui::Image>(glm::vec4(1.0f, 0.74f, 0.08f, 1.0f));
    auto* bar = o->add<sw::ui::Button>();
    bar->setInteractable(false);
    bar->setGreysOut(false);
    EXPECT_EQ(drawnColorOf(f, "Speed"), glm::vec4(1.0f, 0.74f, 0.08f, 1.0f));
    cardButton->setInteractable(false);
    EXPECT_LT(drawnColorOf(f, "Speed").w, 1.0f);
}

// A finger on a button shows: the button and its label are drawn darker until it lifts.
TEST(UiDrawList, AButtonHeldDownIsDrawnDarkerWithItsLabel) {
    uitest::UiFixture f;
    sw::SceneObject* o = f.centred("Start", {300, 100});
    o->add<sw::ui::Image>(glm::vec4(1.0f, 0.8f, 0.0f, 1.0f));
    o->add<sw::ui::Button>();
    sw::SceneObject* label = f.centred("Start Label", {300, 100}, o);
    label->add<sw::ui::Text>()->setColor(glm::vec4(1.0f));
    const glm::vec4 up = drawnColorOf(f, "Start");
    f.down({960.0f, 540.0f});
    const glm::vec4 held = drawnColorOf(f, "Start");
    EXPECT_LT(held.x, up.x);
    EXPECT_EQ(held.w, up.w) << "darker, not see-through";
    EXPECT_LT(drawnColorOf(f, "Start Label").x, 1.0f);
    f.up({960.0f, 540.0f});
    EXPECT_EQ(drawnColorOf(f, "Start"), up) << "lifted: as before";
}

}  // namespace
