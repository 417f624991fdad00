#include "AudioDiskOutput.h"

#include "framework/AudioMixer.h"
#include "framework/Framework.h"
#include "support/TempDirectory.h"

#include <SDL3/SDL_audio.h>
#include <SDL3/SDL_init.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Vellmarch;
using Vellmarch::Test::AudioDiskOutput;
using Vellmarch::Test::Frames;
using Vellmarch::Test::Rms;

namespace
{
  const std::string FixtureDirectory = VELLMARCH_TEST_DATA_DIR "/audio/";
  // level.wav holds this level for 0.1 s; tone.ogg is 0.5 s of a steady tone.
  constexpr int SoundLevel = 16000;
  constexpr std::size_t SoundFrames = Frames(0.1);
  constexpr std::size_t Latency = AudioDiskOutput::Latency;

  // Frames whose left sample is off silence, and the median level of those.
  struct Loudness
  {
    std::size_t frames = 0;
    int level = 0;
  };

  Loudness MeasureLoudness(const std::vector<Sint16>& samples)
  {
    std::vector<int> levels;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2)
    {
      if (std::abs(samples[i]) > 100)
        levels.push_back(std::abs(samples[i]));
    }
    if (levels.empty())
      return {};
    std::nth_element(levels.begin(), levels.begin() + static_cast<long>(levels.size() / 2), levels.end());
    return {levels.size(), levels[levels.size() / 2]};
  }

  // Mono 8-bit PCM at 8000 Hz.
  std::string SilentWav(int seconds)
  {
    const Uint32 dataBytes = static_cast<Uint32>(seconds) * 8000;
    auto u32 = [](Uint32 value) {
      return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                         static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
    };
    const std::string format = u32(16) + std::string("\x01\x00\x01\x00", 4) + u32(8000) + u32(8000) +
                               std::string("\x01\x00\x08\x00", 4);
    return "RIFF" + u32(36 + dataBytes) + "WAVEfmt " + format + "data" + u32(dataBytes) +
           std::string(dataBytes, '\x80');
  }

  class AudioPlaybackTest : public ::testing::Test
  {
  protected:
    void SetUp() override
    {
      mSound = AudioChunk::Load(FixtureDirectory + "level.wav");
      mMusic = AudioMusic::Load(FixtureDirectory + "tone.ogg");
      ASSERT_TRUE(mSound && mMusic);
      mFramework.mGameSettings = std::make_unique<GameSettings>();
      Settings().musicVolume = 1.0f;
      Settings().sfxVolume = 1.0f;
      Settings().musicEnabled = true;
      Settings().sfxEnabled = true;
    }

    GameSettings& Settings() { return *mFramework.mGameSettings; }
    AudioMixer& Mixer() { return *mFramework.GetMixer(); }

    void StartAudio()
    {
      ASSERT_TRUE(mFramework.InitAudioSubSystem());
      SDL_AudioSpec spec{};
      ASSERT_TRUE(SDL_GetAudioDeviceFormat(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, nullptr));
      ASSERT_EQ(spec.format, SDL_AUDIO_S16LE);
      ASSERT_EQ(spec.channels, 2);
      ASSERT_EQ(spec.freq, 44100);
      ASSERT_TRUE(mOutput.WaitForFrames(1));
    }

    // The output from `first` on, once everything mixed up to its end is written.
    std::vector<Sint16> Listen(std::size_t first, std::size_t count)
    {
      EXPECT_TRUE(mOutput.WaitForFrames(first + count + Latency));
      return mOutput.Read(first, count);
    }

    std::size_t SoundFramesHeardFrom(std::size_t first)
    {
      return MeasureLoudness(Listen(first, SoundFrames + 2 * Latency)).frames;
    }

    // The music level over a window that starts `seconds` after the call made at `first`.
    double MusicRms(std::size_t first, double seconds, double length = 0.1)
    {
      return Rms(Listen(first + Frames(seconds), Frames(length)));
    }

    AudioDiskOutput mOutput;
    Framework mFramework;
    std::shared_ptr<AudioChunk> mSound;
    std::shared_ptr<AudioMusic> mMusic;
  };
}

TEST_F(AudioPlaybackTest, EffectPlaysOnceInStereoAtItsLevel)
{
  StartAudio();
  const std::size_t start = mOutput.FrameCount();
  mFramework.PlaySound(mSound.get());
  const auto samples = Listen(start, SoundFrames + 2 * Latency);

  const Loudness loudness = MeasureLoudness(samples);
  EXPECT_NEAR(static_cast<double>(loudness.frames), static_cast<double>(SoundFrames), 10.0);
  EXPECT_NEAR(loudness.level, SoundLevel, 20);
  for (std::size_t i = 0; i < samples.size(); i += 2)
    ASSERT_EQ(samples[i], samples[i + 1]) << "frame " << i / 2;
}

TEST_F(AudioPlaybackTest, VolumeSettingsGiveTruncatedMixerVolumesThatScaleTheOutput)
{
  const struct
  {
    float setting;
    int volume;
  } cases[] = {{1.0f, 128}, {0.999f, 127}, {0.5f, 64}, {0.0f, 0}};

  double fullMusicRms = 0.0;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.setting);
    Settings().sfxVolume = c.setting;
    Settings().musicVolume = c.setting;
    StartAudio();
    EXPECT_EQ(Mixer().EffectsVolume(), c.volume);
    EXPECT_EQ(Mixer().MusicVolume(), c.volume);

    const std::size_t soundStart = mOutput.FrameCount();
    mFramework.PlaySound(mSound.get());
    const Loudness loudness = MeasureLoudness(Listen(soundStart, SoundFrames + 2 * Latency));
    if (c.volume == 0)
      EXPECT_EQ(loudness.frames, 0u);
    else
      EXPECT_NEAR(loudness.level, SoundLevel * c.volume / 128, 20);

    const std::size_t musicStart = mOutput.FrameCount();
    mFramework.PlayMusic(mMusic.get(), false);
    const double musicRms = MusicRms(musicStart + Latency, 0.0, 0.2);
    if (c.volume == 128)
      fullMusicRms = musicRms;
    EXPECT_NEAR(musicRms / fullMusicRms, c.volume / 128.0, 0.01);
    mFramework.CleanUp();
  }
}

TEST_F(AudioPlaybackTest, MusicLoopsPastItsEnd)
{
  StartAudio();
  const std::size_t start = mOutput.FrameCount() + Latency;
  mFramework.PlayMusic(mMusic.get(), false);

  // Three times the music's length, in windows of 50 ms.
  const auto samples = Listen(start, Frames(1.5));
  const double overall = Rms(samples);
  EXPECT_GT(overall, 8000.0);
  const std::size_t window = 2 * Frames(0.05);
  for (std::size_t first = 0; first + window <= samples.size(); first += window)
  {
    const std::vector<Sint16> part(samples.begin() + static_cast<long>(first),
                                   samples.begin() + static_cast<long>(first + window));
    ASSERT_GT(Rms(part), 0.9 * overall) << "at " << first / 2 << " frames";
  }
  EXPECT_TRUE(Mixer().PlayingMusic());
}

TEST_F(AudioPlaybackTest, FadeInRisesOverThreeSeconds)
{
  StartAudio();
  const std::size_t start = mOutput.FrameCount();
  mFramework.PlayMusic(mMusic.get(), true);
  EXPECT_EQ(Mixer().FadingMusic(), MusicFade::In);

  const double full = MusicRms(start, 3.3, 0.2);
  EXPECT_GT(full, 8000.0);
  EXPECT_LT(MusicRms(start, 0.0, 0.2), 0.05 * full);
  EXPECT_NEAR(MusicRms(start, 1.45), 0.5 * full, 0.05 * full);
  double previous = 0.0;
  for (double seconds = 0.25; seconds < 2.9; seconds += 0.25)
  {
    const double level = MusicRms(start, seconds);
    EXPECT_GT(level, previous + 0.04 * full) << seconds << " s";
    previous = level;
  }
  EXPECT_LT(previous, full);
  EXPECT_EQ(Mixer().FadingMusic(), MusicFade::None);
}

TEST_F(AudioPlaybackTest, FadeOutEndsInSilenceWithinThreeSeconds)
{
  StartAudio();
  mFramework.PlayMusic(mMusic.get(), false);
  const std::size_t start = mOutput.FrameCount();
  const double full = MusicRms(start + Latency, 0.0);
  ASSERT_TRUE(mOutput.WaitForFrames(start + Frames(0.3)));

  const std::size_t fadeStart = mOutput.FrameCount();
  mFramework.StopMusic(true);
  EXPECT_EQ(Mixer().FadingMusic(), MusicFade::Out);
  EXPECT_TRUE(Mixer().PlayingMusic());

  EXPECT_GT(MusicRms(fadeStart, 0.1), 0.9 * full);
  EXPECT_NEAR(MusicRms(fadeStart, 1.45), 0.5 * full, 0.05 * full);
  const auto tail = Listen(fadeStart, Frames(3.6));
  std::size_t lastSound = 0;
  for (std::size_t i = 0; i < tail.size(); ++i)
  {
    if (tail[i] != 0)
      lastSound = i / 2;
  }
  EXPECT_GT(lastSound, Frames(2.9));
  EXPECT_LT(lastSound, Frames(3.0) + Latency);
  EXPECT_FALSE(Mixer().PlayingMusic());
  EXPECT_EQ(Mixer().FadingMusic(), MusicFade::None);
}

TEST_F(AudioPlaybackTest, PauseSilencesTheMusicAndResumeContinuesIt)
{
  StartAudio();
  mFramework.PlayMusic(mMusic.get(), false);
  const double full = MusicRms(mOutput.FrameCount() + Latency, 0.0);

  const std::size_t pause = mOutput.FrameCount();
  EXPECT_TRUE(mFramework.PauseMusic());
  EXPECT_TRUE(Mixer().PausedMusic());
  EXPECT_TRUE(Mixer().PlayingMusic());
  EXPECT_EQ(Rms(Listen(pause + Latency, Frames(0.5))), 0.0);

  const std::size_t resume = mOutput.FrameCount();
  EXPECT_TRUE(mFramework.ResumeMusic());
  EXPECT_FALSE(Mixer().PausedMusic());
  EXPECT_NEAR(MusicRms(resume + Latency, 0.0), full, 0.05 * full);
}

// The switches (set at once by the audio menu) and the stored settings (set on
// confirming it) differ only while that menu is open.
TEST_F(AudioPlaybackTest, EffectsSoundWhileEitherTheSwitchOrTheStoredSettingIsOn)
{
  StartAudio();
  const struct
  {
    bool switchOn;
    bool stored;
    bool heard;
  } cases[] = {{true, true, true}, {false, true, true}, {true, false, true}, {false, false, false}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "switch " << c.switchOn << ", stored " << c.stored);
    mFramework.mSFXOn = c.switchOn;
    Settings().sfxEnabled = c.stored;
    const std::size_t start = mOutput.FrameCount();
    mFramework.PlaySound(mSound.get());
    EXPECT_EQ(SoundFramesHeardFrom(start) > 0, c.heard);
  }
}

TEST_F(AudioPlaybackTest, MusicSwitchRulesOfPlayPauseAndResume)
{
  Settings().musicEnabled = false;
  Settings().sfxEnabled = true;
  StartAudio();
  EXPECT_FALSE(mFramework.mMusicOn);
  EXPECT_TRUE(mFramework.mSFXOn);

  // Music off from the start: nothing plays, and resuming says so, so that the
  // audio menu knows to start the music when it is switched on.
  mFramework.PlayMusic(mMusic.get(), true);
  EXPECT_FALSE(Mixer().PlayingMusic());
  mFramework.mMusicOn = true;
  EXPECT_FALSE(mFramework.ResumeMusic());
  mFramework.PlayMusic(mMusic.get(), false);
  EXPECT_TRUE(Mixer().PlayingMusic());

  // Switched off while the stored setting is off too: paused, but reported as not paused.
  mFramework.mMusicOn = false;
  EXPECT_FALSE(mFramework.PauseMusic());
  EXPECT_TRUE(Mixer().PausedMusic());
  // Resuming with music off leaves it paused and reports that music is there.
  EXPECT_TRUE(mFramework.ResumeMusic());
  EXPECT_TRUE(Mixer().PausedMusic());
  // With the stored setting on, the switch alone decides nothing for resuming.
  Settings().musicEnabled = true;
  EXPECT_TRUE(mFramework.ResumeMusic());
  EXPECT_FALSE(Mixer().PausedMusic());

  // PlayMusic with music off still stops what plays.
  Settings().musicEnabled = false;
  mFramework.PlayMusic(mMusic.get(), false);
  EXPECT_FALSE(Mixer().PlayingMusic());
}

TEST_F(AudioPlaybackTest, MixerMusicStatesThroughFadesPauseAndHalt)
{
  StartAudio();
  AudioMixer& mixer = Mixer();
  EXPECT_FALSE(mixer.FadeOutMusic(3000));
  mixer.PauseMusic();
  EXPECT_FALSE(mixer.PausedMusic());

  // Paused at once, so nothing moves while the states are read.
  mixer.PlayMusic(*mMusic, 3000);
  mixer.PauseMusic();
  EXPECT_TRUE(mixer.PlayingMusic());
  EXPECT_EQ(mixer.FadingMusic(), MusicFade::In);
  EXPECT_TRUE(mixer.FadeOutMusic(3000));
  EXPECT_EQ(mixer.FadingMusic(), MusicFade::Out);

  // The fade-out turned around from the fade-in's low level, so it ends soon after resuming.
  const std::size_t resume = mOutput.FrameCount();
  mixer.ResumeMusic();
  Listen(resume, Frames(0.5));
  EXPECT_FALSE(mixer.PlayingMusic());

  mixer.PlayMusic(*mMusic, 0);
  mixer.PauseMusic();
  mFramework.StopMusic(false);
  EXPECT_FALSE(mixer.PlayingMusic());
  EXPECT_FALSE(mixer.PausedMusic());
  EXPECT_EQ(mixer.FadingMusic(), MusicFade::None);
  // Stopping with a fade when nothing plays returns at once.
  mFramework.StopMusic(true);
  EXPECT_FALSE(mixer.PlayingMusic());
}

TEST_F(AudioPlaybackTest, EffectsTakeTheFirstIdleChannelAndStopTogether)
{
  // Five seconds of sound keep every channel busy while the test looks.
  const Vellmarch::Test::TempDirectory directory;
  const auto longSound = AudioChunk::Load(directory.Write("long.wav", SilentWav(5)).string());
  ASSERT_TRUE(longSound);

  StartAudio();
  AudioMixer& mixer = Mixer();
  for (int channel = 0; channel < AudioMixer::ChannelCount; ++channel)
    ASSERT_EQ(mixer.PlayChannel(AudioMixer::AllChannels, *longSound), channel);
  EXPECT_EQ(mixer.PlayChannel(AudioMixer::AllChannels, *longSound), -1);
  mixer.HaltChannel(5);
  EXPECT_EQ(mixer.PlayChannel(AudioMixer::AllChannels, *longSound), 5);

  mFramework.StopSounds();
  for (int channel = 0; channel < AudioMixer::ChannelCount; ++channel)
    EXPECT_FALSE(mixer.ChannelPlaying(channel)) << channel;
}

TEST_F(AudioPlaybackTest, CleanUpClosesTheDeviceAndAudioCanOpenAgain)
{
  StartAudio();
  mFramework.PlayMusic(mMusic.get(), false);
  mFramework.CleanUp();
  EXPECT_FALSE(mFramework.mAudioInitialized);
  EXPECT_EQ(mFramework.GetMixer(), nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

  StartAudio();
  const std::size_t start = mOutput.FrameCount();
  mFramework.PlaySound(mSound.get());
  EXPECT_GT(SoundFramesHeardFrom(start), 0u);
}
