// The desktop program: plays Glimmer Fete in a window, or headless, or runs a test script.

#include "DesktopKeys.h"
#include "GameSession.h"
#include "SceneFactory.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "StampedFile.h"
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
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

// What the parser hands to main: game goes to the GameSession, the rest steers main itself. An
// empty path means that the option was not given. The analytics options are not kept here, as the
// parser stores them straight in analyticsConfig().
struct CommandLine {
    GameOptions game;
    std::string script;
    std::string logFile;
    std::string traceFile;
    bool openViewer = true;
    bool drawEveryFrame = false;
};

void usage(std::FILE* out) {
    std::fputs("usage: glimmer-fete [options]\n"
               "  --headless            no window and no sound (off-screen drawing)\n"
               "  --fullscreen          full-screen window\n"
               "  --size WxH            window (or headless output) size in pixels (default: as\n"
               "                        large as the display allows; headless 640x1136)\n"
               "  --software            SDL's software renderer instead of OpenGL\n"
               "  --assets DIR          asset folder (default: the installed one, else the build's)\n"
               "  --data DIR            writable folder (default: $XDG_DATA_HOME/glimmer-fete)\n"
               "  --language CODE       device language, two letters (default: the system's)\n"
               "  --seed N              seed of the random source\n"
               "  --no-viewer           sharing does not open the picture in the desktop viewer\n"
               "  --analytics-host H    send screen views to http://H/collect (default: none sent)\n"
               "  --tracking-id ID      analytics tracking id\n"
               "  --app-id ID           analytics application id\n"
               "  --script FILE         run a script of timed events on the fixed 1/60 s step\n"
               "  --draw-every-frame    headless with a script: draw every frame, not only the\n"
               "                        screenshots (as a window does; for measuring)\n"
               "  --log FILE            write the log to FILE, each line after its time since launch\n"
               "  --trace FILE          write audio, bridge, HTTP, scene events and log lines to FILE\n"
               "keys: Escape or Backspace is the back key; F9 fits the view to 90 % (banner at the\n"
               "bottom), F10 to 90 % from the bottom edge, F11 back to 100 %; F toggles full screen.\n",
               out);
}

// Reads the options from left to right, so a repeated option overrides the earlier one. On a bad
// option it prints the reason to stderr and returns nothing, which main turns into exit code 2.
// --help does not return at all: it ends the program with code 0.
std::optional<CommandLine> parseArguments(int argc, char** argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop does not
        // read it again as an option. If the option stands last, it prints the error and returns
        // nothing.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "glimmer-fete: %s needs a value\n", arg.c_str());
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        if (arg == "--headless") {
            cl.game.host.headless = true;
            // Headless runs also give up real audio, whatever the order of the other options.
            cl.game.host.realAudio = false;
        } else if (arg == "--fullscreen") {
            cl.game.host.fullscreen = true;
        } else if (arg == "--software") {
            cl.game.host.softwareRenderer = true;
        } else if (arg == "--no-viewer") {
            cl.openViewer = false;
        } else if (arg == "--draw-every-frame") {
            cl.drawEveryFrame = true;
        } else if (arg == "--help" || arg == "-h") {
            usage(stdout);
            std::exit(0);
        } else if (arg == "--size") {
            if (!(v = value())) return std::nullopt;
            int w = 0, h = 0;
            // Both numbers must be read and each must lie in 16 to 16384: "640x1136" passes, "640"
            // yields one number and "8x600" is too narrow, so both are refused.
            if (std::sscanf(v->c_str(), "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 16384 || h > 16384) {
                std::fprintf(stderr, "glimmer-fete: --size wants WxH in pixels, e.g. 640x1136\n");
                return std::nullopt;
            }
            cl.game.host.pixelWidth = w;
            cl.game.host.pixelHeight = h;
        } else if (arg == "--assets" || arg == "--data" || arg == "--language" || arg == "--seed" ||
                   arg == "--script" || arg == "--log" || arg == "--trace" || arg == "--analytics-host" ||
                   arg == "--tracking-id" || arg == "--app-id") {
            if (!(v = value())) return std::nullopt;
            // The last else takes --app-id without testing for it, so an option added to the list
            // above needs its own branch here, or its value would end up as the application id.
            // The seed is parsed with base 0, which accepts prefixes: 0x10 gives 16 and 010 gives
            // 8.
            if (arg == "--assets")
                cl.game.host.assetDir = *v;
            else if (arg == "--data")
                cl.game.host.writableDir = *v;
            else if (arg == "--language")
                cl.game.deviceLanguage = *v;
            else if (arg == "--seed")
                cl.game.seed = std::strtoull(v->c_str(), nullptr, 0);
            else if (arg == "--script")
                cl.script = *v;
            else if (arg == "--log")
                cl.logFile = *v;
            else if (arg == "--trace")
                cl.traceFile = *v;
            else if (arg == "--analytics-host")
                analyticsConfig().host = *v;
            else if (arg == "--tracking-id")
                analyticsConfig().trackingId = *v;
            else
                analyticsConfig().applicationId = *v;
        } else {
            std::fprintf(stderr, "glimmer-fete: unknown option %s\n", arg.c_str());
            usage(stderr);
            return std::nullopt;
        }
    }
    return cl;
}

// Returns the whole file, or nothing if it cannot be opened. An empty file gives an empty string,
// so callers can tell the two apart.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sends every log line to the --log file and the trace while it lives.
class LogRouting {
public:
    // Either pointer may be null, which skips that target. The observer keeps copies of the
    // pointers, so both files must outlive this object.
    LogRouting(StampedFile* logFile, StampedFile* trace) {
        // With a log file the terminal stays quiet, as the file has every line.
        if (logFile) engine::setLogToStderr(false);
        engine::setLogObserver([logFile, trace](const std::string& line) {
            if (logFile) logFile->line(line);
            if (trace) trace->write("log %s", line.c_str());
        });
    }
    // Removes the observer while the files it points to still exist, then turns terminal output on
    // again, whether or not a log file had silenced it.
    ~LogRouting() {
        engine::setLogObserver(nullptr);
        engine::setLogToStderr(true);
    }
    // A copy's destructor would remove the observer while the first object still relied on it.
    LogRouting(const LogRouting&) = delete;
    LogRouting& operator=(const LogRouting&) = delete;
};

// Keeps every picture the camera takes in a folder while it lives; on the way out it waits for
// the last ones to be written.
class DesktopAlbum {
public:
    // The raw pointer is taken before the move, which leaves album empty. It is kept because the
    // destructor needs finishWriting on the concrete type after ownership has been given away.
    explicit DesktopAlbum(std::string folder) {
        auto album = std::make_unique<FolderPhotoAlbum>(std::move(folder));
        m_album = album.get();
        setPhotoAlbum(std::move(album));
    }
    ~DesktopAlbum() {
        // Must come before the album is replaced, since m_album is not owned here and may be gone
        // after the next line.
        m_album->finishWriting();
        setPhotoAlbum(nullptr);
    }
    DesktopAlbum(const DesktopAlbum&) = delete;
    DesktopAlbum& operator=(const DesktopAlbum&) = delete;

private:
    FolderPhotoAlbum* m_album;
};

} // namespace

// Returns 2 for bad arguments, an unusable script or an output file that cannot be written, 1 when
// the session cannot start, otherwise the script runner's result or 0. The order of the locals
// matters, as they are destroyed in reverse: the tracing services go before the session they wrap,
// and the session before the log routing and the files, so lines logged during its shutdown are
// still recorded.
int main(int argc, char** argv) {
    LaunchClock clock;
    // Pictures are large blocks freed on other threads than they were made on: mapped on their own,
    // they go back to the system when freed instead of staying in a thread's heap.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
    // Free memory at the top of the heap goes back to the system once it exceeds 1 MiB. Setting
    // these values also stops glibc from raising the mmap threshold by itself when a mapped block
    // is freed.
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    auto cl = parseArguments(argc, argv);
    if (!cl) return 2;

    // Stays empty without --script, which is how the end of main chooses between the script runner
    // and the normal loop. Parsing happens before the session exists, so a faulty script ends the
    // run without opening a window.
    std::optional<ScriptParse> script;
    if (!cl->script.empty()) {
        auto text = readFile(cl->script);
        if (!text) {
            std::fprintf(stderr, "glimmer-fete: cannot read script %s\n", cl->script.c_str());
            return 2;
        }
        script = parseScript(*text);
        if (!script->error.empty()) {
            std::fprintf(stderr, "glimmer-fete: %s: %s\n", cl->script.c_str(), script->error.c_str());
            return 2;
        }
        cl->openViewer = false; // a script never opens windows of other programs
        // Set before the log and trace files are opened with this clock.
        clock.setScriptTime(0);
        // No one sees a headless frame: only screenshots and captures need the scene drawn.
        if (cl->game.host.headless && !cl->drawEveryFrame) cl->game.host.drawFrames = false;
    }
    // Comes after the script block, which may have cleared openViewer.
    DesktopBridge::setOpenViewer(cl->openViewer);

    std::optional<StampedFile> logFile;
    std::optional<StampedFile> trace;
    // An empty path counts as success and leaves the optional empty, so only a file that was asked
    // for and cannot be written stops the run.
    auto open = [&clock](std::optional<StampedFile>& file, const std::string& path) {
        if (path.empty()) return true;
        file.emplace(path, clock);
        if (file->ok()) return true;
        std::fprintf(stderr, "glimmer-fete: cannot write %s\n", path.c_str());
        return false;
    };
    if (!open(logFile, cl->logFile) || !open(trace, cl->traceFile)) return 2;
    // Installed before the session is built, so that log lines from its start-up reach the files
    // too. It needs a name: a temporary would undo the routing at the end of the statement.
    const LogRouting logRouting(logFile ? &*logFile : nullptr, trace ? &*trace : nullptr);

    GameSession session(cl->game);
    if (!session.isOk()) {
        std::fprintf(stderr,
                     "glimmer-fete: cannot open a window or renderer (see the log); --headless needs no display\n");
        return 1;
    }

    const DesktopAlbum album(session.host().getFiles().writablePath("photos"));

    // These stay empty without --trace, leaving the session's own services in use. tracedServices
    // is declared last so that it is destroyed first, before the wrappers it points to.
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
        // The inner setJavaBridge(nullptr) runs first and hands back the current bridge; the
        // wrapper takes ownership of it and is then installed in its place.
        setJavaBridge(std::make_unique<TracingBridge>(setJavaBridge(nullptr), *trace));
        // The lambda keeps last between calls, hence mutable, and writes only when the name
        // changes: A, A, B gives one line for A and one for B.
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

    // Launched only now, so that the tracing, the album and the key handler are in place for
    // whatever the game does first.
    session.launch();
    if (script) return ScriptRunner(session, script->events, clock).run();
    session.host().run();
    return 0;
}
