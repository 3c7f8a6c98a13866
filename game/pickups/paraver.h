#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
namespace ui {
class Text;
}
}  // namespace sw

namespace game {

// A money pickup: a trigger volume on the road that pays 1000 coins once, for good, when the
// player's vehicle drives into it, and shows "+1.000 $" for 1.5 s. Its object's name ("para1" …
// "para10") is its identity and picks its saved flag; a collected pickup is removed from every later
// load of its scene until the save is erased.
class paraver : public sw::Behaviour {
  public:
    static constexpr int kPickups = 10;
    static constexpr std::int32_t kPrize = 1000;   ///< coins per pickup
    static constexpr float kNoticeSeconds = 1.5f;  ///< game time the notice stays up
    static constexpr std::string_view kNoticeText = "+1.000 $";

    sw::SceneObject* parayazi = nullptr;  ///< the notice, shown after a pickup
    sw::ui::Text* paraaa = nullptr;       ///< the notice's text

    /// 1 … 10 for "para1" … "para10", 0 for any other name.
    [[nodiscard]] static int pickupNumber(std::string_view objectName);

    [[nodiscard]] const char* typeName() const override { return "paraver"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
    void onTriggerEnter(sw::SceneObject& other) override;
    void showNotice();
};

}  // namespace game
