#include "voice_model.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen::audio {
namespace {

void putWord(std::string& data, std::uint32_t word) {
    for (int i = 0; i < 4; ++i, word >>= 8) data += static_cast<char>(word & 0xff);
}
void putFloat(std::string& data, float value) { putWord(data, std::bit_cast<std::uint32_t>(value)); }
float floatAt(const std::string& data, std::size_t at) {
    std::uint32_t word = 0;
    for (int i = 3; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
    return std::bit_cast<float>(word);
}

// A voice of two states holding three LF0 records (two voiced at 200 and 100 Hz, one unvoiced),
// one LF0 global variance record and a few spectrum bytes that must come through untouched.
struct TinyVoice {
    std::vector<std::uint32_t> counts = {1, 2};
    std::vector<std::vector<float>> records = {
        {std::log(200.0f), 0.1f, 0.2f, 0.01f, 0.02f, 0.03f, 0.9f},
        {std::log(100.0f), -0.1f, 0.0f, 0.01f, 0.02f, 0.03f, 0.8f},
        {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.1f},
    };
    std::string spectrum = "MCPBYTES";

    std::string bytes() const {
        std::string lf0;
        for (auto count : counts) putWord(lf0, count);
        for (const auto& record : records) {
            for (float value : record) putFloat(lf0, value);
        }
        std::string gv;
        putWord(gv, 1);
        putFloat(gv, 0.5f);
        putFloat(gv, 0.1f);
        const std::size_t lf0At = spectrum.size();
        const std::size_t gvAt = lf0At + lf0.size();
        auto range = [](std::size_t from, std::size_t size) {
            return std::to_string(from) + "-" + std::to_string(from + size - 1);
        };
        return "[GLOBAL]\nHTS_VOICE_VERSION:1.0\nNUM_STATES:2\n[STREAM]\nVECTOR_LENGTH[LF0]:1\nIS_MSD[LF0]:1\n"
               "NUM_WINDOWS[LF0]:3\n[POSITION]\nSTREAM_PDF[MCP]:" +
               range(0, spectrum.size()) + "\nSTREAM_PDF[LF0]:" + range(lf0At, lf0.size()) +
               "\nGV_PDF[LF0]:" + range(gvAt, gv.size()) + "\n[DATA]\n" + spectrum + lf0 + gv;
    }
};

TEST(VoicePitch, RaisesAndWidensThePitchTargetsOnly) {
    const std::string voice = TinyVoice{}.bytes();
    const std::string changed = changeVoicePitch(voice, {12.0, 2.0});
    ASSERT_EQ(changed.size(), voice.size());
    const std::size_t data = voice.find("[DATA]\n") + 7;
    EXPECT_EQ(changed.substr(0, data + 8), voice.substr(0, data + 8)) << "header and spectrum stay";

    auto value = [&](std::size_t record, std::size_t index) {
        return floatAt(changed, data + 8 + 8 + (record * 7 + index) * 4);
    };
    // The midpoint of the voiced targets rises an octave; their distance doubles.
    EXPECT_NEAR(std::exp((value(0, 0) + value(1, 0)) / 2), 2 * std::sqrt(200.0 * 100.0), 0.01);
    EXPECT_NEAR(value(0, 0) - value(1, 0), 2 * std::log(2.0), 1e-5);
    // Deltas scale with the range, variances with its square; the voicing weight stays.
    EXPECT_FLOAT_EQ(value(0, 1), 0.2f);
    EXPECT_FLOAT_EQ(value(1, 1), -0.2f);
    EXPECT_FLOAT_EQ(value(0, 3), 0.04f);
    EXPECT_FLOAT_EQ(value(0, 5), 0.12f);
    EXPECT_FLOAT_EQ(value(0, 6), 0.9f);
    // The global variance of the contour grows with the square of the range, its spread with the fourth power.
    const std::size_t gv = data + 8 + 8 + 3 * 7 * 4 + 4;
    EXPECT_FLOAT_EQ(floatAt(changed, gv), 2.0f);
    EXPECT_FLOAT_EQ(floatAt(changed, gv + 4), 1.6f);
}

TEST(VoicePitch, RefusesFilesWithoutTheLayoutTheyName) {
    TinyVoice miscounted;
    miscounted.counts = {2, 2};
    TinyVoice unvoiced;
    for (auto& record : unvoiced.records) record.back() = 0.2f;
    std::string noPitch = TinyVoice{}.bytes();
    noPitch.replace(noPitch.find("STREAM_PDF[LF0]"), 15, "STREAM_PDF[XYZ]");
    std::string truncated = TinyVoice{}.bytes();
    truncated.resize(truncated.size() - 4);
    const std::pair<const char*, std::string> cases[] = {
        {"not a voice", "hello"},
        {"counts and size disagree", miscounted.bytes()},
        {"no voiced target", unvoiced.bytes()},
        {"no pitch stream", noPitch},
        {"cut short", truncated},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(changeVoicePitch(bytes, {6.0, 1.25}), std::runtime_error);
    }
}

} // namespace
} // namespace assetgen::audio
