/*
 * Finds the language to play in from a device code or a stored pick. A code becomes a position in
 * kDeviceCodes, and kMapping turns such a position into a game language; both searches fall back
 * to English. A stored pick is already a game language and needs neither step.
 */
#include "DeviceLanguage.h"

#include "GameState.h"

#include <engine/settings.h>

#include <array>

namespace {

// Order matters: kMapping refers to these positions, so a code inserted in the middle shifts those
// after it. "de" is entry 10, which maps to kLangGerman.
constexpr std::array<std::string_view, 55> kDeviceCodes = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en", "eo", "es", "et", "fa", "fi",
    "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ka", "kn", "ko", "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl",
    "pt", "px", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh"};

constexpr int kUnknownDeviceIndex = 13;

struct DeviceToGame {
    int deviceIndex;
    int gameLanguage;
};

constexpr std::array<DeviceToGame, 10> kMapping = {{
    {2, kLangArabic},
    {10, kLangGerman},
    {15, kLangSpanish},
    {19, kLangFrench},
    {21, kLangHindi},
    {26, kLangJapanese},
    {29, kLangKorean},
    {34, kLangDutch},
    {41, kLangRussian},
    {54, kLangChinese},
}};

} // namespace

// The match is exact: "EN" finds nothing and gives 13.
int deviceLanguageIndex(std::string_view code) {
    for (size_t i = 0; i < kDeviceCodes.size(); ++i)
        if (kDeviceCodes[i] == code) return static_cast<int>(i);
    return kUnknownDeviceIndex;
}

int gameLanguageForDeviceIndex(int index) {
    for (const auto& m : kMapping)
        if (m.deviceIndex == index) return m.gameLanguage;
    return kLangEnglish;
}

std::optional<int> storedLanguagePick(const engine::SettingsStore& settings) {
    if (!settings.getBool(kKeyIsLocalAppLanguage) || !settings.contains(kKeyMyMultiLanguageID)) return std::nullopt;
    const int id = settings.getInt(kKeyMyMultiLanguageID);
    return (id >= 0 && id < kGameLanguageCount) ? id : kLangEnglish;
}
