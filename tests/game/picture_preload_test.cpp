// The title screen is built on the frame the splash ends and drawn at once: its pictures must be
// decoded during the splash, whatever the language and the sound switches say.
#include "DeviceLanguage.h"
#include "GameHarness.h"
#include "GameState.h"
#include "Main_Screen.h"
#include "ScreenTimings.h"
#include "SoundSwitches.h"
#include "transitions/TransitionRoundFade.h"

#include <engine/settings.h>
#include <gtest/gtest.h>

#include <set>

namespace {

// Passes every call on to the host's loader and keeps which files were prefetched and loaded.
class WatchingLoader final : public engine::TextureLoader {
public:
    explicit WatchingLoader(engine::TextureLoader& real) : m_real(real) {}
    engine::RefPtr<engine::Texture> load(const std::string& path) override {
        loaded.push_back(path);
        return m_real.load(path);
    }
    engine::RefPtr<engine::Texture> loadFromMemory(std::span<const std::uint8_t> bytes,
                                                   const std::string& name) override {
        return m_real.loadFromMemory(bytes, name);
    }
    engine::RefPtr<engine::Texture> loadFromImage(const engine::Image& image, const std::string& name) override {
        return m_real.loadFromImage(image, name);
    }
    void prefetch(const std::string& path) override {
        prefetched.insert(path);
        m_real.prefetch(path);
    }
    void dropPrefetched() override { m_real.dropPrefetched(); }

    std::set<std::string> prefetched;
    std::vector<std::string> loaded;

private:
    engine::TextureLoader& m_real;
};

TEST(PicturePreload, TheSplashHasTheTitleScreensPicturesDecodedBeforeItIsBuilt) {
    const struct {
        const char* name;
        const char* language;
        bool pickedFrench; // the pop-up's choice, stored
        bool effectsOff;
    } cases[] = {
        {"English device", "en", false, false},
        {"German device", "de", false, false},
        {"French picked, effects off", "en", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game(withLanguage(c.language));
        if (c.pickedFrench) {
            engine::settings().setBool(kKeyIsLocalAppLanguage, true);
            engine::settings().setInt(kKeyMyMultiLanguageID, kLangFrench);
        }
        if (c.effectsOff) (void)pressSwitch(SoundSwitch::Effects);
        auto& cache = engine::Director::instance().getTextureCache();
        WatchingLoader watching(*cache.getLoader());
        cache.setLoader(&watching);

        game.launch();
        game.frames(1);
        watching.loaded.clear(); // the splash's own picture
        game.advance(kSplashSeconds + kSettleSeconds);
        ASSERT_EQ(game.screen(), "Main_Screen");
        EXPECT_FALSE(watching.loaded.empty());
        for (const std::string& path : watching.loaded) EXPECT_TRUE(watching.prefetched.count(path)) << path;
        EXPECT_TRUE(watching.prefetched.count(cache.pathFor(TransitionRoundFade::kMaskFile)));
        engine::Director::instance().reset();
    }
}

} // namespace
