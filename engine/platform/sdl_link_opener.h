#pragma once

#include "engine/platform/link_opener.h"

namespace sw {

// The system's own link handler through SDL (xdg-open's desktop service, the phone's browser).
class SdlLinkOpener : public LinkOpener {
  public:
    bool open(const std::string& url) override;
};

}  // namespace sw
