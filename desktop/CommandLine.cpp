/*
 * Turns the program's arguments into one CommandLine, going through them once from left to right,
 * so a later repeat of an option replaces the earlier value. Sizes and seeds pass through strict
 * parsers, the analytics host through its own check, and other texts are stored as given. The
 * first wrong argument ends the reading, so a caller never gets a half-filled result. The asset
 * folder is not looked at during parsing: assetFolderProblem checks it separately from the
 * finished host options.
 */
#include "CommandLine.h"

#include "SplashScreen.h"

#include <engine/files.h>

#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// A whole unsigned number of the text, decimal or 0x hexadecimal; nothing for anything more or less.
std::optional<std::uint64_t> parseUnsigned(std::string_view text) {
    // The length test keeps a bare "0x" decimal, where the parser stops at the x and the text is
    // refused; "0x1F" loses its prefix and gives 31.
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    // from_chars takes no leading blanks or signs and reports overflow as an error. Comparing
    // `stop` with `end` refuses trailing characters, as in "12a".
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Splits at the first 'x', so the width has to be decimal: "0x280x400" splits into "0" and
// "280x400" and fails. The height may be hexadecimal: "640x0x470" gives 640 by 1136. Both outputs
// stay untouched on failure.
bool parseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto w = parseUnsigned(text.substr(0, x));
    const auto h = parseUnsigned(text.substr(x + 1));
    // The range is checked on the 64-bit values, before the casts, so a huge number cannot wrap
    // into a valid int.
    if (!w || !h || *w < 16 || *h < 16 || *w > 16384 || *h > 16384) return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

// Returns false in every case so that it can end an || chain: the message is printed only when the
// check before it failed, and the whole expression becomes the value of `ok`.
bool refuse(const char* why) {
    std::fprintf(stderr, "glimmer-fete: %s\n", why);
    return false;
}

} // namespace

// The caller picks the stream. Within this parser only an unknown option prints the full list; the
// other errors print one line.
void printUsage(std::FILE* out) {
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

std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option whose branch reads `v` must also be named here. Otherwise `v` stays empty and
        // the value is read as the next option.
        const bool takesValue = arg == "--size" || arg == "--assets" || arg == "--data" || arg == "--language" ||
                                arg == "--seed" || arg == "--script" || arg == "--log" || arg == "--trace" ||
                                arg == "--analytics-host" || arg == "--tracking-id" || arg == "--app-id";
        // Tested before the index moves, so argv is not read past its end. The next argument is
        // taken whatever it looks like: "--script --headless" names a script called "--headless".
        if (takesValue && i + 1 >= argc) {
            std::fprintf(stderr, "glimmer-fete: %s needs a value\n", arg.c_str());
            return std::nullopt;
        }
        const std::string v = takesValue ? argv[++i] : "";
        bool ok = true;
        if (arg == "--headless") {
            cl.game.host.headless = true;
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
            // Only noted here; reading goes on, so a wrong option after --help still fails the
            // whole line.
            cl.help = true;
        } else if (arg == "--size") {
            ok = parseSize(v, cl.game.host.pixelWidth, cl.game.host.pixelHeight) ||
                 refuse("--size wants WxH in pixels, each 16 to 16384, e.g. 640x1136");
        } else if (arg == "--seed") {
            const auto seed = parseUnsigned(v);
            // Tests whether a number was read, not its value, so seed 0 is accepted.
            ok = seed || refuse("--seed wants a whole number 0 or more (decimal, or hexadecimal after 0x)");
            if (seed) cl.game.seed = *seed;
        } else if (arg == "--analytics-host") {
            // An empty value passes without the host check and replaces the host from the build's
            // settings.
            ok = v.empty() || isAnalyticsHost(v) ||
                 refuse("--analytics-host wants a host name or address, with a port after ':' "
                        "if need be (e.g. stats.example.org or 127.0.0.1:8080)");
            cl.analytics.host = v;
        } else if (arg == "--assets") {
            cl.game.host.assetDir = v;
        } else if (arg == "--data") {
            cl.game.host.writableDir = v;
        } else if (arg == "--language") {
            cl.game.deviceLanguage = v;
        } else if (arg == "--script") {
            cl.script = v;
        } else if (arg == "--log") {
            cl.logFile = v;
        } else if (arg == "--trace") {
            cl.traceFile = v;
        } else if (arg == "--tracking-id") {
            cl.analytics.trackingId = v;
        } else if (arg == "--app-id") {
            cl.analytics.applicationId = v;
        } else {
            std::fprintf(stderr, "glimmer-fete: unknown option %s\n", arg.c_str());
            printUsage(stderr);
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    return cl;
}

std::string assetFolderProblem(const engine::HostOptions& host) {
    // A Files object of its own finds the folder from the application name; a folder given in the
    // options takes the place of that default.
    engine::Files files(host.applicationName);
    if (!host.assetDir.empty()) files.setAssetDir(host.assetDir);
    const std::string& dir = files.getAssetDir();
    std::error_code ec;
    // With an error code these calls return false instead of throwing, so a path that cannot be
    // examined is reported like a missing one.
    if (!std::filesystem::is_directory(dir, ec)) return "the asset folder " + dir + " is not a folder";
    if (!std::filesystem::is_regular_file(files.assetPath(SplashScreen::kPicture), ec))
        return "the asset folder " + dir + " does not hold the game's pictures (no " + SplashScreen::kPicture +
               "); --assets takes the folder the build made (build/assets) or the installed one";
    return {};
}
