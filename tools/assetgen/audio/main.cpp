// assetgen-audio: renders every voice line, sound effect and the music of the game into MP3s.
//
//   assetgen-audio --src assets/audio --out build/assets --work DIR [--jobs N] [--only FILE]...
//                  [--force] [--report]
//
// Each output has a signature: the words, recipe or score it comes from plus every command
// line that turns them into sound. An output whose signature matches its stamp in the work
// folder and which still exists is left alone, so a rebuild only renders what changed.

#include "files.hpp"
#include "levels.hpp"
#include "loop.hpp"
#include "loudness.hpp"
#include "measure.hpp"
#include "process.hpp"
#include "report.hpp"
#include "score.hpp"
#include "sources.hpp"
#include "voice_model.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace assetgen::audio {
namespace {

constexpr int kRate = 44100;
constexpr const char* kSoundfont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr const char* kFestivalVoice = "voice_cmu_us_slt_arctic_hts";
constexpr const char* kVoiceModel =
    "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice";

// A young girl: the voice's own pitch targets raised (its mean sits near 180 Hz) and a livelier
// intonation, a little quicker. Her formants stay where the voice has them: lifting them, even by a
// semitone, costs more words than it buys youth.
constexpr PitchChange kYoungPitch{6.0, 1.25};
constexpr double kSpeechRate = 1.05;

// A high-pass far below the lowest note keeps the mean of effects and music at zero.
const std::vector<std::string> kDcBlock = {"highpass", "20"};

using Args = std::vector<std::string>;

struct Job {
    Kind kind;
    std::string file;
    const VoiceLine* voice = nullptr;
    const EffectRecipe* effect = nullptr;
    fs::path score;
    std::string signature;
};

struct Options {
    fs::path src;
    fs::path out;
    fs::path work;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::set<std::string> only;
    bool force = false;
    bool report = false;
};

std::mutex logMutex;

void say(const std::string& line) {
    std::lock_guard lock(logMutex);
    std::cout << line << '\n' << std::flush;
}

std::string fnv1a(const std::string& data) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : data) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

std::string fixed(double value, int digits = 4) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

std::string join(const Args& args) {
    std::string text;
    for (const auto& arg : args) text += arg + '\x1f';
    return text + '\n';
}

// ---- the command lines -----------------------------------------------------------------------

Args floatWav() { return {"-b", "32", "-e", "floating-point"}; }

Args append(Args a, const Args& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Festival's HTS voice takes its model and speaking rate from hts_engine_params. Its own
// phrasing guesses breaks from word classes and ignores punctuation; breaking at the script's
// commas and full stops lets "Aw, an eye mask!" start with an "Aw" of its own.
std::string festivalScript(const std::vector<std::pair<std::string, std::string>>& lines, const std::string& model) {
    std::string script = std::string("(") + kFestivalVoice + ")\n";
    script +=
        "(set! hts_engine_params (list (list \"-m\" \"" + model + "\") (list \"-r\" " + fixed(kSpeechRate) + ")))\n";
    script += "(Parameter.set 'Phrase_Method 'cart_tree)\n"
              "(set! phrase_cart_tree '((lisp_token_end_punc in (\"?\" \".\" \":\" \"!\")) ((BB))\n"
              "  ((lisp_token_end_punc in (\",\" \";\")) ((B)) ((n.name is 0) ((BB)) ((NB))))))\n";
    for (const auto& [words, wav] : lines) {
        script.append("(utt.save.wave (SynthText \"").append(words).append("\") \"").append(wav).append("\" 'riff)\n");
    }
    return script;
}

// Festival's 32 kHz line: trim the silence, only down to the synthesiser's own background
// (about -75 dB) so that soft onsets and releases such as "v" or a final "k" stay whole, and
// keep 50 ms pads; compress gently so that the words of a line stand out evenly.
Args voiceShape(const std::string& in, const std::string& out) {
    const Args trimStart = {"silence", "1", "0.005", "-70d"};
    const Args shape = {"rate",    "-v",         std::to_string(kRate),
                        "compand", "0.005,0.12", "-60,-60,-36,-30,-18,-16,0,-9",
                        "0",       "-90",        "0.005",
                        "pad",     "0.05",       "0.05"};
    Args args = append(append({"sox", "-R", in}, floatWav()), {out, "highpass", "100"});
    args = append(append(append(append(args, trimStart), {"reverse"}), trimStart), {"reverse"});
    return append(args, shape);
}

Args effectLayer(const EffectLayer& layer, const std::string& out) {
    Args args = append(append({"sox", "-R", "-r", std::to_string(kRate), "-c", "1", "-n"}, floatWav()), {out});
    args = append(args, layer.effects);
    if (layer.at > 0) args = append(args, {"pad", fixed(layer.at, 6)});
    return args;
}

Args effectMix(const std::vector<std::string>& layers, const Args& mix, const std::string& out) {
    Args args = {"sox", "-R"};
    if (layers.size() > 1) args.push_back("-m");
    for (const auto& layer : layers) args = append(args, {"-v", "1", layer});
    return append(append(append(append(args, floatWav()), {out}), mix), kDcBlock);
}

// Fades of a few ms make sure no file starts or stops with a step.
Args finalLevel(const std::string& in, const std::string& out, double gain, bool fades) {
    Args args = {"sox", "-R", in, "-b", "16", out, "gain", fixed(gain, 3)};
    if (fades) args = append(args, {"fade", "q", "0.004", "-0", "0.012"});
    return args;
}

Args lame(const std::string& in, const std::string& out, bool mono) {
    return {"lame", "--quiet", "--noreplaygain", "-V4", "-m", mono ? "m" : "j", in, out};
}

Args fluidsynth(const std::string& midi, const std::string& out) {
    return {"fluidsynth",          "-n", "-i",  "-q", "-R",    "1",  "-C", "0",        "-g", "0.5", "-r",
            std::to_string(kRate), "-T", "wav", "-O", "float", "-F", out,  kSoundfont, midi};
}

// Cuts a render at `at` (in samples, "123s") and mixes what rang on past it onto the start.
// A tail longer than the loop itself would wrap more than once; past one loop it is only
// reverb far below hearing, so it is cut there.
std::vector<Args> loopCut(const std::string& full, const std::string& body, const std::string& tail,
                          const std::string& out, const std::string& at) {
    return {append(append({"sox", "-R", full}, floatWav()), {body, "trim", "0", at}),
            append(append({"sox", "-R", full}, floatWav()), {tail, "trim", at, at}),
            append(append({"sox", "-R", "-m", "-v", "1", body, "-v", "1", tail}, floatWav()), {out, "trim", "0", at})};
}

// The filter and the score's own post effects run on the whole render, before the loop is cut,
// so that they ring on across the join as they would in the piece.
Args musicPost(const std::string& in, const std::string& out, const std::vector<std::string>& post) {
    return append(append(append(append({"sox", "-R", in}, floatWav()), {out}), post), kDcBlock);
}

// One gain that brings a sound to its loudness unless that would push its peak over the ceiling.
double chooseGain(const fs::path& sound, int channels, double loudness, double peakCeiling, const fs::path& scratch) {
    const double now = integratedLoudness(readFloats(sound, scratch, kLoudnessRate), channels);
    return std::min(loudness - now, peakCeiling - measure(sound).peak);
}

// ---- the jobs --------------------------------------------------------------------------------

std::string signatureOf(const Job& job) {
    std::string sig = std::string("rate ") + std::to_string(kRate) + '\n';
    switch (job.kind) {
    case Kind::Voice:
        sig += festivalScript({{job.voice->spoken, "OUT"}}, "MODEL");
        sig += std::string(kVoiceModel) + ' ' + std::to_string(fs::file_size(kVoiceModel)) + ' ' +
               fixed(kYoungPitch.semitones) + ' ' + fixed(kYoungPitch.range) + '\n';
        sig += join(voiceShape("IN", "OUT")) + fixed(kVoiceLoudness) + fixed(kVoicePeak);
        sig += join(finalLevel("IN", "OUT", 0, true)) + join(lame("IN", "OUT", true));
        break;
    case Kind::Effect:
        for (const auto& layer : job.effect->layers) sig += join(effectLayer(layer, "OUT"));
        sig += join(effectMix({"A", "B"}, job.effect->mix, "OUT"));
        sig += fixed(job.effect->level) + fixed(kEffectPeak);
        sig += join(finalLevel("IN", "OUT", 0, true)) + join(lame("IN", "OUT", true));
        break;
    case Kind::Music:
        sig += readFile(job.score);
        sig += std::string(kSoundfont) + ' ' + std::to_string(fs::file_size(kSoundfont)) + '\n';
        sig += join(fluidsynth("IN", "OUT")) + join(musicPost("IN", "OUT", {})) + fixed(kMusicLoudness) +
               fixed(kMusicPeak);
        for (const Args& step : loopCut("IN", "BODY", "TAIL", "OUT", "AT")) sig += join(step);
        sig += join(finalLevel("IN", "OUT", 0, false)) + join(lame("IN", "OUT", false));
        break;
    }
    return fnv1a(sig);
}

fs::path stampPath(const Options& options, const std::string& file) {
    return options.work / "stamps" / (file + ".stamp");
}

bool upToDate(const Options& options, const Job& job) {
    const fs::path output = options.out / job.file;
    std::error_code error;
    const auto size = fs::file_size(output, error);
    if (error) return false;
    std::ifstream in(stampPath(options, job.file));
    std::string signature;
    std::uintmax_t recorded = 0;
    return static_cast<bool>(in >> signature >> recorded) && signature == job.signature && recorded == size;
}

// A file this tool made earlier whose source line is gone is deleted, so a renamed voice line
// does not leave its old sound behind. Files without a stamp belong to someone else.
void removeDropped(const Options& options, const std::vector<Job>& jobs) {
    std::set<std::string> current;
    for (const Job& job : jobs) current.insert(job.file + ".stamp");
    for (const auto& entry : fs::directory_iterator(options.work / "stamps")) {
        const std::string stamp = entry.path().filename().string();
        if (current.count(stamp) || !stamp.ends_with(".stamp")) continue;
        const std::string file = stamp.substr(0, stamp.size() - std::string(".stamp").size());
        fs::remove(options.out / file);
        fs::remove(entry.path());
        say("audio: removed \"" + file + "\", no longer in the sources");
    }
}

// Encodes into the output folder under a temporary name and renames, so that a reader never
// sees half a file and two builds sharing the folder cannot interleave.
void publish(const Options& options, const Job& job, const fs::path& wav, bool mono) {
    const fs::path part = options.out / ("." + job.file + "." + std::to_string(getpid()) + ".part");
    runChecked(lame(wav.string(), part.string(), mono));
    fs::rename(part, options.out / job.file);
    writeFile(stampPath(options, job.file),
              job.signature + ' ' + std::to_string(fs::file_size(options.out / job.file)) + '\n');
}

void finishVoice(const Options& options, const Job& job, const fs::path& dir, const fs::path& raw) {
    const fs::path shaped = dir / "shaped.wav";
    const fs::path level = dir / "level.wav";
    if (!fs::exists(raw)) {
        throw std::runtime_error("festival did not speak \"" + job.file + "\" (voices.txt line " +
                                 std::to_string(job.voice->line) + ")");
    }
    runChecked(voiceShape(raw.string(), shaped.string()));
    const double seconds = measure(shaped).seconds;
    if (seconds < kVoiceMinSeconds || seconds > kVoiceMaxSeconds) {
        throw std::runtime_error("\"" + job.file + "\" lasts " + fixed(seconds, 2) +
                                 " s; a voice line must last 0.4 to 6 s");
    }
    const double gain = chooseGain(shaped, 1, kVoiceLoudness, kVoicePeak, dir / "loudness.raw");
    runChecked(finalLevel(shaped.string(), level.string(), gain, true));
    publish(options, job, level, true);
}

void renderEffect(const Options& options, const Job& job, const fs::path& dir) {
    std::vector<std::string> layers;
    for (std::size_t i = 0; i < job.effect->layers.size(); ++i) {
        layers.push_back((dir / ("layer" + std::to_string(i) + ".wav")).string());
        runChecked(effectLayer(job.effect->layers[i], layers.back()));
    }
    const fs::path mixed = dir / "mix.wav";
    const fs::path level = dir / "level.wav";
    runChecked(effectMix(layers, job.effect->mix, mixed.string()));
    const double gain = chooseGain(mixed, 1, job.effect->level, kEffectPeak, dir / "loudness.raw");
    runChecked(finalLevel(mixed.string(), level.string(), gain, true));
    publish(options, job, level, true);
}

// The piece is rendered with its release tail; the tail is then mixed back onto the start of a
// cut at the last bar line, so the loop sounds exactly as if the piece went on.
void renderMusic(const Options& options, const Job& job, const fs::path& dir) {
    const Score score = parseScore(readFile(job.score), job.score.string());
    const fs::path midi = dir / "music.mid";
    const fs::path full = dir / "full.wav";
    const fs::path body = dir / "body.wav";
    const fs::path tail = dir / "tail.wav";
    const fs::path looped = dir / "looped.wav";
    const fs::path level = dir / "level.wav";
    writeFile(midi, toMidi(score));
    const fs::path rendered = dir / "rendered.wav";
    runChecked(fluidsynth(midi.string(), rendered.string()));
    runChecked(musicPost(rendered.string(), full.string(), score.post));
    const auto cut = std::llround(score.lengthBeats * score.secondsPerBeat() * kRate);
    const std::string at = std::to_string(cut) + "s";
    for (const Args& step : loopCut(full.string(), body.string(), tail.string(), looped.string(), at)) {
        runChecked(step);
    }
    const double gain = chooseGain(looped, 2, kMusicLoudness, kMusicPeak, dir / "loudness.raw");
    runChecked(finalLevel(looped.string(), level.string(), gain, false));
    const LoopJoin joined = measureLoopJoin(readFloats(level, dir / "join.raw"), 2, kRate / 100);
    say("music: " + fixed(static_cast<double>(cut) / kRate, 3) + " s loop of " +
        std::to_string(static_cast<int>(score.lengthBeats / score.meter)) + " bars; join step " +
        fixed(joined.across, 5) + " vs " + fixed(joined.inside, 5) + " inside");
    if (!joined.smooth()) throw std::runtime_error("the music loop clicks at its join");
    publish(options, job, level, false);
}

// ---- main ------------------------------------------------------------------------------------

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--src") {
            options.src = value();
        } else if (arg == "--out") {
            options.out = value();
        } else if (arg == "--work") {
            options.work = value();
        } else if (arg == "--jobs") {
            options.jobs = static_cast<unsigned>(std::max(1, std::stoi(value())));
        } else if (arg == "--only") {
            options.only.insert(value());
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--report") {
            options.report = true;
        } else {
            throw std::runtime_error("unknown argument " + arg +
                                     "\nusage: assetgen-audio --src DIR --out DIR --work DIR [--jobs N] "
                                     "[--only FILE]... [--force] [--report]");
        }
    }
    if (options.src.empty() || options.out.empty() || (options.work.empty() && !options.report)) {
        throw std::runtime_error("--src, --out and --work are required");
    }
    return options;
}

int runTool(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    const fs::path voicesFile = options.src / "voices.txt";
    const fs::path effectsFile = options.src / "effects" / "effects.txt";
    const auto voices = parseVoices(readFile(voicesFile), voicesFile.string());
    const auto effects = parseEffects(readFile(effectsFile), effectsFile.string());

    std::vector<Job> jobs;
    jobs.reserve(voices.size() + effects.size() + 1);
    for (const auto& voice : voices) jobs.push_back({Kind::Voice, voice.file, &voice, nullptr, {}, {}});
    for (const auto& effect : effects) jobs.push_back({Kind::Effect, effect.file, nullptr, &effect, {}, {}});
    for (const auto& entry : fs::directory_iterator(options.src / "music")) {
        if (entry.path().extension() == ".score") {
            jobs.push_back({Kind::Music, entry.path().stem().string() + ".mp3", nullptr, nullptr, entry.path(), {}});
        }
    }
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.file < b.file; });
    for (std::size_t i = 1; i < jobs.size(); ++i) {
        if (jobs[i].file == jobs[i - 1].file) throw std::runtime_error("\"" + jobs[i].file + "\" is made twice");
    }
    for (const auto& name : options.only) {
        if (std::none_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.file == name; })) {
            throw std::runtime_error("--only: no source makes \"" + name + "\"");
        }
    }
    if (!options.only.empty()) {
        std::erase_if(jobs, [&](const Job& j) { return !options.only.count(j.file); });
    }
    if (options.report) {
        std::vector<Sound> sounds;
        for (const Job& job : jobs) sounds.push_back({job.kind, job.file, job.voice ? job.voice->words : ""});
        return report(options.out, sounds, options.jobs);
    }

    fs::create_directories(options.out);
    fs::create_directories(options.work / "stamps");
    if (options.only.empty()) removeDropped(options, jobs);
    std::vector<Job*> stale;
    for (Job& job : jobs) {
        job.signature = signatureOf(job);
        if (options.force || !upToDate(options, job)) stale.push_back(&job);
    }
    if (stale.empty()) {
        say("audio: all " + std::to_string(jobs.size()) + " files up to date");
        return 0;
    }

    // Music first: it is the longest single job.
    std::stable_partition(stale.begin(), stale.end(), [](const Job* j) { return j->kind == Kind::Music; });
    const fs::path scratch = options.work / "scratch";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    auto dirOf = [&](std::size_t i) {
        fs::path dir = scratch / std::to_string(i);
        fs::create_directories(dir);
        return dir;
    };

    // Voices: one festival process per core speaks its share of the lines; starting festival
    // costs far more than a line does.
    std::vector<std::size_t> voiceJobs;
    for (std::size_t i = 0; i < stale.size(); ++i) {
        if (stale[i]->kind == Kind::Voice) voiceJobs.push_back(i);
    }
    const std::size_t speakers = std::min<std::size_t>(options.jobs, voiceJobs.size());
    const fs::path model = scratch / "young.htsvoice";
    if (speakers > 0) writeFile(model, changeVoicePitch(readFile(kVoiceModel), kYoungPitch));
    parallelFor(speakers, options.jobs, [&](std::size_t s) {
        std::vector<std::pair<std::string, std::string>> lines;
        for (std::size_t k = s; k < voiceJobs.size(); k += speakers) {
            const std::size_t i = voiceJobs[k];
            lines.emplace_back(stale[i]->voice->spoken, (dirOf(i) / "raw.wav").string());
        }
        const fs::path script = scratch / ("speak" + std::to_string(s) + ".scm");
        writeFile(script, festivalScript(lines, model.string()));
        runChecked({"festival", "-b", script.string()});
    });

    parallelFor(stale.size(), options.jobs, [&](std::size_t i) {
        const Job& job = *stale[i];
        const fs::path dir = dirOf(i);
        switch (job.kind) {
        case Kind::Voice: finishVoice(options, job, dir, dir / "raw.wav"); break;
        case Kind::Effect: renderEffect(options, job, dir); break;
        case Kind::Music: renderMusic(options, job, dir); break;
        }
        say("audio: \"" + job.file + "\"");
    });
    fs::remove_all(scratch);
    say("audio: rendered " + std::to_string(stale.size()) + " of " + std::to_string(jobs.size()) + " files");
    return 0;
}

} // namespace
} // namespace assetgen::audio

int main(int argc, char** argv) {
    try {
        return assetgen::audio::runTool(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "assetgen-audio: " << error.what() << '\n';
        return 1;
    }
}
