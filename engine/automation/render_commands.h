#pragma once

#include <nlohmann/json.hpp>

namespace sw::automation {
class ScriptRunner;
}

namespace sw::render {

class FrameSource;
class Material;

/// `screenshot FILE` (a PNG of the current frame, drawn by `frames`) and `dump material NAME`.
void addRenderCommands(automation::ScriptRunner& runner, FrameSource& frames);

/// {"material":{"name":…,"floats":{…},"colors":{…},"keywords":[…]}}
nlohmann::ordered_json dumpMaterial(const Material& material);

}  // namespace sw::render
