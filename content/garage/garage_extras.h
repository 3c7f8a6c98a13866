#pragma once

namespace sw {
class SceneObject;
}
namespace game {
class MainMenu;
}

namespace content {

class MenuKit;

/// The garage's ways to more: a "watch an advert" control in the showroom (with the placeholder
/// advert over everything while it runs) and, in the customisation view, the way into the paint
/// studio. Built after the other panels, so the advert covers them.
void buildGarageExtras(MenuKit& kit, sw::SceneObject* canvas, game::MainMenu& menu);

}  // namespace content
