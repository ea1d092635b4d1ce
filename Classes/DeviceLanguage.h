#pragma once

#include <optional>
#include <string_view>

namespace engine {
class SettingsStore;
}

// Game languages (values of LanguageID and of the stored pick).
enum GameLanguage : int {
    kLangChinese = 0,
    kLangFrench,
    kLangGerman,
    kLangSpanish,
    kLangRussian,
    kLangKorean,
    kLangJapanese,
    kLangDutch,
    kLangArabic,
    kLangHindi,
    kLangEnglish,
    kGameLanguageCount
};

/// Position of a two-letter language code in the device-language table; 13 ("en") when unknown.
[[nodiscard]] int deviceLanguageIndex(std::string_view code);

/// Game language for a device-language index (English for every index without a game language).
[[nodiscard]] int gameLanguageForDeviceIndex(int index);

/// The language a child picked by hand, as stored; nothing while none was picked. A pick marked
/// chosen without its id (cut off between its two writes) counts as none; an id outside the
/// known languages reads as English rather than a bogus title.
[[nodiscard]] std::optional<int> storedLanguagePick(const engine::SettingsStore& settings);
