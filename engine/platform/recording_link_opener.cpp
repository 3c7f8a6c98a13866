/*
 * Stores and logs each link in call order, then reports success without opening it.
 */
#include "engine/platform/recording_link_opener.h"

#include "engine/core/log.h"

namespace sw {

bool RecordingLinkOpener::open(const std::string& url) {
    opened_.push_back(url);
    log::info("link not opened in a headless run: " + url);
    return true;
}

}  // namespace sw
