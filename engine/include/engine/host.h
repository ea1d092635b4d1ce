#pragma once

#include "engine/geometry.h"
#include "engine/image.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Application;
class AssetReader;
class Audio;
class Files;
class HttpClient;
class MessageBox;
class SettingsStore;

/// How a host is set up. The application gives its name and design size; the other defaults
/// open a desktop window with real sound.
struct HostOptions {
    /// Names the application's folders (`$XDG_DATA_HOME/<name>/`, `<prefix>/share/<name>/`) and
    /// its settings file ("<name> settings" inside). Required.
    std::string applicationName;
    /// Window size in points, stretched exact-fit onto the output. Required.
    Size designSize;
    /// Window title.
    std::string title;
    /// No display and no sound card: SDL's offscreen video driver, silent audio, no vsync.
    bool headless = false;
    /// Output size in pixels; 0 picks a size of the design's shape that fits the display (headless:
    /// twice the design size).
    int pixelWidth = 0;
    int pixelHeight = 0;
    bool fullscreen = false;
    bool vsync = true;
    /// Off: frames advance the game without drawing it (tests that only read state); screenshots
    /// and render textures still draw.
    bool drawFrames = true;
    /// Forces SDL's software renderer (it lacks custom blend modes and is slow at rotated quads).
    bool softwareRenderer = false;
    /// Draws through SDL_Renderer (its OpenGL driver) instead of the GL ES 2 renderer; the host
    /// falls back to it by itself when no GL context can be had.
    bool sdlRenderer = false;
    /// Draws into the GL context current on the calling thread, which the embedding application
    /// owns (an Android GLSurfaceView's): no window, no SDL video, no present. pixelWidth ×
    /// pixelHeight is its surface; the state the host finds there is put back after each call.
    bool embedded = false;
    /// Finds the current context's GL functions by name (embedded mode; a desktop host asks SDL).
    void* (*glProcAddress)(const char* name) = nullptr;
    /// The window losing the focus or being minimised sends the application to the background,
    /// and getting it back brings it to the foreground; off, only the application's own calls do
    /// (a caller that drives the game itself, such as a script, decides when it is away).
    bool followWindowFocus = true;
    /// Real sound through SDL2_mixer; off, silent audio.
    bool realAudio = true;
    /// Makes the sound backend (an embedding application's); empty: as realAudio says.
    std::function<std::unique_ptr<Audio>(const Files& files)> makeAudio;
    /// Reads pictures, sounds and data files (an application's own package); null: the asset folder's files.
    const AssetReader* assetReader = nullptr;
    /// Empty: the build's asset folder and the user's data folder.
    std::string assetDir;
    std::string writableDir;
    /// Pictures the first screen shows (names as the texture cache takes them): decoded on a
    /// worker while the window and its context open.
    std::vector<std::string> firstPictures;
};

/// The window a host opens when no size is given, for a display whose usable area (the part no
/// panel covers) is `usable` pixels: the largest of `design`'s aspect that leaves room for the
/// title bar and frame. A display that reports no area gets `design` itself.
Size defaultWindowSize(Size usable, Size design);

/// Owns the SDL window (or the headless target) and the services, installs them for the game,
/// and runs frames: pump events → HTTP answers → director step → draw → present.
/// Services a caller installs over the host's (ScopedServices) must go before the host does.
class Host {
public:
    explicit Host(const HostOptions& options = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    /// False when no window or renderer could be made, or the options lack a name or a design size
    /// (the reason is logged).
    bool isOk() const;
    /// The renderer drawing: "gles2", or SDL's ("opengl", "software").
    std::string getRendererName() const;

    /// One frame of `dt` seconds. Returns false once the user asked to quit.
    bool frame(double dt);
    /// Frames at the display's pace, each of the time since the last (the director clamps it),
    /// until the user quits.
    void run();
    bool isQuitRequested() const;

    /// Full screen at the desktop's resolution, or back to the window's size before it; the game
    /// stays stretched over the whole output. A headless host has no window and ignores it.
    void setFullscreen(bool on);
    bool isFullscreen() const;

    /// Called with SDL's name of every key pressed that is not the back key ("F9", "A", ...).
    void setKeyHandler(std::function<void(const std::string& keyName)> handler);
    /// Called at the end of every frame, after drawing (tools and traces watch the game with it).
    void setFrameObserver(std::function<void()> observer);
    /// Rebuilds every texture from its file, as after a lost drawing context; the scene stays. An
    /// embedded host's context was lost with every object in it.
    void reloadGraphics();
    /// Draws the running scene as it stands and returns the output's pixels, the right way up.
    Image screenshot();

    /// Output size in pixels.
    int getPixelWidth() const;
    int getPixelHeight() const;

    Audio& getAudio();
    SettingsStore& getSettings();
    HttpClient& getHttp();
    Files& getFiles();
    MessageBox& getMessageBox();
    Application& getApplication();

    /// Name of the settings file inside the writable folder.
    static constexpr const char* kSettingsFileName = "settings.json";

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
