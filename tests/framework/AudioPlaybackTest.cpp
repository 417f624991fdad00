#include "support/AudioDiskOutput.h"

#include "framework/AudioMixer.h"
#include "framework/Framework.h"
#include "support/TempDirectory.h"

#include <SDL3/SDL_audio.h>
#include <SDL3/SDL_hints.h>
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

    // Where a call lands in the output: what it changes begins between `before`
    // and `Settled()`, however long the test thread was held up around it.
    struct Mark
    {
      std::size_t before = 0;
      std::size_t after = 0;
      std::size_t Settled() const { return after + Latency; }
    };

    template <typename Call>
    Mark Marked(Call call)
    {
      Mark mark;
      mark.before = mOutput.FrameCount();
      call();
      mark.after = mOutput.FrameCount();
      return mark;
    }

    // All the output in which a sound started by the marked call can be heard.
    std::vector<Sint16> SoundAfter(const Mark& mark)
    {
      return Listen(mark.before, mark.Settled() - mark.before + SoundFrames + Latency);
    }

    // The level of a window starting `seconds` after `first`.
    double Level(std::size_t first, double seconds, double length = 0.1)
    {
      return Rms(Listen(first + Frames(seconds), Frames(length)));
    }

    AudioDiskOutput mOutput;
    Framework mFramework;
    std::shared_ptr<AudioChunk> mSound;
    std::shared_ptr<AudioMusic> mMusic;
  };

  // The first and the last frame with any sound in samples read from `first`.
  struct Span
  {
    std::size_t begin = 0;
    std::size_t end = 0;
  };

  Span SoundSpan(const std::vector<Sint16>& samples, std::size_t first)
  {
    Span span{first + samples.size() / 2, first};
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
      if (samples[i] != 0)
      {
        span.begin = std::min(span.begin, first + i / 2);
        span.end = first + i / 2;
      }
    }
    return span;
  }
}

TEST_F(AudioPlaybackTest, EffectPlaysOnceInStereoAtItsLevel)
{
  StartAudio();
  const auto samples = SoundAfter(Marked([&] { mFramework.PlaySound(mSound.get()); }));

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

  double fullMusic = 0.0;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.setting);
    Settings().sfxVolume = c.setting;
    Settings().musicVolume = c.setting;
    StartAudio();
    EXPECT_EQ(Mixer().EffectsVolume(), c.volume);
    EXPECT_EQ(Mixer().MusicVolume(), c.volume);

    const Loudness sound = MeasureLoudness(SoundAfter(Marked([&] { mFramework.PlaySound(mSound.get()); })));
    if (c.volume == 0)
      EXPECT_EQ(sound.frames, 0u);
    else
      EXPECT_NEAR(sound.level, SoundLevel * c.volume / 128, 20);

    const Mark music = Marked([&] { mFramework.PlayMusic(mMusic.get(), false); });
    const double musicLevel = Level(music.Settled(), 0.0, 0.2);
    if (c.volume == 128)
      fullMusic = musicLevel;
    EXPECT_NEAR(musicLevel / fullMusic, c.volume / 128.0, 0.01);
    mFramework.CleanUp();
  }
}

TEST_F(AudioPlaybackTest, MusicLoopsPastItsEnd)
{
  StartAudio();
  const Mark play = Marked([&] { mFramework.PlayMusic(mMusic.get(), false); });

  // Three times the music's length, in windows of 50 ms.
  const auto samples = Listen(play.Settled(), Frames(1.5));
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
  const Mark play = Marked([&] { mFramework.PlayMusic(mMusic.get(), true); });
  // The first frames of a fade from silence round to zero; the onset is a few frames late.
  const std::size_t onset =
    SoundSpan(Listen(play.before, play.Settled() - play.before + Frames(0.05)), play.before).begin;
  ASSERT_LT(onset, play.Settled() + 64);

  const double full = Level(onset, 3.3, 0.2);
  EXPECT_GT(full, 8000.0);
  EXPECT_LT(Level(onset, 0.0), 0.03 * full);
  EXPECT_NEAR(Level(onset, 1.45), 0.5 * full, 0.04 * full);
  double previous = 0.0;
  for (double seconds = 0.25; seconds < 2.9; seconds += 0.25)
  {
    const double level = Level(onset, seconds);
    EXPECT_GT(level, previous + 0.04 * full) << seconds << " s";
    previous = level;
  }
  EXPECT_LT(Level(onset, 2.7), 0.95 * full);
  EXPECT_NEAR(Level(onset, 3.05), full, 0.02 * full);
  EXPECT_EQ(Mixer().FadingMusic(), MusicFade::None);
}

TEST_F(AudioPlaybackTest, FadeOutEndsInSilenceWithinThreeSeconds)
{
  StartAudio();
  const Mark play = Marked([&] { mFramework.PlayMusic(mMusic.get(), false); });
  const double full = Level(play.Settled(), 0.0, 0.2);

  const Mark fade = Marked([&] { mFramework.StopMusic(true); });
  const Span span = SoundSpan(Listen(fade.before, fade.Settled() - fade.before + Frames(3.6)), fade.before);
  EXPECT_GE(span.end, fade.before + Frames(2.95));
  EXPECT_LE(span.end, fade.Settled() + Frames(3.0));

  // A linear fade from full level: half way down after 1.5 s.
  const std::size_t fadeStart = span.end - Frames(3.0);
  EXPECT_NEAR(Level(fadeStart, 0.25), 0.92 * full, 0.04 * full);
  EXPECT_NEAR(Level(fadeStart, 1.45), 0.5 * full, 0.04 * full);
  EXPECT_FALSE(Mixer().PlayingMusic());
  EXPECT_EQ(Mixer().FadingMusic(), MusicFade::None);
}

TEST_F(AudioPlaybackTest, PauseSilencesTheMusicAndResumeContinuesIt)
{
  StartAudio();
  const Mark play = Marked([&] { mFramework.PlayMusic(mMusic.get(), false); });
  const double full = Level(play.Settled(), 0.0);

  const Mark pause = Marked([&] { EXPECT_TRUE(mFramework.PauseMusic()); });
  EXPECT_TRUE(Mixer().PausedMusic());
  EXPECT_TRUE(Mixer().PlayingMusic());
  EXPECT_EQ(Rms(Listen(pause.Settled(), Frames(0.5))), 0.0);

  const Mark resume = Marked([&] { EXPECT_TRUE(mFramework.ResumeMusic()); });
  EXPECT_FALSE(Mixer().PausedMusic());
  EXPECT_NEAR(Level(resume.Settled(), 0.0), full, 0.05 * full);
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
    const auto samples = SoundAfter(Marked([&] { mFramework.PlaySound(mSound.get()); }));
    EXPECT_EQ(MeasureLoudness(samples).frames > 0, c.heard);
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
  const Mark resume = Marked([&] { mixer.ResumeMusic(); });
  Listen(resume.Settled(), Frames(0.5));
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
  // Five seconds of sound, played in real time, keep every channel busy while the test looks.
  const Vellmarch::Test::TempDirectory directory;
  const auto longSound = AudioChunk::Load(directory.Write("long.wav", SilentWav(5)).string());
  ASSERT_TRUE(longSound);
  SDL_SetHintWithPriority(SDL_HINT_AUDIO_DISK_TIMESCALE, "1", SDL_HINT_OVERRIDE);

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
  const auto samples = SoundAfter(Marked([&] { mFramework.PlaySound(mSound.get()); }));
  EXPECT_GT(MeasureLoudness(samples).frames, 0u);
}
