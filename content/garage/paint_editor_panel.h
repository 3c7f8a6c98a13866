#pragma once

namespace sw {
class SceneObject;
}
namespace game {
class RuntimeEdit;
}

namespace content {

class MenuKit;

/// The paint editor's panel on `canvas`, wired to `edit`: the four sub-menu tabs and their pages
/// (base: four sliders and three colour rows; flakes: two switches and five sliders; decals: a
/// switch, the decal layering and five colour rows; reflection: two switches, the reflection
/// layering, six sliders and the reflection colour row), and the button that shows and hides the
/// panel. The base page shows first.
void buildPaintEditorPanel(MenuKit& kit, sw::SceneObject* canvas, game::RuntimeEdit& edit);

}  // namespace content
