/*
 * Hands a link to the system through SDL and turns a refusal into a logged warning and false.
 */
#include "engine/platform/sdl_link_opener.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace sw {

bool SdlLinkOpener::open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::warning(std::string("could not open a link: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace sw
