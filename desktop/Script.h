#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

/// One timed event of a test script (see the README for the format).
struct ScriptEvent {
    enum class Kind {
        Down,
        Move,
        Up,
        Tap,
        Back,
        Background,
        Foreground,
        ViewFit,
        Screenshot,
        ContextLost,
        AdAvailable,
        AdShown,
        Wait,
        Quit
    };
    double time = 0; // seconds from launch
    Kind kind = Kind::Quit;
    float x = 0, y = 0; // design units, for touches
    std::string text;   // view-fit text or screenshot path
    int line = 0;
};

/// The latest time a script may name: a day of play.
inline constexpr double kMaxScriptSeconds = 24 * 60 * 60;
/// The longest script file read.
inline constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;

struct ScriptParse {
    std::vector<ScriptEvent> events; // in time order
    std::string error;               // empty when the whole file was read
};

/// Reads a script: words split at blanks, double quotes keep blanks and '#' in one word (\" and
/// \\ inside them stand for the character), '#' elsewhere starts a comment. Events keep file
/// order among equal times; the first bad line stops the reading with its number in `error`.
ScriptParse parseScript(const std::string& text);

/// The text of a script file (a pipe too); nothing, with the reason in `why`, for a folder, a file
/// that cannot be read or one longer than kMaxScriptBytes.
std::optional<std::string> readScriptFile(const std::string& path, std::string& why);
