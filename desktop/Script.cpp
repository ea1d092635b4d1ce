#include "Script.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

const std::map<std::string, ScriptEvent::Kind>& kinds() {
    using K = ScriptEvent::Kind;
    static const std::map<std::string, K> table = {
        {"down", K::Down},
        {"move", K::Move},
        {"up", K::Up},
        {"tap", K::Tap},
        {"back", K::Back},
        {"background", K::Background},
        {"foreground", K::Foreground},
        {"viewfit", K::ViewFit},
        {"screenshot", K::Screenshot},
        {"quit", K::Quit},
    };
    return table;
}

bool needsPoint(ScriptEvent::Kind k) {
    using K = ScriptEvent::Kind;
    return k == K::Down || k == K::Move || k == K::Up || k == K::Tap;
}

bool needsText(ScriptEvent::Kind k) { return k == ScriptEvent::Kind::ViewFit || k == ScriptEvent::Kind::Screenshot; }

} // namespace

ScriptParse parseScript(const std::string& text) {
    ScriptParse result;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string word;
        ScriptEvent event;
        event.line = number;
        if (!(words >> event.time)) continue; // blank line
        auto bad = [&](const std::string& why) {
            result.error = "line " + std::to_string(number) + ": " + why;
            return result;
        };
        if (!std::isfinite(event.time) || event.time < 0) return bad("time must be a number of seconds, 0 or more");
        if (!(words >> word) || !kinds().count(word)) return bad("unknown command '" + word + "'");
        event.kind = kinds().at(word);
        if (needsPoint(event.kind) && !(words >> event.x >> event.y))
            return bad("'" + word + "' needs x and y in design units");
        if (needsText(event.kind)) {
            std::getline(words >> std::ws, event.text);
            if (event.kind == ScriptEvent::Kind::Screenshot && event.text.empty())
                return bad("'screenshot' needs a file path");
        }
        result.events.push_back(event);
    }
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return result;
}
