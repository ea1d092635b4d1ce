#pragma once

namespace engine {

class Application;
class Audio;
class Files;
class HttpClient;
class MessageBox;
class RenderDevice;
class SettingsStore;

/// The implementations the game reaches the platform through. None is owned here.
struct Services {
    Audio* audio = nullptr;
    SettingsStore* settings = nullptr;
    HttpClient* http = nullptr;
    Files* files = nullptr;
    MessageBox* messageBox = nullptr;
    Application* application = nullptr;
    /// Makes render textures; the stand-in draws nothing and reads back transparent pixels.
    RenderDevice* renderDevice = nullptr;
};

/// The current services. Until a host installs real ones, every slot holds a quiet in-memory stand-in:
/// silent audio, settings kept in memory, an HTTP client that sends nothing (each request fails at the
/// next dispatch), a logging message box, a render device that draws nothing.
Services& services();

inline Audio& audio() { return *services().audio; }
inline SettingsStore& settings() { return *services().settings; }
inline HttpClient& http() { return *services().http; }
inline Files& files() { return *services().files; }
inline MessageBox& messageBox() { return *services().messageBox; }
inline Application& application() { return *services().application; }

/// Installs a set for its lifetime and puts back the previous one; null slots keep the current ones.
class ScopedServices {
public:
    explicit ScopedServices(const Services& replacement);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services m_saved;
};

} // namespace engine
