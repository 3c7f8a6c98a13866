// The stored colour form: any text under a colour key reads as a colour or as none, never more.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/store/base64.h"
#include "engine/store/store.h"
#include "game/state/color_prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    sw::log::Capture quiet;  // a bad record logs a line; thousands of them are noise here
    sw::Store store;         // in memory: the form, not the disk, is under test
    store.writeString("VehicleWheelsColor1", text);
    const glm::vec4 colour = game::readColor(store, "VehicleWheelsColor1");
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(colour[i]))
            std::abort();  // a colour in use is always finite
    }
    // What the form writes reads back as itself.
    if (colour != glm::vec4(0.0f)) {
        game::storeColor(store, "Again", colour);
        if (game::readColor(store, "Again") != colour)
            std::abort();
    }
    if (const auto bytes = sw::base64::decode(text)) {
        if (sw::base64::decode(sw::base64::encode(*bytes)) != bytes)
            std::abort();
    }
    return 0;
}
