/*
 * Turns sound files into text by dealing them out to batches, each of which converts its files
 * with sox and then runs the recogniser once. An utterance id carries the file's index out through
 * the control file and back in the answer lines, so a text lands in the slot of its input whatever
 * order the answers come in. Batches write to different slots and different file names, so they
 * need no lock.
 */
#include "recogniser.hpp"

#include "process.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace assetgen::audio {

namespace {

constexpr const char* kModel = "/usr/share/pocketsphinx/model/en-us/";

std::string uttId(std::size_t i) { return "u" + std::to_string(i); }

} // namespace

const char* const kRecogniserDictionary = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";

std::vector<std::string> recognise(const std::vector<fs::path>& sounds, const fs::path& scratch, unsigned jobs) {
    // Never more batches than sounds, so none is empty. Without sounds there are no batches and
    // the result is empty.
    const std::size_t batches = std::min<std::size_t>(std::max(jobs, 1u), sounds.size());
    std::vector<std::string> heard(sounds.size());
    parallelFor(batches, jobs, [&](std::size_t b) {
        const fs::path control = scratch / ("batch" + std::to_string(b) + ".ctl");
        const fs::path hypotheses = scratch / ("batch" + std::to_string(b) + ".hyp");
        {
            // The enclosing block closes this stream, so the list is flushed before the recogniser
            // opens it.
            std::ofstream ctl(control);
            for (std::size_t i = b; i < sounds.size(); i += batches) {
                // The model is trained on 16 kHz mono speech.
                runChecked({"sox", "-R", sounds[i].string(), "-t", "raw", "-r", "16000", "-c", "1", "-b", "16", "-e",
                            "signed-integer", (scratch / (uttId(i) + ".raw")).string()});
                ctl << uttId(i) << '\n';
            }
        }
        // Each sound is found by joining -cepdir, the id and -cepext, which has to match the names
        // given to sox above. -adcin makes the program take audio instead of ready-made features.
        runChecked({"pocketsphinx_batch", "-hmm", std::string(kModel) + "en-us", "-lm",
                    std::string(kModel) + "en-us.lm.bin", "-dict", kRecogniserDictionary, "-ctl", control.string(),
                    "-cepdir", scratch.string(), "-cepext", ".raw", "-adcin", "yes", "-hyp", hypotheses.string(),
                    "-logfn", "/dev/null"});
        // Each line: "<words> (<utterance id> <score>)".
        std::ifstream in(hypotheses);
        std::size_t answers = 0;
        for (std::string line; std::getline(in, line);) {
            // Searched from the end because the id stands in the last bracket: "hello there (u12
            // -3456)" gives id u12, index 12 and the words "hello there".
            const auto open = line.rfind('(');
            if (open == std::string::npos) continue;
            const std::string id = line.substr(open + 1, line.find_first_of(" )", open) - open - 1);
            if (id.size() < 2 || id[0] != 'u') continue;
            const std::size_t i = std::stoul(id.substr(1));
            std::string words = line.substr(0, open);
            while (!words.empty() && words.back() == ' ') words.pop_back();
            if (i < heard.size()) heard[i] = std::move(words);
            ++answers;
        }
        // This batch's share, rounded up: with 10 sounds in 4 batches, batch 1 has sounds 1, 5 and
        // 9, and (10 - 1 + 3) / 4 is 3. A line with no words still counts as an answer.
        if (answers != (sounds.size() - b + batches - 1) / batches) {
            throw std::runtime_error("pocketsphinx_batch left lines of " + control.string() + " unanswered");
        }
    });
    return heard;
}

} // namespace assetgen::audio
