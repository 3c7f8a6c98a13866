#pragma once

#include <string>
#include <vector>

#include "engine/platform/link_opener.h"

namespace sw {

// A link opener that only writes down what it was given: headless runs open no browser.
class RecordingLinkOpener : public LinkOpener {
  public:
    bool open(const std::string& url) override;
    [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

}  // namespace sw
