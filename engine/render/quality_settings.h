#pragma once

#include <string>
#include <vector>

namespace sw::render {

// The graphics quality levels 0 … n−1 that the settings panel picks from (it passes level + 1).
class QualitySettings {
  public:
    struct Level {
        std::string name;
        float resolutionScale = 1.0f;  ///< fraction of the window's pixels the 3D view is drawn at, 0.25 … 1
        int shadowMapSize = 0;         ///< texels per side of the sun's shadow map; 0 = no shadows
        float shadowDistance = 40.0f;  ///< metres in front of the camera that receive shadows
        bool softShadows = false;      ///< filtered shadow edges (four comparisons a pixel)
        int msaaSamples = 0;           ///< 0, 2 or 4
        bool postEffects = false;      ///< blur, motion blur and depth of field
        bool lensFlare = false;
        int maxParticles = 200;  ///< per emitter
    };

    QualitySettings();

    [[nodiscard]] const std::vector<Level>& levels() const { return levels_; }
    [[nodiscard]] int levelIndex() const { return index_; }
    [[nodiscard]] const Level& current() const { return levels_[static_cast<std::size_t>(index_)]; }
    /// An index outside the list is clamped to it. Expensive changes (shadow maps, multisampled
    /// targets) are remade at the next frame either way; the flag is kept for the game's calls.
    void setLevel(int index, bool applyExpensiveChanges = true);
    /// Holds a level for this run (a command-line choice): the saved level read at start-up is not
    /// applied over it; the player's own choice (setLevel) ends the hold.
    void pin(int index);
    [[nodiscard]] bool pinned() const { return pinned_; }
    /// Bumped whenever the level changes, so the renderer knows to rebuild its targets.
    [[nodiscard]] int revision() const { return revision_; }

  private:
    std::vector<Level> levels_;
    int index_ = 3;
    int revision_ = 0;
    bool pinned_ = false;
};

}  // namespace sw::render
