/*
 * Turns what the harness's recorders hold into text, one line per event, and guards that text by
 * its hash. A PlayTrace keeps a read position for each recorder, so a collect adds only what is
 * new since the last one. Events carry the frame of the collect that found them, and within one
 * collect they are grouped by recorder, not ordered by time. The finished text goes to
 * expectTraceUnchanged, which writes it out, hashes it and then either stores the hash or compares
 * it with the stored one.
 */
#include "PlayTrace.h"

#include "GameHarness.h"
#include "files.h"

#include <engine/files.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

using Op = engine::RecordingAudio::Op;

std::string audioText(const engine::RecordingAudio::Call& call) {
    char volume[16];
    // Two decimals keep tiny rounding differences of the volume out of the hash.
    std::snprintf(volume, sizeof volume, "%.2f", call.volume);
    const std::string file = "\"" + call.file + "\"";
    const std::string loop = call.loop ? " loop" : "";
    switch (call.op) {
    case Op::PlayEffect: return "effect " + file + " id " + std::to_string(call.id) + " volume " + volume + loop;
    case Op::StopEffect: return "effect stop id " + std::to_string(call.id);
    case Op::StopAllEffects: return "effects stop all";
    case Op::SetEffectsVolume: return std::string("effects volume ") + volume;
    case Op::PreloadEffect: return "effect preload " + file;
    case Op::PlayMusic: return "music " + file + loop;
    case Op::StopMusic: return "music stop";
    case Op::PauseMusic: return "music pause";
    case Op::ResumeMusic: return "music resume";
    case Op::SetMusicVolume: return std::string("music volume ") + volume;
    }
    return "audio ?";
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text is found at every position, so the loop below would never end.
    if (from.empty()) return;
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The folders' paths differ between machines and runs.
std::string withoutFolders(std::string line) {
    replaceAll(line, engine::files().getWritableDir(), "<data>");
    replaceAll(line, engine::files().getAssetDir(), "<assets>");
    return line;
}

} // namespace

// Starting at the recorders' present sizes skips what happened earlier. m_bridge is counted on the
// raw calls but later indexes bridgeCalls(), so the two must match one for one. As m_screen is
// still empty, the collect below writes the screen on show as a scene line.
PlayTrace::PlayTrace(GameHarness& game, int frame)
    : m_game(game), m_audio(game.audio().getCalls().size()), m_bridge(game.bridge().calls.size()),
      m_http(game.http().getRequests().size()), m_log(engine::logLines().size()) {
    collect(frame);
}

void PlayTrace::add(int frame, const std::string& what) {
    char stamp[16];
    // Padding to six places keeps the columns level: frame 42 becomes four spaces, 42 and a space.
    // The longest int still fits the buffer.
    std::snprintf(stamp, sizeof stamp, "%6d ", frame);
    m_text += stamp + what + "\n";
}

void PlayTrace::note(int frame, const std::string& input) { add(frame, "input " + input); }

void PlayTrace::collect(int frame) {
    const auto& audio = m_game.audio().getCalls();
    for (; m_audio < audio.size(); ++m_audio) add(frame, "audio " + audioText(audio[m_audio]));

    const auto bridge = m_game.bridgeCalls();
    for (; m_bridge < bridge.size(); ++m_bridge) add(frame, "bridge " + bridge[m_bridge]);

    const auto& http = m_game.http().getRequests();
    for (; m_http < http.size(); ++m_http)
        add(frame, "http GET " + http[m_http].url + " tag \"" +
                       http[m_http].tag + "\"");

    const auto log = engine::logLines();
    // A log shorter than the read position can only have been emptied, so reading starts over at
    // its first line.
    if (log.size() < m_log) m_log = 0; // emptied behind the harness's back
    for (; m_log < log.size(); ++m_log) add(frame, "log " + withoutFolders(log[m_log]));

    const std::string screen = m_game.screen();
    if (screen != m_screen) add(frame, "scene " + screen);
    m_screen = screen;
}

std::string traceHash(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Unsigned bytes matter: a signed char above 127 would be sign-extended and flip the hash's
    // upper bits too. The product wraps at 64 bits as the hash intends, and empty text gives the
    // starting value.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

namespace {

struct HashFile {
    std::string header; // the comment lines, kept as they are
    std::map<std::string, std::string> hashes;
};

// Empty and comment lines are gathered in the header wherever they stand, so storing moves them to
// the top. Names can't hold spaces, a line with fewer than two fields is dropped, and of two lines
// with one name the later wins.
HashFile readHashFile(const std::string& path) {
    HashFile file;
    std::istringstream in(readFile(path));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            file.header += line + "\n";
            continue;
        }
        std::istringstream fields(line);
        std::string name, hash;
        if (fields >> name >> hash) file.hashes[name] = hash;
    }
    return file;
}

// Several test processes may update the file at once: one at a time, each writing a whole file.
void storeHash(const std::string& path, const std::string& lockPath, const std::string& name, const std::string& hash) {
    // The lock has a file of its own because the rename below replaces the hash file, and a lock
    // on that would stay with the old one.
    const int lock = ::open(lockPath.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    // Read only under the lock, so that hashes other processes have just stored are kept.
    HashFile file = readHashFile(path);
    file.hashes[name] = hash;
    std::string text = file.header;
    // The map sorts by name, so the file's order does not depend on which test finished first.
    for (const auto& [entry, value] : file.hashes) text += entry + " " + value + "\n";
    writeFile(path + ".new", text);
    // The rename swaps the file in one step, so a reader that takes no lock finds either the old
    // content or the new, not half of it.
    std::filesystem::rename(path + ".new", path);
    // Closing the descriptor also releases the lock.
    if (lock >= 0) ::close(lock);
}

} // namespace

void expectTraceUnchanged(const std::string& name, const std::string& trace, const std::string& hashFile,
                          const std::string& traceDir) {
    std::filesystem::create_directories(traceDir);
    const std::string written = traceDir + "/" + name + ".txt";
    const std::string matched = traceDir + "/" + name + ".matched.txt";
    // Written before the comparison, so a failing run leaves its trace to look at.
    writeFile(written, trace);
    const std::string hash = traceHash(trace);

    const char* update = std::getenv("GLIMMER_UPDATE_TRACES");
    if (update && std::string(update) == "1") {
        storeHash(hashFile, traceDir + "/update.lock", name, hash);
        writeFile(matched, trace);
        return;
    }
    const auto stored = readHashFile(hashFile).hashes;
    const auto entry = stored.find(name);
    if (entry == stored.end()) {
        ADD_FAILURE() << "no stored trace hash for " << name << " in " << hashFile
                      << "; run scripts/update-traces.sh to store it (its trace: " << written << ")";
        return;
    }
    if (entry->second != hash) {
        ADD_FAILURE() << "the play of " << name << " changed: its trace hashes to " << hash << ", stored "
                      << entry->second << ".\n  Its trace: " << written
                      << (std::filesystem::exists(matched) ? "\n  The last one that matched: " + matched : "")
                      << "\n  If the change is meant, run scripts/update-traces.sh and commit " << hashFile;
        return;
    }
    // Reached only on a match; a changed play leaves the earlier matching trace in place.
    writeFile(matched, trace);
}
