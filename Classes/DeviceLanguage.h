#pragma once

#include <string_view>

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

/// A stored pick outside the known languages falls back to English rather than a bogus title.
[[nodiscard]] int sanitizeGameLanguage(int id);
