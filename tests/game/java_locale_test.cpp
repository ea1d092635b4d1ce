// The device language as Java reports it: Android's withdrawn codes name the same language.
#include "DeviceLanguage.h"
#include "platform/JavaLocale.h"

#include <gtest/gtest.h>

TEST(JavaLocale, WithdrawnCodesGiveTheSameLanguageAsTheCurrentOnes) {
    const struct {
        const char* reported;
        const char* current;
    } cases[] = {{"iw", "he"}, {"in", "id"}, {"ji", "yi"}, {"he", "he"}, {"pt", "pt"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reported);
        EXPECT_EQ(modernLanguageCode(c.reported), c.current);
    }
    EXPECT_EQ(deviceLanguageIndex(modernLanguageCode("iw")), 20); // Hebrew, not the unknown language's 13
}
