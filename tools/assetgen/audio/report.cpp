/*
 * Measures a list of sounds in a folder, prints a table and summary lines, and returns 0 if no
 * problem was counted, otherwise 1. Files are measured in parallel, each task filling the row at
 * its own index, and the voice lines then go through the recogniser. A pass over the finished rows
 * finds the extremes before anything is printed, because effects and music are judged against the
 * quietest voice. Flags collect in each row, and a flagged row counts as one problem however many
 * flags it has.
 */
#include "report.hpp"

#include "files.hpp"
#include "levels.hpp"
#include "loudness.hpp"
#include "measure.hpp"
#include "process.hpp"
#include "recogniser.hpp"
#include "words.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

namespace fs = std::filesystem;

namespace assetgen::audio {

namespace {

// Results for the sound at the same index. For an absent file the defaults stay, and the row is
// left out of the totals. Each text added to flags starts with a space, so the whole can be
// printed straight after the last column.
struct Row {
    bool present = false;
    Levels levels;
    double loudness = 0;
    double leadingSilence = 0;
    double wordErrors = 0;
    std::string heard;
    std::string flags;
};

// The pattern must hold exactly one conversion for a double. Results longer than 63 characters are
// cut off.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Scores what the recogniser heard in each voice line against the words meant.
void listen(const std::vector<Sound>& sounds, std::vector<Row>& rows, const fs::path& folder, const fs::path& scratch,
            unsigned jobs) {
    // Maps positions in the recogniser's list back to rows: if sounds 2 and 5 are the voices
    // present, heard[1] belongs to rows[5].
    std::vector<std::size_t> voices;
    std::vector<fs::path> files;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (sounds[i].kind == Kind::Voice && rows[i].present) {
            voices.push_back(i);
            files.push_back(folder / sounds[i].file);
        }
    }
    if (voices.empty()) return;
    const fs::path dir = scratch / "recogniser";
    fs::create_directories(dir);
    const std::vector<std::string> heard = recognise(files, dir, jobs);
    // Words meant and words heard are gathered over all lines first, so the dictionary file is
    // read once and not per line.
    std::set<std::string> words;
    for (std::size_t k = 0; k < voices.size(); ++k) {
        for (auto& w : normalWords(sounds[voices[k]].words)) words.insert(w);
        for (auto& w : normalWords(heard[k])) words.insert(w);
    }
    const Pronunciations said = readPronunciations(readFile(kRecogniserDictionary), words);
    for (std::size_t k = 0; k < voices.size(); ++k) {
        Row& row = rows[voices[k]];
        row.heard = heard[k];
        row.wordErrors = wordErrorRate(sounds[voices[k]].words, heard[k], said);
        if (row.wordErrors > kMaxLineWordErrors) row.flags += " misheard";
    }
}

} // namespace

int report(const fs::path& folder, const std::vector<Sound>& sounds, unsigned jobs) {
    // The process id keeps reports running at the same time out of each other's folder. Leftovers
    // under the same name are cleared before use.
    const fs::path scratch = fs::temp_directory_path() / ("assetgen-audio-report-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    std::vector<Row> rows(sounds.size());
    parallelFor(sounds.size(), jobs, [&](std::size_t i) {
        const fs::path file = folder / sounds[i].file;
        Row& row = rows[i];
        if (!fs::exists(file)) return;
        row.present = true;
        // Samples are interleaved, so the decoder, the loudness and the silence calls must all be
        // given this same count.
        const int channels = sounds[i].kind == Kind::Music ? 2 : 1;
        const fs::path raw = scratch / (std::to_string(i) + ".raw");
        row.levels = measure(file);
        // integratedLoudness is passed no rate, so the samples have to be decoded at
        // kLoudnessRate.
        const std::vector<float> samples = decodeMp3(file, channels, kLoudnessRate, raw);
        row.loudness = integratedLoudness(samples, channels);
        row.leadingSilence = leadingSilence(samples, channels, kLoudnessRate);
    });
    // Has to wait until the loop above is done, since it reads which rows are present. It also
    // starts up to `jobs` recognisers of its own.
    listen(sounds, rows, folder, scratch, jobs);
    fs::remove_all(scratch);

    // The voice has to stand clear of the quietest line, not just of the average one.
    const double none = -std::numeric_limits<double>::infinity();
    // Starts at plus infinity for the minimum. If no voice is present it stays there, and the
    // comparisons below then flag no effect or music as too close.
    double quietestVoice = -none;
    double loudestEffect = none;
    double music = none;
    double musicLeadIn = 0;
    double wordErrors = 0;
    int voices = 0, heardExactly = 0;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (!rows[i].present) continue;
        switch (sounds[i].kind) {
        case Kind::Voice:
            quietestVoice = std::min(quietestVoice, rows[i].loudness);
            wordErrors += rows[i].wordErrors;
            heardExactly += rows[i].wordErrors == 0;
            ++voices;
            break;
        case Kind::Effect: loudestEffect = std::max(loudestEffect, rows[i].loudness); break;
        case Kind::Music:
            // With several pieces of music, the loudest one and the longest lead-in stand for all
            // of them in the summary.
            music = std::max(music, rows[i].loudness);
            musicLeadIn = std::max(musicLeadIn, rows[i].leadingSilence);
            break;
        }
    }

    int problems = 0;
    std::printf("%-44s %-6s %7s %7s %7s %9s %5s\n", "file", "kind", "seconds", "LUFS", "peak dB", "DC offset", "WER");
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const Sound& sound = sounds[i];
        Row& row = rows[i];
        const std::string name = "\"" + sound.file + "\"";
        if (!row.present) {
            std::printf("%-44s missing\n", name.c_str());
            ++problems;
            continue;
        }
        const Levels& l = row.levels;
        if (l.peak > kMaxPeak) row.flags += " peak over " + format("%.0f", kMaxPeak) + " dBFS";
        if (std::fabs(l.dc) > kMaxDcOffset) row.flags += " DC offset";
        if (sound.kind == Kind::Voice && (l.seconds < kVoiceMinSeconds || l.seconds > kVoiceMaxSeconds)) {
            // The limits are written out in this text, as in the music length flag below, so a
            // change to the constants has to be made here too.
            row.flags += " voice not 0.4-6 s";
        }
        // If the quietest voice were at -20 LUFS and the margin 6, an effect at -25 would be
        // flagged and one at -26 would pass.
        if (sound.kind == Kind::Effect && row.loudness > quietestVoice - kEffectsUnderVoices) {
            row.flags += " too close to the voice";
        }
        if (sound.kind == Kind::Music) {
            if (l.seconds < kMusicMinSeconds) row.flags += " music shorter than 60 s";
            if (row.loudness > quietestVoice - kMusicUnderVoices) row.flags += " too close to the voice";
            if (row.leadingSilence > kMaxLeadingSilence) {
                row.flags += " starts after " + format("%.0f", row.leadingSilence * 1000) + " ms of silence";
            }
        }
        if (!row.flags.empty()) ++problems;
        const std::string wer = sound.kind == Kind::Voice ? format("%5.2f", row.wordErrors) : "";
        // Indexed by the numeric value of Kind, so the order must follow its enumerators, and a
        // new kind needs a name here.
        static const char* kKinds[] = {"voice", "effect", "music"};
        std::printf("%-44s %-6s %7.3f %7.2f %7.2f %9.6f %5s%s\n", name.c_str(), kKinds[static_cast<int>(sound.kind)],
                    l.seconds, row.loudness, l.peak, l.dc, wer.c_str(), row.flags.c_str());
        if (sound.kind == Kind::Voice) std::printf("    heard \"%s\"\n", row.heard.c_str());
    }

    // Guards the division by voices and keeps an infinite quietestVoice from being printed.
    if (voices > 0) {
        const double mean = wordErrors / voices;
        std::printf("voices: word error rate %.3f on average (at most %.2f), %d of %d lines heard exactly\n", mean,
                    kMaxMeanWordErrors, heardExactly, voices);
        // Counted on top of the flagged rows, so the problems can outnumber the files.
        if (mean > kMaxMeanWordErrors) ++problems;
        std::printf("loudness: quietest voice %.1f LUFS", quietestVoice);
        // Still at its starting value when no effect was measured, in which case this part of the
        // line is left out.
        if (loudestEffect > none) {
            std::printf("; loudest effect %.1f LUFS, %.1f LU under it (at least %.0f)", loudestEffect,
                        quietestVoice - loudestEffect, kEffectsUnderVoices);
        }
        if (music > none) {
            std::printf("; music %.1f LUFS, %.1f LU under it (at least %.0f)", music, quietestVoice - music,
                        kMusicUnderVoices);
        }
        std::printf("\n");
    }
    // Stands outside the voice block because the lead-in is not compared with a voice. It only
    // informs: a lead-in that is too long was already counted in its row.
    if (music > none) {
        std::printf("music: silent for the first %.1f ms as a gapless decoder plays it (at most %.0f)\n",
                    musicLeadIn * 1000, kMaxLeadingSilence * 1000);
    }
    std::printf("%zu files, %d problem(s)\n", sounds.size(), problems);
    return problems == 0 ? 0 : 1;
}

} // namespace assetgen::audio
