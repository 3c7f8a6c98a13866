#include <algorithm>
#include <string>
#include <vector>

#include "content/garage/card_ink.h"
#include "content/garage/choice_marks.h"
#include "content/garage/menu_kit.h"
#include "content/garage/menu_panels.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/menu/best_lap_offer.h"
#include "game/menu/main_menu.h"
#include "game/state/pref_keys.h"

namespace content {

using namespace menu_style;
using glm::vec2;
using sw::ui::Text;

namespace {
constexpr float kMarkPad = 7.0f;  ///< reference pixels of the rim round the chosen level
}

void buildLevelPanel(MenuKit& kit, sw::SceneObject* canvas, game::MainMenu& menu, int levels,
                     const std::vector<std::string>& places) {
    sw::SceneObject* panel = kit.layer("Level Panel", canvas);
    menu.menuPanels.SelectLevel = panel;

    kit.backButton("Level Back", panel, kTopLeft, {40.0f, -40.0f}, {240.0f, 100.0f}, "BACK")
        ->bind("CurrentPanel", "0", [&menu] { menu.CurrentPanel(static_cast<int>(game::Panels::MainMenu)); });
    kit.text("Level Title", panel, kTop, {0.0f, -50.0f}, {1000.0f, 120.0f}, "SELECT LEVEL", 84,
             Text::Alignment::Center);
    // What opens a locked card, for a player who has not yet finished a race.
    kit.text("Level Hint", panel, kTop, {0.0f, -165.0f}, {1000.0f, 46.0f},
             "FINISH A LEVEL TO OPEN THE NEXT ONE", 30, Text::Alignment::Center)
        ->setColor(kDim);

    // Rows of at most six cards across the middle, centred; a short list makes one row of bigger cards.
    const int perRow = std::min(levels, 6);
    const int rows = (levels + perRow - 1) / perRow;
    const float gap = rows > 1 ? 30.0f : 40.0f;
    const float width =
        std::min(rows > 1 ? 250.0f : 320.0f,
                 (1800.0f - gap * static_cast<float>(perRow - 1)) / static_cast<float>(perRow));
    const vec2 size{width, width * (rows > 1 ? 1.05f : 1.25f)};
    const float first = -(static_cast<float>(perRow - 1) * (width + gap)) * 0.5f;
    const float top = 10.0f + (static_cast<float>(rows - 1) * (size.y + gap)) * 0.5f;
    auto* chosen = panel->add<ChoiceMarks>();
    for (int i = 0; i < levels; ++i) {
        const std::string name = "Level " + std::to_string(i + 1);
        const vec2 at{first + static_cast<float>(i % perRow) * (width + gap),
                      top - static_cast<float>(i / perRow) * (size.y + gap)};
        // Under the card: a gold rim round the chosen level, and a dark backing, so that a locked
        // card, drawn dimmed, does not let the showroom show through it.
        chosen->marks.push_back(kit.mark(name + " Chosen", panel, kCentre, at, size, kMarkPad));
        kit.image(name + " Backing", panel, kCentre, at, size, {0.1f, 0.11f, 0.14f, 1.0f}, "rounded");
        sw::ui::Button* button = kit.button(name, panel, kCentre, at, size, "", kWhite);
        button->bind("currentLevel", std::to_string(i), [&menu, i] { menu.currentLevel(i); });
        sw::SceneObject* face = &button->object();
        auto* ink = face->add<CardInk>();
        ink->card = face->get<sw::ui::Image>();
        ink->button = button;
        ink->texts.push_back(kit.text(name + " Number", face, kCentre, {0.0f, size.y * 0.07f},
                                      {size.x, size.y * 0.36f}, std::to_string(i + 1),
                                      static_cast<int>(width * 0.36f), Text::Alignment::Center));
        const std::string place =
            static_cast<std::size_t>(i) < places.size() ? places[static_cast<std::size_t>(i)] : "";
        if (!place.empty()) {
            ink->texts.push_back(kit.text(name + " Place", face, kCentre, {0.0f, -size.y * 0.16f},
                                          {size.x - 16.0f, 36.0f}, place, 24, Text::Alignment::Center));
        }

        game::MainMenu::LevelSetting level;
        level.panel = button;
        const float star = width * 0.22f;
        // A dark band behind the stars: a lit star is white, as the card is.
        kit.image(name + " Star Band", face, kTop, {0.0f, -8.0f}, {star * 3.6f, star * 1.25f},
                  {0.1f, 0.11f, 0.14f, 1.0f}, "rounded");
        level.stars.Star1 =
            kit.image(name + " Star 1", face, kTop, {-star * 1.1f, -24.0f}, {star, star}, kUnlitStar, "star");
        level.stars.Star2 =
            kit.image(name + " Star 2", face, kTop, {0.0f, -14.0f}, {star, star}, kUnlitStar, "star");
        level.stars.Star3 =
            kit.image(name + " Star 3", face, kTop, {star * 1.1f, -24.0f}, {star, star}, kUnlitStar, "star");
        level.bestTime = kit.text(name + " Best", face, kBottom, {0.0f, size.y * 0.05f},
                                  {size.x - 16.0f, 40.0f}, "NO TIME YET", 26, Text::Alignment::Center);
        ink->texts.push_back(level.bestTime);
        // The padlock on a badge across the card's top right corner, clear of the number, and
        // not dimmed with the card it locks.
        const float badge = width * 0.26f;
        level.lockImage = kit.image(name + " Lock", panel, kCentre,
                                    at + vec2(size.x * 0.5f - badge * 0.3f, size.y * 0.5f - badge * 0.3f),
                                    {badge, badge}, {0.45f, 0.08f, 0.08f, 1.0f}, "circle");
        kit.image(name + " Lock Icon", &level.lockImage->object(), kCentre, {}, {badge * 0.6f, badge * 0.6f},
                  kWhite, "lock");
        menu.levelSetting.push_back(level);
    }
    sw::Store& store = kit.scene().engine().store();
    chosen->chosen = [&store] { return store.readInt(game::keys::CurrentLevelNumber); };

    kit.button("Start", panel, kBottom, {0.0f, 70.0f}, {560.0f, 130.0f}, "START", kAccentDark, 60)
        ->bind("StartGame", [&menu] { menu.StartGame(); });
    auto* offer = panel->add<game::BestLapOffer>();
    offer->watchButton = kit.button("Watch Best Lap", panel, kBottomRight, {-60.0f, 70.0f}, {460.0f, 130.0f},
                                    "WATCH BEST LAP", kButton, 40);
    offer->watchButton->bind("WatchBestLap", [offer] { offer->WatchBestLap(); });
    offer->watchButton->object().setActive(false);
}

}  // namespace content
