/*
 * Turns a text score into a list of notes timed in beats, and that list into the bytes of a MIDI
 * file. parseScore first collects notes per section, timed from the section's own start, and after
 * the last line checks the section lengths and lays the sections end to end as the form line says.
 * toMidi turns beats into ticks, gathers events track by track in whatever order suits it, and
 * leaves sorting and delta times to trackChunk. Tracks have to be declared before the first
 * section, because each section sizes its per-track positions when it opens.
 */
#include "score.hpp"

#include "sources.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>

namespace assetgen::audio {

using namespace std::literals;

namespace {

constexpr int kTicksPerBeat = 480;

[[noreturn]] void fail(const std::string& source, int line, const std::string& what) {
    throw std::runtime_error(source + ":" + std::to_string(line) + ": " + what);
}

// The whole word has to be a number: "3x" stops at the x and is refused. By then value may already
// hold 3, so it counts only when the result is true.
bool parseNumber(std::string_view s, double& value) {
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    return !s.empty() && result.ec == std::errc{} && result.ptr == s.data() + s.size();
}

bool parseInt(std::string_view s, int& value) {
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    return !s.empty() && result.ec == std::errc{} && result.ptr == s.data() + s.size();
}

// "c4" = 60, "c#4" = 61, "bb3" = 58; returns -1 when it is not a pitch.
int parsePitch(std::string_view s) {
    // Semitones above c, indexed from 'a'. Octave numbers change at c, so a and b sit at the top
    // of their octave with 9 and 11.
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    if (s.empty() || s[0] < 'a' || s[0] > 'g') return -1;
    int pitch = kSteps[s[0] - 'a'];
    std::size_t i = 1;
    // The first letter is the note and each later 'b' is a flat, so "bb3" is 11 - 1 + 4 * 12 = 58.
    // Accidentals may repeat. A missing octave leaves an empty string, which parseInt refuses.
    for (; i < s.size() && (s[i] == '#' || s[i] == 'b'); ++i) pitch += s[i] == '#' ? 1 : -1;
    int octave = 0;
    if (!parseInt(s.substr(i), octave)) return -1;
    pitch += (octave + 1) * 12;
    return pitch >= 0 && pitch <= 127 ? pitch : -1;
}

// Beats are sums of doubles, so a bar line is accepted within a millionth of a bar. In a meter of
// 4, beat 3.9999999 passes and beat 3, at 0.75 bars, does not.
bool onBar(double beat, int meter) {
    const double bars = beat / meter;
    return std::fabs(bars - std::round(bars)) < 1e-6;
}

// Seven bits go in a byte, collected lowest first and written out in reverse. 480 is 3 * 128 + 96,
// so 60 then 83 (hex) are stored and 83 60 is written; the clear top bit of the last byte marks
// the end. Five bytes are enough for 32 bits.
void putVarLength(std::string& out, std::uint32_t value) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(value & 0x7f);
    while ((value >>= 7) != 0) bytes[n++] = static_cast<char>(0x80 | (value & 0x7f));
    while (n > 0) out += bytes[--n];
}

void putBigEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// One MIDI message at an absolute tick; bytes holds no delta time, which trackChunk puts in front.
struct Event {
    std::uint32_t tick;
    int order; // at one tick: set-up first, then note-offs, then note-ons
    std::string bytes;
};

std::string trackChunk(std::vector<Event> events, std::uint32_t endTick) {
    // The sort is stable, so set-up events at tick 0 and the notes of a chord keep the order in
    // which they were added.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string data;
    std::uint32_t now = 0;
    for (const auto& event : events) {
        // MIDI stores the gap since the previous event: ticks 0, 480, 480 become 0, 480, 0. The
        // sort keeps this unsigned subtraction from wrapping round.
        putVarLength(data, event.tick - now);
        now = event.tick;
        data += event.bytes;
    }
    // If an event lies past endTick, the track ends right at that event; without the max the
    // unsigned gap would wrap to a huge number.
    putVarLength(data, std::max(endTick, now) - now);
    // The sv suffix keeps the final zero byte, which appending a plain C string would drop.
    data += "\xff\x2f\x00"sv;
    std::string chunk = "MTrk";
    putBigEndian(chunk, static_cast<std::uint32_t>(data.size()), 4);
    return chunk + data;
}

} // namespace

Score parseScore(std::string_view text, const std::string& source) {
    Score score;
    std::map<std::string, int> trackIndex;
    struct Section {
        std::vector<ScoreNote> notes; // beats from the section's start
        std::vector<double> ends;     // per track
        double length = 0;
    };
    // References into a std::map survive later insertions, so current stays valid as more sections
    // are added.
    std::map<std::string, Section> sections;
    Section* current = nullptr;
    std::vector<std::string> form;
    int formLine = 0;

    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        // '#' opens a comment only at the start of a word, so that "f#5" stays a note.
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line = line.substr(0, i);
                break;
            }
        }
        const auto words = splitWords(line);
        if (words.empty()) continue;
        const std::string& keyword = words[0];

        // Bar lines are checked against the meter read so far, while the section lengths are
        // checked against its final value once the text has ended.
        if (keyword == "tempo" || keyword == "meter" || keyword == "tail") {
            double value = 0;
            if (words.size() != 2 || !parseNumber(words[1], value) || value <= 0) {
                fail(source, number, "expected \"" + keyword + " <positive number>\"");
            }
            if (keyword == "tempo") score.tempo = value;
            if (keyword == "meter") score.meter = static_cast<int>(value);
            if (keyword == "tail") score.tailBeats = value;
        } else if (keyword == "track") {
            // A section's ends has one slot per track known when it opened, so a later track would
            // index past its end.
            if (current) fail(source, number, "tracks must come before the first section");
            if (words.size() < 2 || words.size() % 2 != 0) {
                fail(source, number, "expected \"track <name> <setting> <value> ...\"");
            }
            ScoreTrack track;
            track.name = words[1];
            const int index = static_cast<int>(score.tracks.size());
            track.channel = index < 9 ? index : index + 1; // channel 10 is the drum kit
            // Index 8 is channel 8, index 9 is channel 10 and index 14 is channel 15, so fifteen
            // tracks fit and a sixteenth fails here.
            if (track.channel > 15) fail(source, number, "too many tracks");
            for (std::size_t i = 2; i < words.size(); i += 2) {
                double value = 0;
                if (!parseNumber(words[i + 1], value)) fail(source, number, "bad value for " + words[i]);
                const bool midiRange = value >= 0 && value <= 127;
                // The range is part of each condition, so a known setting with a bad value falls
                // through to the same error as an unknown one.
                if (words[i] == "gate" && value > 0 && value <= 1) {
                    track.gate = value;
                } else if (words[i] == "program" && midiRange) {
                    track.program = static_cast<int>(value);
                } else if (words[i] == "volume" && midiRange) {
                    track.volume = static_cast<int>(value);
                } else if (words[i] == "pan" && midiRange) {
                    track.pan = static_cast<int>(value);
                } else if (words[i] == "reverb" && midiRange) {
                    track.reverb = static_cast<int>(value);
                } else if (words[i] == "chorus" && midiRange) {
                    track.chorus = static_cast<int>(value);
                } else {
                    fail(source, number, "unknown setting or value out of range: " + words[i]);
                }
            }
            if (!trackIndex.emplace(track.name, index).second) {
                fail(source, number, "track \"" + track.name + "\" defined twice");
            }
            score.tracks.push_back(track);
        } else if (keyword == "section") {
            if (words.size() != 2) fail(source, number, "expected \"section <name>\"");
            if (sections.count(words[1])) fail(source, number, "section \"" + words[1] + "\" defined twice");
            current = &sections[words[1]];
            current->ends.assign(score.tracks.size(), 0.0);
        } else if (keyword == "post") {
            // Several post lines add up to one chain, whereas a second form line replaces the
            // first.
            score.post.insert(score.post.end(), words.begin() + 1, words.end());
        } else if (keyword == "form") {
            form.assign(words.begin() + 1, words.end());
            formLine = number;
        } else if (const auto it = trackIndex.find(keyword); it != trackIndex.end()) {
            if (!current) fail(source, number, "notes outside a section");
            const int track = it->second;
            // The track's write position in this section. It is a reference, so a second line for
            // the same track carries on where the first stopped, but length and velocity start
            // again at 1 and 80.
            double& beat = current->ends[static_cast<std::size_t>(track)];
            double length = 1;
            int velocity = 80;
            for (std::size_t i = 1; i < words.size(); ++i) {
                std::string_view token = words[i];
                if (token == "|") {
                    if (!onBar(beat, score.meter)) {
                        fail(source, number, "bar line at beat " + std::to_string(beat) + ", not on a bar");
                    }
                    continue;
                }
                if (token.front() == 'v') {
                    if (!parseInt(token.substr(1), velocity) || velocity < 1 || velocity > 127) {
                        fail(source, number, "bad velocity " + std::string(token));
                    }
                    continue;
                }
                // The length is cut off before the chord is split, so in "c4+e4+g4:4" it applies
                // to the three notes. It also stays for the tokens that follow on the line.
                if (const auto colon = token.find(':'); colon != std::string_view::npos) {
                    if (!parseNumber(token.substr(colon + 1), length) || length <= 0) {
                        fail(source, number, "bad length in " + std::string(token));
                    }
                    token = token.substr(0, colon);
                }
                if (token != "r") {
                    while (!token.empty()) {
                        const auto plus = token.find('+');
                        const int pitch = parsePitch(token.substr(0, plus));
                        if (pitch < 0) fail(source, number, "bad note " + std::string(token.substr(0, plus)));
                        current->notes.push_back(ScoreNote{track, beat, length, pitch, velocity});
                        token = plus == std::string_view::npos ? std::string_view{} : token.substr(plus + 1);
                    }
                }
                // The position moves once per token, after the whole chord or rest, and by the
                // written length; the gate has no effect on it.
                beat += length;
            }
        } else {
            fail(source, number, "unknown keyword or track \"" + keyword + "\"");
        }
    }

    for (auto& [name, section] : sections) {
        for (double trackEnd : section.ends) {
            // A track with no notes or rests in a section is simply silent there and need not
            // match the others.
            if (trackEnd == 0) continue;
            if (section.length != 0 && std::fabs(trackEnd - section.length) > 1e-6) {
                fail(source, formLine, "tracks of section \"" + name + "\" differ in length");
            }
            section.length = trackEnd;
        }
        // The explicit zero test is needed because an empty section has length 0, which onBar
        // accepts.
        if (!onBar(section.length, score.meter) || section.length == 0) {
            fail(source, formLine, "section \"" + name + "\" is not a whole number of bars");
        }
    }
    if (form.empty()) fail(source, number, "no \"form\" line");
    for (const auto& name : form) {
        const auto it = sections.find(name);
        if (it == sections.end()) fail(source, formLine, "unknown section \"" + name + "\"");
        // The note is copied because a section can appear in the form more than once. Until the
        // section is done, lengthBeats is its start: with A of 4 beats and B of 2, "A B A" starts
        // them at 0, 4 and 6 and ends at 10.
        for (ScoreNote note : it->second.notes) {
            note.beat += score.lengthBeats;
            note.length *= score.tracks[static_cast<std::size_t>(note.track)].gate;
            score.notes.push_back(note);
        }
        score.lengthBeats += it->second.length;
    }
    return score;
}

std::string toMidi(const Score& score) {
    // Each absolute beat is rounded by itself, so rounding errors do not pile up over the piece.
    auto tick = [](double beat) { return static_cast<std::uint32_t>(std::lround(beat * kTicksPerBeat)); };
    const std::uint32_t endTick = tick(score.lengthBeats + score.tailBeats);

    std::string file = "MThd";
    putBigEndian(file, 6, 4);
    putBigEndian(file, 1, 2);
    // One more than the score's tracks, for the leading track that holds tempo and meter.
    putBigEndian(file, static_cast<std::uint32_t>(score.tracks.size() + 1), 2);
    putBigEndian(file, kTicksPerBeat, 2);

    std::vector<Event> conductor;
    std::string tempo = "\xff\x51\x03"s;
    // Tempo is stored as microseconds per quarter note in three bytes: 96 a minute gives 625000,
    // or 09 89 68 in hex.
    putBigEndian(tempo, static_cast<std::uint32_t>(std::lround(60'000'000.0 / score.tempo)), 3);
    conductor.push_back({0, 0, tempo});
    std::string meter = "\xff\x58\x04"s;
    meter += static_cast<char>(score.meter);
    meter += "\x02\x18\x08"sv;
    conductor.push_back({0, 0, meter});
    file += trackChunk(std::move(conductor), endTick);

    for (std::size_t t = 0; t < score.tracks.size(); ++t) {
        const ScoreTrack& track = score.tracks[t];
        const char ch = static_cast<char>(track.channel);
        auto control = [&](int number, int value) {
            return std::string{static_cast<char>(0xb0 | ch), static_cast<char>(number), static_cast<char>(value)};
        };
        std::vector<Event> events;
        std::string name = "\xff\x03"s;
        putVarLength(name, static_cast<std::uint32_t>(track.name.size()));
        events.push_back({0, 0, name + track.name});
        events.push_back({0, 0, std::string{static_cast<char>(0xc0 | ch), static_cast<char>(track.program)}});
        events.push_back({0, 0, control(7, track.volume)});
        events.push_back({0, 0, control(10, track.pan)});
        events.push_back({0, 0, control(91, track.reverb)});
        events.push_back({0, 0, control(93, track.chorus)});
        for (const ScoreNote& note : score.notes) {
            if (note.track != static_cast<int>(t)) continue;
            const char key = static_cast<char>(note.pitch);
            events.push_back(
                {tick(note.beat), 2, {static_cast<char>(0x90 | ch), key, static_cast<char>(note.velocity)}});
            // The note-off comes at least one tick after its note-on. A length of 0.001 beats
            // rounds to 0 ticks, and at an equal tick the off would be sorted first, leaving the
            // note sounding.
            events.push_back({std::max(tick(note.beat) + 1, tick(note.beat + note.length)),
                              1,
                              {static_cast<char>(0x80 | ch), key, 0}});
        }
        file += trackChunk(std::move(events), endTick);
    }
    return file;
}

} // namespace assetgen::audio
