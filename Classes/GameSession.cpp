/*
 * Starts and ends one run of the game and passes lifecycle events to the engine. The constructor
 * clears the globals and the director, builds the host, and then seeds the random source, sets the
 * language code and attaches the delegate. Launch comes after all of that, since it reads the
 * language code.
 */
#include "GameSession.h"

#include "GameState.h"
#include "ScreenMetrics.h"
#include "SplashScreen.h"
#include "platform/DesktopBridge.h"

#include <engine/application.h>
#include <engine/director.h>
#include <engine/files.h>
#include <engine/notification.h>

engine::HostOptions gameHostOptions() {
    engine::HostOptions options;
    options.applicationName = kApplicationName;
    options.title = "Glimmer Fete";
    options.designSize = {kWindowWidth, kWindowHeight};
    options.firstPictures = {SplashScreen::kPicture};
    return options;
}

GameSession::GameSession(const GameOptions& options) {
    resetGameState();
    engine::Director::instance().reset(); // a session starts from a director as at launch
    m_host = std::make_unique<engine::Host>(options.host);
    engine::Director::instance().getRandom().setSeed(options.seed);
    auto& app = m_host->getApplication();
    app.setLanguageCode(options.deviceLanguage.empty() ? engine::Application::systemLanguageCode()
                                                       : options.deviceLanguage);
    app.setDelegate(&m_delegate);
    DesktopBridge::setSharedFile(m_host->getFiles().writablePath("Image_Save.png"));
}

// m_delegate is declared after m_host and so is destroyed first; detaching it here keeps the
// application from holding a pointer to a dead delegate.
GameSession::~GameSession() { m_host->getApplication().setDelegate(nullptr); }

bool GameSession::launch() { return m_delegate.applicationDidFinishLaunching(); }

void GameSession::restoreContext() {
    // Graphics are reloaded before the event goes out, so its observers run after the reload.
    m_host->reloadGraphics();
    engine::Director::instance().getNotificationCenter().post("event_come_to_foreground");
}

void GameSession::enterBackground() { m_host->getApplication().enterBackground(); }

void GameSession::enterForeground() { m_host->getApplication().enterForeground(); }
