#pragma once

#include <string>

namespace sw {

// Opens a link in the device's browser or the app that handles it. Callers check the link first;
// the opener hands it on as it is, without a shell.
class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    /// False when the platform could not hand it on.
    virtual bool open(const std::string& url) = 0;
};

}  // namespace sw
