/*
 * The code changes the pitch of a voice by rewriting numbers inside its binary model, in a copy of
 * the same length. The text header is parsed first, because it says where each block lies and how
 * many floats a record has. Each block is then checked against its own counts before any record is
 * read. A first pass over the log-F0 records finds the average voiced pitch, and a second moves
 * the records around it. Global variances follow if the file has them.
 */
#include "voice_model.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string_view>

namespace assetgen::audio {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("voice model: " + what); }

// The file stores little-endian 32-bit ints and floats.
std::uint32_t readWord(const std::string& data, std::size_t at) {
    std::uint32_t word = 0;
    // The highest byte goes in first, so bytes 01 02 00 00 give 513. The cast to unsigned char
    // keeps a byte above 127 from spreading its sign over the whole word.
    for (int i = 3; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
    return word;
}

void writeWord(std::string& data, std::size_t at, std::uint32_t word) {
    for (std::size_t i = 0; i < 4; ++i, word >>= 8) data[at + i] = static_cast<char>(word & 0xff);
}

float readFloat(const std::string& data, std::size_t at) { return std::bit_cast<float>(readWord(data, at)); }
// Values stay double through the arithmetic and are rounded to float only here.
void writeFloat(std::string& data, std::size_t at, double value) {
    writeWord(data, at, std::bit_cast<std::uint32_t>(static_cast<float>(value)));
}

// Keys hold the stream name too, as in "IS_MSD[LF0]", while section titles are not kept. The
// transparent comparison lets a string_view be looked up without building a string.
struct Header {
    std::map<std::string, std::string, std::less<>> values;
    std::size_t dataStart = 0;

    const std::string& get(std::string_view key) const {
        const auto it = values.find(key);
        if (it == values.end()) fail("no " + std::string(key) + " in the header");
        return it->second;
    }
    int number(std::string_view key) const { return std::stoi(get(key)); }
    // "from-to" in bytes from the start of the data, both ends included.
    std::pair<std::size_t, std::size_t> range(std::string_view key, std::size_t size) const {
        const std::string& text = get(key);
        const auto dash = text.find('-');
        // A comma would mean more than one range, and this code handles a single one.
        if (dash == std::string::npos || text.find(',') != std::string::npos)
            fail("odd position of " + std::string(key));
        const std::size_t from = dataStart + std::stoul(text.substr(0, dash));
        // The added 1 turns the inclusive end into an exclusive one: with data starting at 200,
        // "8-99" becomes 208 to 300.
        const std::size_t to = dataStart + std::stoul(text.substr(dash + 1)) + 1;
        if (from >= to || to > size) fail(std::string(key) + " lies outside the file");
        return {from, to};
    }
};

Header readHeader(const std::string& voice) {
    constexpr std::string_view kData = "[DATA]\n";
    const auto data = voice.find(kData);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (voice.rfind("[GLOBAL]\nHTS_VOICE_VERSION:1.0\n", 0) != 0 || data == std::string::npos) {
        fail("not an HTS voice of version 1.0");
    }
    Header header;
    header.dataStart = data + kData.size();
    std::size_t at = 0;
    while (at < data) {
        // A newline is always found, as the data marker itself ends in one.
        const auto end = voice.find('\n', at);
        const std::string_view line(voice.data() + at, end - at);
        if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            // The line splits at its first colon, and if a key occurs twice the first value stays.
            header.values.emplace(std::string(line.substr(0, colon)), std::string(line.substr(colon + 1)));
        }
        at = end + 1;
    }
    return header;
}

// A block of pdfs: one count per tree, then that many records of `floats` floats per tree.
// Returns the offset of the first record and the number of records, after checking they fill
// the block exactly.
std::pair<std::size_t, std::size_t> records(const std::string& voice, std::pair<std::size_t, std::size_t> block,
                                            std::size_t trees, std::size_t floats, const char* what) {
    const auto [from, to] = block;
    // The counts themselves must fit in the block before they are read.
    if (to - from < 4 * trees) fail(std::string(what) + " is too short");
    std::size_t count = 0;
    for (std::size_t t = 0; t < trees; ++t) count += readWord(voice, from + 4 * t);
    const std::size_t first = from + 4 * trees;
    // With 2 trees holding 1 and 2 records of 7 floats, the block must be 8 + 3 * 28 = 92 bytes.
    if (first + count * floats * 4 != to) fail(std::string(what) + " does not have the size its counts give");
    return {first, count};
}

} // namespace

std::string changeVoicePitch(const std::string& voice, const PitchChange& change) {
    const Header header = readHeader(voice);
    if (header.get("IS_MSD[LF0]") != "1" || header.number("VECTOR_LENGTH[LF0]") != 1) {
        fail("the LF0 stream is not a one-value multi-space stream");
    }
    const auto windows = static_cast<std::size_t>(header.number("NUM_WINDOWS[LF0]"));
    const auto states = static_cast<std::size_t>(header.number("NUM_STATES"));
    // A record: the mean of the value and of each of its deltas, their variances, then the
    // weight of the voiced space.
    const std::size_t floats = 2 * windows + 1;
    const auto [first, count] =
        records(voice, header.range("STREAM_PDF[LF0]", voice.size()), states, floats, "LF0 pdfs");
    auto at = [&, first = first](std::size_t record, std::size_t value) {
        return first + (record * floats + value) * 4;
    };

    double sum = 0;
    std::size_t voiced = 0;
    for (std::size_t r = 0; r < count; ++r) {
        // Unvoiced records carry no real pitch, so their means would drag the centre away. A
        // weight of exactly 0.5 counts as unvoiced.
        if (readFloat(voice, at(r, floats - 1)) > 0.5f) {
            sum += readFloat(voice, at(r, 0));
            ++voiced;
        }
    }
    if (voiced == 0) fail("no voiced LF0 pdf");
    const double centre = sum / static_cast<double>(voiced);
    // The targets are natural logarithms of the frequency, so 12 semitones add log 2, which
    // doubles it.
    const double shift = change.semitones / 12.0 * std::log(2.0);
    const double k = change.range;

    // Reads below come from the untouched input and writes go to the copy.
    std::string out = voice;
    for (std::size_t r = 0; r < count; ++r) {
        // For voiced targets of 200 and 100 Hz the centre is 141.4 Hz. A range of 2 and 12
        // semitones take them to about 565.7 and 141.4 Hz. Unvoiced records are moved as well, but
        // their weight is not.
        writeFloat(out, at(r, 0), centre + k * (readFloat(voice, at(r, 0)) - centre) + shift);
        // Deltas are differences over time, so the constant shift cancels out and only the range
        // applies.
        for (std::size_t w = 1; w < windows; ++w) writeFloat(out, at(r, w), k * readFloat(voice, at(r, w)));
        for (std::size_t w = 0; w < windows; ++w) {
            writeFloat(out, at(r, windows + w), k * k * readFloat(voice, at(r, windows + w)));
        }
    }
    // The global variance keeps generated contours from flattening; it must widen with them.
    if (header.values.count("GV_PDF[LF0]")) {
        // This block has a single count, and its records are two floats, 8 bytes, long.
        const auto [gv, gvCount] = records(voice, header.range("GV_PDF[LF0]", voice.size()), 1, 2, "LF0 GV pdfs");
        for (std::size_t r = 0; r < gvCount; ++r) {
            writeFloat(out, gv + r * 8, k * k * readFloat(voice, gv + r * 8));
            // The second float is the variance of a variance, hence the fourth power: at range 2,
            // 0.1 becomes 1.6.
            writeFloat(out, gv + r * 8 + 4, k * k * k * k * readFloat(voice, gv + r * 8 + 4));
        }
    }
    // No byte was added or removed, so the positions in the header still hold.
    return out;
}

} // namespace assetgen::audio
