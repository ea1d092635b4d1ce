/*
 * Checks three audio back ends by playing through them and looking at the ids, the state and the
 * calls that come out. The recording one keeps a log of calls that the other tests can read. The
 * SDL one plays a generated tone on the dummy driver, so real loading and mixing run without
 * hardware. The starting one opens its device on a worker thread, so its tests use promises to fix
 * which side goes first, then check that queued calls and log lines arrive at the take-over.
 */
#include "counting.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/testing/recording_audio.h"
#include "pin_libraries.h"
#include "sdl/sdl_audio.h"
#include "sdl/starting_audio.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <future>
#include <set>
#include <sstream>

using engine::RecordingAudio;
using Op = engine::RecordingAudio::Op;

namespace {

// A short mono 16-bit tone, enough for the mixer to load and play.
void writeWav(const std::string& path) {
    // 2205 samples at 22050 a second make a tenth of a second of sound.
    const uint32_t rate = 22050, samples = 2205;
    // Both helpers write the integer's bytes as they lie in memory. WAV fields are little-endian,
    // so the file is only right on a little-endian host.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of format chunk and 8 of data
    // header make 36, plus 4410 bytes of samples.
    u32(o, 36 + samples * 2);
    o.write("WAVEfmt ", 8);
    // A 16-byte format chunk: PCM, one channel, the rate, 44100 bytes a second, 2 bytes a frame
    // and 16 bits a sample.
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, samples * 2);
    // The sign flips every 25 samples, so a period is 50 samples and the square wave sounds at 441
    // Hz. The cast keeps the two's complement bits of -8000.
    for (uint32_t i = 0; i < samples; ++i) u16(o, static_cast<uint16_t>((i / 25) % 2 ? 8000 : -8000));
}

} // namespace

TEST(RecordingAudio, KeepsEveryCallWithFileIdAndVolume) {
    RecordingAudio audio;
    unsigned a = audio.playEffect("Tap button.mp3");
    audio.setEffectsVolume(0.0f);
    unsigned b = audio.playEffect("other button.mp3", true);
    audio.stopEffect(a);
    audio.stopEffect(12345); // unknown: harmless
    audio.stopAllEffects();
    audio.playBackgroundMusic("music.mp3");
    audio.setBackgroundMusicVolume(0.0f);
    audio.pauseBackgroundMusic();
    EXPECT_TRUE(audio.isMusicPaused());
    audio.resumeBackgroundMusic();

    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    // Every call above makes one entry, the stop of an unknown id included, so the indexes below
    // follow the call order: 3 is the stop of the first effect, 6 the music, 9 the resume.
    ASSERT_EQ(audio.getCalls().size(), 10u);
    const auto& c = audio.getCalls();
    EXPECT_EQ(c[0].op, Op::PlayEffect);
    EXPECT_EQ(c[0].file, "Tap button.mp3");
    EXPECT_EQ(c[0].id, a);
    EXPECT_EQ(c[0].volume, 1.0f);
    EXPECT_EQ(c[2].op, Op::PlayEffect);
    EXPECT_EQ(c[2].volume, 0.0f) << "volume 0 silences, but the play is still made and recorded";
    EXPECT_TRUE(c[2].loop);
    EXPECT_EQ(c[3].op, Op::StopEffect);
    EXPECT_EQ(c[3].id, a);
    EXPECT_EQ(c[6].file, "music.mp3");
    EXPECT_EQ(c[9].op, Op::ResumeMusic);
    EXPECT_EQ(c[9].volume, 0.0f);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "music muted by volume keeps playing";
    EXPECT_EQ(audio.getPlayedEffects(), (std::vector<std::string>{"Tap button.mp3", "other button.mp3"}));
}

TEST(RecordingAudio, VolumesAreClampedToZeroToOne) {
    RecordingAudio audio;
    audio.setEffectsVolume(3.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    audio.setBackgroundMusicVolume(-1.0f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
}

class SdlAudioTest : public testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1); // no sound card needed
        m_files.setAssetDir(m_dir.path());
        writeWav(m_dir.file("beep.wav"));
    }
    TempDir m_dir;
    engine::Files m_files{""};
};

TEST_F(SdlAudioTest, PlaysRealFilesWithDistinctNonZeroIds) {
    auto audio = engine::createSdlAudio(m_files);
    pinLoadedLibraries();
    // A SilentAudio would mean no device was opened, and the rest of the test is about the real
    // mixer, so it ends here in that case.
    ASSERT_EQ(dynamic_cast<engine::SilentAudio*>(audio.get()), nullptr) << "the dummy driver should open";
    std::set<unsigned> ids;
    // The set drops duplicates, so a size of 40 proves that ids stay distinct even for plays
    // beyond the free channels.
    for (int i = 0; i < 40; ++i) ids.insert(audio->playEffect("beep.wav")); // more than the mixer's channels
    EXPECT_EQ(ids.size(), 40u);
    EXPECT_EQ(ids.count(0u), 0u);
    audio->setEffectsVolume(0.0f);
    EXPECT_NE(audio->playEffect(m_dir.file("beep.wav")), 0u) << "absolute paths work, volume 0 still gives an id";
    audio->stopEffect(*ids.begin());
    audio->stopEffect(999999);
    audio->stopAllEffects();
    audio->playBackgroundMusic("beep.wav");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

// A failed play still gives a distinct non-zero id that can be stopped. The same file fails twice
// but is logged once, and resuming music that never loaded must not make it count as playing.
TEST_F(SdlAudioTest, MissingSoundLogsOneLineNamingItAndPlayGoesOn) {
    auto audio = engine::createSdlAudio(m_files);
    pinLoadedLibraries();
    testing::internal::CaptureStderr();
    unsigned a = audio->playEffect("no such sound.mp3");
    unsigned b = audio->playEffect("no such sound.mp3");
    audio->stopEffect(a);
    audio->playBackgroundMusic("no such music.mp3");
    audio->resumeBackgroundMusic();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(countLines(log, "no such sound.mp3"), 1u) << log;
    EXPECT_EQ(countLines(log, "no such music.mp3"), 1u) << log;
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_NE(audio->playEffect("beep.wav"), 0u);
}

// The window's audio device opens beside the first frames: what the game asked for meanwhile
// must sound once it is open, and what it took back must not.
TEST(StartingAudio, CallsBeforeTheDeviceOpensAreReplayedOnIt) {
    // Holds the opener back until set_value, so the calls made before that are certain to come
    // before the device exists.
    std::promise<void> open;
    RecordingAudio* device = nullptr;
    engine::StartingAudio audio([&open, &device] {
        open.get_future().wait();
        auto real = std::make_unique<RecordingAudio>();
        // Ownership moves out on the next line, so the plain pointer is kept to inspect the
        // recorder later. The test reads it only after device() has returned.
        device = real.get();
        return std::unique_ptr<engine::Audio>(std::move(real));
    });
    audio.setEffectsVolume(0.5f);
    audio.setBackgroundMusicVolume(0.25f);
    audio.playBackgroundMusic("music.mp3", false);
    audio.pauseBackgroundMusic();
    const unsigned kept = audio.playEffect("kept.mp3", true);
    const unsigned taken = audio.playEffect("taken back.mp3");
    audio.stopEffect(taken);
    audio.preloadEffect("later.mp3");
    EXPECT_NE(kept, taken);
    EXPECT_EQ(audio.getEffectsVolume(), 0.5f);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()); // paused
    audio.poll();                                   // not started yet: nothing to take over
    audio.start();
    audio.poll(); // started, not open yet

    open.set_value();
    // set_value merely lets the opener go on, so device() has to wait for it to finish before the
    // replayed state can be checked.
    engine::Audio& real = audio.device();
    ASSERT_EQ(&real, device);
    EXPECT_EQ(real.getEffectsVolume(), 0.5f);
    EXPECT_EQ(real.getBackgroundMusicVolume(), 0.25f);
    EXPECT_EQ(device->getMusicFile(), "music.mp3");
    EXPECT_TRUE(device->isMusicPaused());
    EXPECT_EQ(device->getPlayedEffects(), std::vector<std::string>{"kept.mp3"});
    // The replay ends with the kept effect, so the last recorded call holds the id the device gave
    // it, which may differ from the one handed out earlier.
    const unsigned deviceId = device->getCalls().back().id;

    audio.stopEffect(kept); // an id handed out before the device opened reaches its sound
    EXPECT_EQ(device->getCalls().back().op, Op::StopEffect);
    EXPECT_EQ(device->getCalls().back().id, deviceId);
    const unsigned now = audio.playEffect("now.mp3");
    EXPECT_EQ(device->getCalls().back().id, now); // from here on the device's own ids
}

// Opening the device may log (no device, a missing library); the log and whatever watches it
// belong to the main thread, so those lines are written there, when the device is taken over.
TEST(StartingAudio, WhatOpeningLoggedIsWrittenOnTheMainThreadAtTheTakeOver) {
    engine::clearLog();
    std::promise<void> logged;
    engine::StartingAudio audio([&logged] {
        engine::log("audio: no device here");
        // Set after the log call, so once the wait below returns the line has surely been logged,
        // and its absence from the main log means it was held back, not late.
        logged.set_value();
        return std::unique_ptr<engine::Audio>(std::make_unique<RecordingAudio>());
    });
    audio.start();
    logged.get_future().wait();
    EXPECT_FALSE(engine::logContains("no device here")) << "written from the worker";
    audio.device();
    EXPECT_EQ(countLines(engine::logLines(), "no device here"), 1u);
}
