/*
 * Compares each mark's position with the chosen one and switches the marks to match.
 */
#include "content/garage/choice_marks.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"

namespace content {

void ChoiceMarks::describe(sw::Fields& f) const {
    f.add("marks", marks);
}

void ChoiceMarks::refresh() {
    // With no function set, -1 matches no position and hides every mark.
    const int pick = chosen ? chosen() : -1;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] != nullptr)
            marks[i]->setActive(static_cast<int>(i) == pick);
    }
}

}  // namespace content
