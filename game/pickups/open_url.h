#pragma once

#include <string>
#include <string_view>

#include "engine/core/behaviour.h"

namespace game {

// Opens a link button's link in the device's browser. Only plain web links (http and https) are
// handed on, and never through a shell; anything else is refused with a log line.
class OpenURL : public sw::Behaviour {
  public:
    /// The link button's handler; the link comes with the binding.
    void OpenTab(const std::string& URL);

    /// An http or https link with a host and nothing a shell or a browser's address bar would
    /// read as more than a link (spaces, control characters, quotes, ; | & $ ` < > \ { } ^).
    [[nodiscard]] static bool isWebLink(std::string_view url);

    [[nodiscard]] const char* typeName() const override { return "OpenURL"; }
};

}  // namespace game
