/*
 * Turns script text into events sorted by time. Each line passes through splitWords, which handles
 * quotes and comments, then readEvent, which checks the words against the command table and fills
 * one event. Errors travel back as text rather than exceptions, and parseScript puts the line
 * number in front. readScriptFile is a separate step before this: it fetches the text under a size
 * limit and knows nothing of the format.
 */
#include "Script.h"

#include <engine/log.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>

namespace {

using Kind = ScriptEvent::Kind;

// The shape of a command's arguments; it selects the check that readEvent makes.
enum class Args { None, Point, Text };

struct Command {
    const char* name;
    Kind kind;
    Args args;
    const char* argument = ""; // what a text argument is, for the error message
};

// A new command needs a row here and a case in ScriptRunner::apply. "wait" has no row because its
// time comes after the word instead of before it, so readEvent handles it first.
constexpr Command kCommands[] = {
    {"down", Kind::Down, Args::Point},
    {"move", Kind::Move, Args::Point},
    {"up", Kind::Up, Args::Point},
    {"tap", Kind::Tap, Args::Point},
    {"back", Kind::Back, Args::None},
    {"background", Kind::Background, Args::None},
    {"foreground", Kind::Foreground, Args::None},
    {"viewfit", Kind::ViewFit, Args::Text, "the view-scale text, e.g. 89 or -91"},
    {"screenshot", Kind::Screenshot, Args::Text, "a file path"},
    {"contextlost", Kind::ContextLost, Args::None},
    {"adavailable", Kind::AdAvailable, Args::None},
    {"adshown", Kind::AdShown, Args::None},
    {"quit", Kind::Quit, Args::None},
};

// The pointer leads into the constant table and stays valid; null means an unknown name. Case
// matters.
const Command* findCommand(std::string_view name) {
    for (const Command& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// The carriage return counts as a blank so that files with CRLF line ends read the same; getline
// has already removed the newline.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

struct Words {
    std::vector<std::string> words;
    std::string error;
};

// Quotes may open inside a word: a"b c"d gives the single word `ab cd`, and "" gives an empty
// word. Callers must test `error` first, since `words` may hold those read before the fault.
Words splitWords(std::string_view line) {
    Words result;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i])) ++i;
        // Also reached when a '#' directly after a word ended it: `tap#note` gives `tap`, and the
        // rest of the line is dropped.
        if (i == line.size() || line[i] == '#') return result;
        std::string word;
        while (i < line.size() && !isBlank(line[i]) && line[i] != '#') {
            if (line[i] != '"') {
                word += line[i++];
                continue;
            }
            for (++i;; ++i) {
                if (i == line.size()) {
                    result.error = "a double quote is not closed";
                    return result;
                }
                if (line[i] == '"') break;
                if (line[i] == '\\') {
                    // Steps onto the escaped character, which is appended below without meeting
                    // the closing-quote test again. Any other escape, such as \n, is an error.
                    if (++i == line.size() || (line[i] != '"' && line[i] != '\\')) {
                        result.error = "inside double quotes a backslash comes before \" or \\ only";
                        return result;
                    }
                }
                word += line[i];
            }
            ++i; // the closing quote
        }
        result.words.push_back(std::move(word));
    }
}

template <typename Number>
std::optional<Number> parseNumber(const std::string& word) {
    Number value{};
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // from_chars also reads "inf" and "nan", which isfinite refuses; a NaN would slip through the
    // range test in parseTime and upset the sort.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> parseTime(const std::string& word) {
    const auto time = parseNumber<double>(word);
    if (!time || *time < 0 || *time > kMaxScriptSeconds) return std::nullopt;
    return time;
}

// Fills `event` from one line's words; returns what is wrong, or nothing.
std::optional<std::string> readEvent(const std::vector<std::string>& words, ScriptEvent& event) {
    // front() needs at least one word, which parseScript ensures by skipping empty lines. "wait
    // 2.5" becomes an event at 2.5 that does nothing itself but keeps the run going until then.
    if (words.front() == "wait") {
        const auto until = words.size() == 2 ? parseTime(words[1]) : std::nullopt;
        if (!until) return "'wait' needs the time to run up to, in seconds (0 to 86400): wait T";
        event.kind = Kind::Wait;
        event.time = *until;
        return std::nullopt;
    }
    const auto time = parseTime(words.front());
    if (!time) return "a line starts with its time in seconds (0 to 86400), or is 'wait T'";
    event.time = *time;
    if (words.size() == 1) return "the time needs a command after it";
    if (words[1] == "wait") return "'wait' takes its time as its argument: wait T";
    const Command* command = findCommand(words[1]);
    if (!command) return "unknown command '" + engine::printable(words[1], 40) + "'"; // no raw bytes on the terminal
    event.kind = command->kind;
    const std::string name = command->name;
    // The time and the command are the first two words: "1.5 tap 10 20" has four words, so two are
    // arguments.
    const std::size_t given = words.size() - 2;
    switch (command->args) {
    case Args::None:
        if (given != 0) return "'" + name + "' takes no arguments";
        break;
    case Args::Point: {
        // The count is tested before words[2] and words[3] are touched; a wrong count leaves both
        // empty and gives the same message as a bad number.
        const auto x = given == 2 ? parseNumber<float>(words[2]) : std::nullopt;
        const auto y = given == 2 ? parseNumber<float>(words[3]) : std::nullopt;
        if (!x || !y) return "'" + name + "' needs x and y in design units";
        event.x = *x;
        event.y = *y;
        break;
    }
    case Args::Text:
        // An empty text is refused for a screenshot, which needs a path, but accepted for viewfit.
        if (given != 1 || (event.kind == Kind::Screenshot && words[2].empty()))
            return "'" + name + "' needs one argument, " + command->argument +
                   " (in double quotes when it holds blanks or #)";
        event.text = words[2];
        break;
    }
    return std::nullopt;
}

} // namespace

ScriptParse parseScript(const std::string& text) {
    ScriptParse result;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const Words words = splitWords(line);
        // The error is tested too, because a line with only an unclosed quote yields no words and
        // would otherwise pass as blank.
        if (words.error.empty() && words.words.empty()) continue; // blank or comment
        ScriptEvent event;
        event.line = number;
        const auto error = words.error.empty() ? readEvent(words.words, event) : words.error;
        if (error) {
            result.error = "line " + std::to_string(number) + ": " + *error;
            result.events.clear();
            return result;
        }
        result.events.push_back(std::move(event));
    }
    // Lines may stand in any time order in the file. The sort must be stable: a plain one could
    // put an "up" before the "down" of the same time.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return result;
}

std::optional<std::string> readScriptFile(const std::string& path, std::string& why) {
    // Close-on-exec keeps the descriptor out of programs started meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    struct stat info {};
    // Opening a folder for reading succeeds, so it has to be caught here; setting `why` skips the
    // loop.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) why = "it is a directory";
    char buffer[65536];
    // `why` is both the loop's condition and the verdict after it, so it must be empty when the
    // caller passes it in.
    while (why.empty()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A read interrupted by a signal leaves `why` empty and is tried again.
            if (errno != EINTR) why = std::strerror(errno);
            continue;
        }
        // Added before the limit is tested, so the text can exceed it by at most one buffer before
        // being refused; a file of exactly the limit passes.
        text.append(buffer, static_cast<std::size_t>(n));
        // A device like /dev/zero never ends: stop at the limit.
        if (text.size() > kMaxScriptBytes) why = "it is longer than " + std::to_string(kMaxScriptBytes) + " bytes";
    }
    ::close(fd);
    if (!why.empty()) return std::nullopt;
    return text;
}
