#pragma once

#include <atomic>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/automation/script.h"

namespace sw {
class Engine;
}

namespace sw::automation {

// Runs an automation script against the engine: frames, input, saved state and dumps. Output is
// JSON Lines on the given stream; problems go to the log. Layers above add their own commands
// (`dump race`, `tap`, `autopilot`, …) with addCommand().
class ScriptRunner {
  public:
    /// Exit statuses. A signal that stops the script gives 128 + its number, as a shell reports it.
    enum Status : int { kOk = 0, kMalformed = 2, kTargetMissing = 3, kNotSaved = 4 };

    /// Checks a line's arguments before anything runs; returns an empty text when they are fine.
    using Validator = std::function<std::string(const ScriptLine&)>;
    /// Runs the line; returns kOk to go on, or the exit status to stop with.
    using Handler = std::function<int(const ScriptLine&)>;

    ScriptRunner(Engine& engine, std::ostream& out);

    /// Stops the script between frames once `signal` holds a signal's number (set by a handler).
    void stopOn(const std::atomic<int>& signal) { signal_ = &signal; }

    /// `name` is the command's first word, or its first two words for families such as
    /// "dump race" and "prefs set". A later registration replaces an earlier one.
    void addCommand(const std::string& name, Validator validate, Handler run);

    /// Validates every line first (exit 2 naming the line), then runs them in order.
    int run(const std::vector<ScriptLine>& lines);
    /// Reads, checks and runs one line at a time as it arrives, so that a tool can read each
    /// answer before it sends the next line. A malformed line ends the run there (exit 2).
    int runLive(std::istream& in);

    void runFrames(long long count);
    /// Frames until `seconds` of unscaled frame time have passed.
    void runSeconds(double seconds);
    /// Frames until the predicate holds (checked before each frame) or `seconds` run out.
    bool runUntil(const std::function<bool()>& done, double seconds);
    /// Prints a line once everything written to the store so far is on disk. When the store cannot
    /// write, nothing is printed (it could show what is not saved) and the script ends with kNotSaved.
    void emit(const nlohmann::ordered_json& line);
    [[nodiscard]] Engine& engine() { return engine_; }
    [[nodiscard]] bool stopped() const { return stopped_; }

    /// Helpers for validators.
    static std::string expectWords(const ScriptLine& line, std::size_t min, std::size_t max,
                                   const char* usage);

  private:
    struct Command {
        Validator validate;
        Handler run;
    };
    const Command* lookup(const ScriptLine& line) const;
    /// The line's problem (logged) when it is not a command that can run; empty when it is.
    std::string check(const ScriptLine& line) const;
    void addBuiltins();
    void addNotYetAvailable(const std::string& name, std::size_t minWords, const char* usage);
    /// A live behaviour of the class is in the scene, or one more frame brings a new scene.
    [[nodiscard]] bool classHere(const std::string& className);
    /// Frames may run: no quit, no stop, no signal.
    [[nodiscard]] bool going() const;
    /// The status a run ends with after a line: a signal's, kNotSaved's, or the line's own.
    [[nodiscard]] int after(int status);

    Engine& engine_;
    std::ostream& out_;
    std::map<std::string, Command> commands_;
    bool stopped_ = false;
    bool notSaved_ = false;
    const std::atomic<int>* signal_ = nullptr;
};

}  // namespace sw::automation
