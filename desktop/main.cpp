// The desktop program: plays Glimmer Fete in a window, or headless, or runs a test script.

#include "CommandLine.h"
#include "DesktopKeys.h"
#include "GameSession.h"
#include "SceneFactory.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "StampedFile.h"
#include "Termination.h"
#include "Trace.h"
#include "platform/DesktopBridge.h"
#include "platform/FolderPhotoAlbum.h"
#include "platform/GoogleAnalyticsUrl.h"

#include <engine/files.h>
#include <engine/host.h>
#include <engine/log.h>
#include <engine/services.h>
#include <malloc.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

// Sends every log line to the --log file and the trace while it lives.
class LogRouting {
public:
    LogRouting(StampedFile* logFile, StampedFile* trace) {
        // With a log file the terminal stays quiet, as the file has every line.
        if (logFile) engine::setLogToStderr(false);
        engine::setLogObserver([logFile, trace](const std::string& line) {
            if (logFile) logFile->line(line);
            if (trace) trace->write("log %s", line.c_str());
        });
    }
    ~LogRouting() {
        engine::setLogObserver(nullptr);
        engine::setLogToStderr(true);
    }
    LogRouting(const LogRouting&) = delete;
    LogRouting& operator=(const LogRouting&) = delete;
};

// Keeps every picture the camera takes in a folder while it lives; on the way out it waits for
// the last ones to be written.
class DesktopAlbum {
public:
    explicit DesktopAlbum(std::string folder) {
        auto album = std::make_unique<FolderPhotoAlbum>(std::move(folder));
        m_album = album.get();
        setPhotoAlbum(std::move(album));
    }
    ~DesktopAlbum() {
        m_album->finishWriting();
        setPhotoAlbum(nullptr);
    }
    DesktopAlbum(const DesktopAlbum&) = delete;
    DesktopAlbum& operator=(const DesktopAlbum&) = delete;

private:
    FolderPhotoAlbum* m_album;
};

} // namespace

int main(int argc, char** argv) {
    LaunchClock clock;
    logTerminations();
    // Pictures are large blocks freed on other threads than they were made on: mapped on their own,
    // they go back to the system when freed instead of staying in a thread's heap.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    auto cl = parseCommandLine(argc, argv);
    if (!cl) return 2;
    if (cl->help) {
        printUsage(stdout);
        return 0;
    }
    analyticsConfig() = cl->analytics;
    if (const std::string problem = assetFolderProblem(cl->game.host); !problem.empty()) {
        std::fprintf(stderr, "glimmer-fete: %s\n", problem.c_str());
        return 2;
    }

    std::optional<ScriptParse> script;
    if (!cl->script.empty()) {
        std::string why;
        const auto text = readScriptFile(cl->script, why);
        if (!text) {
            std::fprintf(stderr, "glimmer-fete: cannot read script %s: %s\n", cl->script.c_str(), why.c_str());
            return 2;
        }
        script = parseScript(*text);
        if (!script->error.empty()) {
            std::fprintf(stderr, "glimmer-fete: %s: %s\n", cl->script.c_str(), script->error.c_str());
            return 2;
        }
        cl->openViewer = false; // a script never opens windows of other programs
        // The script's own background and foreground say when the game is away, not the window's focus.
        cl->game.host.followWindowFocus = false;
        clock.setScriptTime(0);
        // No one sees a headless frame: only screenshots and captures need the scene drawn.
        if (cl->game.host.headless && !cl->drawEveryFrame) cl->game.host.drawFrames = false;
    }
    DesktopBridge::setOpenViewer(cl->openViewer);

    std::optional<StampedFile> logFile;
    std::optional<StampedFile> trace;
    auto open = [&clock](std::optional<StampedFile>& file, const std::string& path) {
        if (path.empty()) return true;
        file.emplace(path, clock);
        if (file->ok()) return true;
        std::fprintf(stderr, "glimmer-fete: cannot write %s\n", path.c_str());
        return false;
    };
    if (!open(logFile, cl->logFile) || !open(trace, cl->traceFile)) return 2;
    const LogRouting logRouting(logFile ? &*logFile : nullptr, trace ? &*trace : nullptr);

    GameSession session(cl->game);
    if (!session.isOk()) {
        std::fprintf(stderr,
                     "glimmer-fete: cannot open a window or renderer (see the log); --headless needs no display\n");
        return 1;
    }

    const DesktopAlbum album(session.host().getFiles().writablePath("photos"));

    std::optional<TracingAudio> tracingAudio;
    std::optional<TracingHttp> tracingHttp;
    std::optional<engine::ScopedServices> tracedServices;
    if (trace) {
        tracingAudio.emplace(session.host().getAudio(), *trace);
        tracingHttp.emplace(session.host().getHttp(), *trace);
        engine::Services traced;
        traced.audio = &*tracingAudio;
        traced.http = &*tracingHttp;
        tracedServices.emplace(traced);
        setJavaBridge(std::make_unique<TracingBridge>(setJavaBridge(nullptr), *trace));
        session.host().setFrameObserver([&trace, last = std::string()]() mutable {
            const std::string name = runningScreenName();
            if (name != last) {
                trace->write("scene %s", name.c_str());
                last = name;
            }
        });
    }

    engine::Host& host = session.host();
    host.setKeyHandler([&host](const std::string& key) { handleDesktopKey(host, key); });
    engine::log("glimmer-fete: assets from %s; settings and pictures in %s", host.getFiles().getAssetDir().c_str(),
                host.getFiles().getWritableDir().c_str());

    session.launch();
    int status = 0;
    if (script)
        status = ScriptRunner(session, script->events, clock).run();
    else
        session.host().run();
    // A log or trace that lost lines (a full disk) fails the run; the line on stderr said why.
    for (const auto* file : {&logFile, &trace})
        if (*file && !(*file)->ok() && status == 0) status = 1;
    return status;
}
