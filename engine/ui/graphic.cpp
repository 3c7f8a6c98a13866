/*
 * Writes a graphic's colour into a JSON entry as four numbers, alpha last.
 */
#include "engine/ui/graphic.h"

#include "engine/core/json_number.h"

namespace sw::ui {

void Graphic::addColor(nlohmann::ordered_json& entry) const {
    entry["color"] = {jsonNumber(color_.x), jsonNumber(color_.y), jsonNumber(color_.z), jsonNumber(color_.w)};
}

}  // namespace sw::ui
