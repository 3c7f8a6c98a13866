/*
 * Adds the screenshot and material dump commands to a script runner, and turns a material into
 * JSON. Each command is a validator that checks the word count and a handler that does the work
 * and returns a status. The handlers keep references to the runner and the frame source, so both
 * must live as long as the commands can run. A failed target is logged with its script line number
 * and ends the script with kTargetMissing.
 */
#include "engine/automation/render_commands.h"

#include "engine/automation/script_runner.h"
#include "engine/core/json_number.h"
#include "engine/core/log.h"
#include "engine/render/frame_source.h"
#include "engine/render/material.h"
#include "engine/runtime/engine.h"

namespace sw::render {

nlohmann::ordered_json dumpMaterial(const Material& m) {
    nlohmann::ordered_json floats = nlohmann::ordered_json::object();
    for (const auto& [k, v] : m.floats())
        floats[k] = jsonNumber(v);
    nlohmann::ordered_json colors = nlohmann::ordered_json::object();
    for (const auto& [k, v] : m.colors()) {
        colors[k] = nlohmann::ordered_json::array(
            {jsonNumber(v.x), jsonNumber(v.y), jsonNumber(v.z), jsonNumber(v.w)});
    }
    nlohmann::ordered_json keywords = nlohmann::ordered_json::array();
    for (const std::string& k : m.keywords())
        keywords.push_back(k);
    return {
        {"material", {{"name", m.name()}, {"floats", floats}, {"colors", colors}, {"keywords", keywords}}}};
}

void addRenderCommands(automation::ScriptRunner& runner, FrameSource& frames) {
    using automation::ScriptLine;
    using automation::ScriptRunner;
    runner.addCommand(
        "screenshot",
        [](const ScriptLine& l) { return ScriptRunner::expectWords(l, 2, 2, "screenshot FILE"); },
        [&runner, &frames](const ScriptLine& l) {
            std::string problem;
            const Image image = frames.capture(runner.engine().services(), problem);
            // The test for an empty image comes first, so writePng() never runs on one. Both steps
            // report through the same text, which the log line then carries.
            if (image.empty() || !image.writePng(l.words[1], problem)) {
                log::error("script line " + std::to_string(l.number) + ": screenshot: " + problem);
                return static_cast<int>(ScriptRunner::kTargetMissing);
            }
            return static_cast<int>(ScriptRunner::kOk);
        });
    runner.addCommand(
        "dump material",
        [](const ScriptLine& l) { return ScriptRunner::expectWords(l, 3, 1000, "dump material NAME"); },
        [&runner](const ScriptLine& l) {
            // Material names may hold spaces ("Vehicle 0 Smoke"): the name is the rest of the line.
            std::string name = l.words[2];
            // The words are joined with single spaces, so a name containing a double space must be
            // quoted in the script to be found. The validator's minimum of 3 words guarantees that
            // words[2] exists.
            for (std::size_t i = 3; i < l.words.size(); ++i)
                name += " " + l.words[i];
            const Material* m = runner.engine().materials().find(name);
            if (m == nullptr) {
                log::error("script line " + std::to_string(l.number) + ": no material named \"" + name +
                           "\"");
                return static_cast<int>(ScriptRunner::kTargetMissing);
            }
            // emit() prints nothing when the store cannot be saved. The handler still returns kOk,
            // and the runner replaces that with kNotSaved.
            runner.emit(dumpMaterial(*m));
            return static_cast<int>(ScriptRunner::kOk);
        });
}

}  // namespace sw::render
