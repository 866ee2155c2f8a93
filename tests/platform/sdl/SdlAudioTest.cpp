/*
 * Checks two audio outputs against short WAV files written to a temporary folder: SilentAudio,
 * whose clock the test moves by hand with advance(), and the SDL_mixer one from makeSdlAudio. In
 * both, play() gives a positive voice id, or 0 for a clip that does not exist, and that id is what
 * the later calls use. The fixture makes the clips afresh for each test and removes them after it.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace eng {
namespace {

namespace fs = std::filesystem;

// A 16-bit mono PCM WAV of the given length.
void writeWav(const fs::path& path, double seconds, int rate = 22050) {
    // Half a second at 22050 Hz is 11025 samples, or 22050 bytes of data.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // WAV fields are little-endian and these go out in the host's byte order, so the helper needs
    // a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // A sawtooth from 0 to 14700 that repeats every 50 samples, 441 times a second at the default
    // rate.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 50) * 300));
}

class SdlAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side out of each other's folders.
        dir = fs::temp_directory_path() /
              ("fd_audio_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        writeWav(dir / "engine.wav", 0.5);
        writeWav(dir / "click.wav", 0.1);
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code a failed clean-up does not throw.
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(SdlAudio, SilentOutputTimesVoicesByTheirClipLength) {
    SilentAudio audio(dir.string());
    const int once = audio.play("engine", 1, false);
    const int loop = audio.play("engine", 1, true);
    ASSERT_GT(once, 0);
    ASSERT_GT(loop, 0);
    EXPECT_NE(once, loop);
    EXPECT_EQ(audio.play("no_such_clip", 1, true), 0);
    EXPECT_FALSE(audio.isPlaying(0));

    // The clip lasts 0.5 s: 0.3 s leaves it playing, the 5 s spent paused do not count, and
    // another 0.3 s makes 0.6 and ends it.
    audio.advance(0.3f);
    EXPECT_TRUE(audio.isPlaying(once));
    audio.pauseAll(true);
    audio.advance(5.0f);
    EXPECT_TRUE(audio.isPlaying(once)) << "paused voices do not run out";
    audio.pauseAll(false);
    audio.advance(0.3f);
    EXPECT_FALSE(audio.isPlaying(once));
    EXPECT_TRUE(audio.isPlaying(loop));

    audio.stop(loop);
    EXPECT_FALSE(audio.isPlaying(loop));
    audio.playOneShot("click", 1);  // accepted, and nothing to track
    audio.stop(12345);              // unknown voices are ignored
}

TEST_F(SdlAudio, MixerTracksVoicesApartFromOneShots) {
    // The dummy driver gives a real mixer without a sound card.
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the setenv below may invalidate the pointer getenv gave.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver has to be chosen before the device opens; the old setting is put back straight
    // after, so that other tests in the process keep theirs.
    std::unique_ptr<AudioOutput> audio = makeSdlAudio(dir.string());
    if (before) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec gives 0 when no audio device is open.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) GTEST_SKIP() << "no mixer device";

    const int engine = audio->play("engine", 0.8f, true);
    ASSERT_GT(engine, 0);
    EXPECT_TRUE(audio->isPlaying(engine));
    EXPECT_EQ(audio->play("no_such_clip", 1, true), 0);
    // More one-shots than the first batch of channels: none of them takes the engine's.
    for (int i = 0; i < 40; ++i) audio->playOneShot("click", 1);
    EXPECT_TRUE(audio->isPlaying(engine));
    const int second = audio->play("engine", 1, true);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, engine);

    audio->pauseAll(true);
    EXPECT_TRUE(audio->isPlaying(engine)) << "a paused voice is still the source's voice";
    const int whilePaused = audio->play("engine", 1, true);
    EXPECT_TRUE(audio->isPlaying(whilePaused));
    audio->pauseAll(false);

    audio->setVolume(engine, 0.2f);
    audio->stop(engine);
    EXPECT_FALSE(audio->isPlaying(engine));
    EXPECT_TRUE(audio->isPlaying(second));
    // The old id must not reach a voice that is still running.
    audio->stop(engine);  // twice is harmless
    EXPECT_TRUE(audio->isPlaying(second));
}

}  // namespace
}  // namespace eng
