/*
 * Tests that a framework whose audio cannot open stays fully usable with audio off. Each case
 * forces a different failure through SDL hints: an unknown driver fails at the subsystem, while
 * the disk driver with an output file in a folder that does not exist gets further and fails when
 * the mixer opens. InitAudioSubSystem must return false, print a prefixed line with SDL's reason
 * to stderr, and leave no mixer or audio subsystem behind, after which every play, stop, pause and
 * resume call must do nothing.
 */
#include "framework/AudioChunk.h"
#include "framework/AudioMusic.h"
#include "framework/Framework.h"

#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_init.h>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

using namespace Vellmarch;

namespace
{
  const std::string FixtureDirectory = VELLMARCH_TEST_DATA_DIR "/audio/";

  // Redirects std::cerr into a string for its lifetime and puts the old buffer back on
  // destruction; copying is deleted so that buffer is restored only once.
  class CapturedErrorStream
  {
  public:
    // mText is declared before mPrevious, so it is already built when its buffer is handed to cerr
    // here.
    CapturedErrorStream() : mPrevious(std::cerr.rdbuf(mText.rdbuf())) {}
    ~CapturedErrorStream() { std::cerr.rdbuf(mPrevious); }
    CapturedErrorStream(const CapturedErrorStream&) = delete;
    CapturedErrorStream& operator=(const CapturedErrorStream&) = delete;

    std::string Text() const { return mText.str(); }

  private:
    std::ostringstream mText;
    std::streambuf* mPrevious;
  };
}

TEST(AudioUnavailableTest, OpeningFailsWithItsMessageAndEveryOperationDoesNothing)
{
  const struct
  {
    const char* driver;
    const char* outputFile;
    const char* message;
  } cases[] = {
    {"no-such-driver", "", "Could not initialize SDL sub system: "},
    {"disk", "/no-such-folder/output.raw", "Could not initialize SDL_mixer: "},
  };
  const auto sound = AudioChunk::Load(FixtureDirectory + "level.wav");
  const auto music = AudioMusic::Load(FixtureDirectory + "tone.ogg");
  ASSERT_TRUE(sound && music);

  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.driver);
    // Override priority so an environment setting cannot replace the forced driver; both hints are
    // reset after the loop.
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, c.driver, SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DISK_OUTPUT_FILE, c.outputFile, SDL_HINT_OVERRIDE);
    Framework framework;
    framework.mGameSettings = std::make_unique<GameSettings>();
    framework.mGameSettings->musicEnabled = true;
    framework.mGameSettings->sfxEnabled = true;
    {
      const CapturedErrorStream errors;
      EXPECT_FALSE(framework.InitAudioSubSystem());
      const std::string text = errors.Text();
      // rfind from position 0 is a starts-with test; the size check below makes sure text follows
      // the prefix besides the final newline.
      EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
      EXPECT_GT(text.size(), std::string(c.message).size() + 1) << "SDL's reason is missing";
      EXPECT_EQ(text.back(), '\n');
    }
    EXPECT_FALSE(framework.mAudioInitialized);
    EXPECT_EQ(framework.GetMixer(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // Both switches on, so each call below would reach the mixer if one existed.
    framework.mMusicOn = true;
    framework.mSFXOn = true;
    framework.PlaySound(sound.get());
    framework.PlayMusic(music.get(), true);
    framework.StopSounds();
    framework.StopMusic(true);
    framework.StopMusic(false);
    EXPECT_FALSE(framework.PauseMusic());
    EXPECT_FALSE(framework.ResumeMusic());
    framework.CleanUp();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  }
  SDL_ResetHint(SDL_HINT_AUDIO_DRIVER);
  SDL_ResetHint(SDL_HINT_AUDIO_DISK_OUTPUT_FILE);
}
