/*
 * Keeps a table of named commands and drives script lines through it: check() validates a line,
 * lookup() finds its handler, and after() settles the status once the handler returns. run()
 * checks the whole script before the first handler starts, while runLive() does both line by line.
 * Handlers advance the engine through the frame loops, which ask going() before each tick, and
 * print through emit(). A failed save is remembered in notSaved_ and ends the run after the
 * current line.
 */
#include "engine/automation/script_runner.h"

#include <cmath>

#include "engine/automation/dumps.h"
#include "engine/core/backend.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"

namespace sw::automation {
namespace {

std::string where(const ScriptLine& line) {
    return "script line " + std::to_string(line.number) + ": ";
}

}  // namespace

// Engine and stream are held by reference and must outlive the runner. Built-in commands go in
// first, so a later addCommand() of the same name replaces them.
ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
    addBuiltins();
}

void ScriptRunner::addCommand(const std::string& name, Validator validate, Handler run) {
    commands_[name] = Command{std::move(validate), std::move(run)};
}

// The two-word name wins: "dump race" is tried before "dump". The line must have at least one
// word, which parseLine() ensures. Null means that neither name is registered.
const ScriptRunner::Command* ScriptRunner::lookup(const ScriptLine& line) const {
    if (line.words.size() >= 2) {
        auto two = commands_.find(line.words[0] + " " + line.words[1]);
        if (two != commands_.end())
            return &two->second;
    }
    auto one = commands_.find(line.words[0]);
    return one != commands_.end() ? &one->second : nullptr;
}

std::string ScriptRunner::expectWords(const ScriptLine& line, std::size_t min, std::size_t max,
                                      const char* usage) {
    if (line.words.size() < min || line.words.size() > max)
        return std::string("usage: ") + usage;
    return {};
}

std::string ScriptRunner::check(const ScriptLine& line) const {
    const Command* c = lookup(line);
    std::string problem = c ? c->validate(line) : "unknown command \"" + line.words[0] + "\"";
    if (!problem.empty())
        log::error(where(line) + problem);
    return problem;
}

bool ScriptRunner::going() const {
    return !stopped_ && !engine_.quitRequested() && (signal_ == nullptr || signal_->load() == 0);
}

// A signal takes precedence over a failed save and over the handler's own status. The store is
// committed before the run ends, and signal 15 gives 143 even if that commit fails.
int ScriptRunner::after(int status) {
    if (signal_ != nullptr && signal_->load() != 0) {
        const int signal = signal_->load();
        if (!engine_.store().commitAndWait())
            log::error("stopped by signal " + std::to_string(signal) +
                       " with values that could not be saved");
        return 128 + signal;
    }
    return notSaved_ ? kNotSaved : status;
}

int ScriptRunner::run(const std::vector<ScriptLine>& lines) {
    for (const auto& line : lines) {
        if (!check(line).empty())
            return kMalformed;
    }
    for (const auto& line : lines) {
        if (!going())
            break;
        // check() has already found this command and the table never loses entries, so lookup()
        // cannot return null here.
        const int status = after(lookup(line)->run(line));
        if (status != kOk)
            return status;
    }
    // Also reached when going() ended the loop, so a signal that arrived between lines still sets
    // the exit status.
    return after(kOk);
}

int ScriptRunner::runLive(std::istream& in) {
    std::string text;
    int number = 0;
    // A signal interrupts the read (its handler does not restart it), so a script waiting for its
    // next line stops too.
    while (going() && std::getline(in, text)) {
        std::optional<ScriptError> error;
        const auto line = parseLine(std::move(text), ++number, error);
        if (error) {
            log::error("script line " + std::to_string(error->line) + ": " + error->message);
            return kMalformed;
        }
        if (!line)
            continue;
        if (!check(*line).empty())
            return kMalformed;
        const int status = after(lookup(*line)->run(*line));
        if (status != kOk)
            return status;
    }
    return after(kOk);
}

// A count of zero or less runs no frame.
void ScriptRunner::runFrames(long long count) {
    for (long long i = 0; i < count && going(); ++i)
        engine_.tick();
}

void ScriptRunner::runSeconds(double seconds) {
    double elapsed = 0.0;
    // A hair of slack so that 1 s at 1/60 s per frame is 60 frames, not 61.
    while (elapsed + 1e-7 < seconds && going()) {
        engine_.tick();
        elapsed += engine_.time().unscaledDeltaTime();
        // A frame time of zero would leave elapsed unchanged and the loop without an end.
        if (engine_.time().unscaledDeltaTime() <= 0.0f)
            break;
    }
}

// The predicate is tested before the time limit, so success on the very last frame still counts.
// With 0 seconds it is tested once and no frame runs.
bool ScriptRunner::runUntil(const std::function<bool()>& done, double seconds) {
    double elapsed = 0.0;
    while (!done()) {
        if (elapsed + 1e-7 >= seconds || !going())
            return false;
        engine_.tick();
        elapsed += engine_.time().unscaledDeltaTime();
        // Time is not advancing, so the limit could never be reached; the frame just run gets one
        // last test.
        if (engine_.time().unscaledDeltaTime() <= 0.0f)
            return done();
    }
    return true;
}

void ScriptRunner::emit(const nlohmann::ordered_json& line) {
    // What a script has seen printed is on disk: a tool may kill the game right after a line.
    if (notSaved_)
        return;
    if (!engine_.store().commitAndWait()) {
        // Stays set, so later calls print nothing either, and after() turns it into kNotSaved.
        notSaved_ = true;
        log::error("the saved state " + engine_.store().file().string() +
                   " cannot be written; stopping without printing what is not saved");
        return;
    }
    // dump() without an indent writes no line breaks, which keeps one answer to one line. The
    // flush lets a tool that waits for the answer read it at once.
    out_ << line.dump() << '\n' << std::flush;
}

// Wrong word counts are still caught by the check, before anything runs; a well-formed line fails
// only when its turn comes. The usage pointer is stored as it is, so the text must outlive the
// runner, as a string literal does.
void ScriptRunner::addNotYetAvailable(const std::string& name, std::size_t minWords, const char* usage) {
    addCommand(
        name, [=](const ScriptLine& l) { return expectWords(l, minWords, 64, usage); },
        [name](const ScriptLine& l) {
            log::error(where(l) + "\"" + name + "\" is not available yet");
            return static_cast<int>(kTargetMissing);
        });
}

}  // namespace sw::automation
