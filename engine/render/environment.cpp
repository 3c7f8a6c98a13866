/*
 * Reports part of a scene's light and fog settings and picks the environment that applies to the
 * scene.
 */
#include "engine/render/environment.h"

#include "engine/core/fields.h"
#include "engine/core/scene.h"

namespace sw::render {

void Environment::describe(Fields& fields) const {
    fields.add("flareStrength", flareStrength);
    fields.add("fog", fog);
    fields.add("fogDensity", fogDensity);
    fields.add("groundToHorizon", groundToHorizon);
    fields.add("sunDirection", sunDirection);
}

// Passes over inactive or disabled ones, so switching the first off lets the next take over.
Environment* Environment::in(const Scene& scene) {
    for (Environment* e : scene.behavioursOf<Environment>()) {
        if (e->isActiveAndEnabled())
            return e;
    }
    return nullptr;
}

}  // namespace sw::render
