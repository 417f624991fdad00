// The audio settings menu with the real menu files and sounds: the language switches the
// texts at once, the switches and volumes are heard at once, "OK" stores and writes them,
// "Cancel" puts the stored state back; and what the device plays, read from SDL's disk
// driver.
#include "SettingsMenuTestSupport.h"

#include "framework/AudioMixer.h"
#include "resources/MusicHandle.h"
#include "resources/ResourceManager.h"
#include "states/AudioSettingsState.h"
#include "states/SettingsState.h"
#include "support/AudioDiskOutput.h"
#include "text/LocalizationManager.h"

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Positions in the audio settings menu file.
  constexpr int Language = 0;
  constexpr int Music = 1;
  constexpr int SoundEffects = 2;
  constexpr int MusicVolume = 3;
  constexpr int SoundEffectsVolume = 4;
  constexpr int OK = 5;
  constexpr int Cancel = 6;

  class AudioSettingsTest : public SettingsMenuTest
  {
  protected:
    // Opens the hub with the music name. Two Down presses and Return from the hub's first item
    // reach the audio entry, and the newest state must then be the audio menu.
    AudioSettingsState& OpenAudio(const std::string& music = "theme.ogg")
    {
      OpenSettings(music);
      services.KeyDown(SDL_SCANCODE_DOWN);
      services.KeyDown(SDL_SCANCODE_DOWN);
      services.KeyDown(SDL_SCANCODE_RETURN);
      return Newest<AudioSettingsState>();
    }

    // The audio menu again from the hub, which keeps its selection on the audio item.
    AudioSettingsState& ReopenAudio()
    {
      // Return alone reopens the menu, so this only works once the audio menu has closed back to
      // the hub.
      services.KeyDown(SDL_SCANCODE_RETURN);
      return Newest<AudioSettingsState>();
    }

    // The main menu's music, as it plays when the hub is opened from there.
    void PlayMenuMusic()
    {
      const MusicHandle* music =
          services.Context().resourceManager->GetResource<MusicHandle>(ResourceType::Music, "theme.ogg");
      GetFramework().PlayMusic(music->mMusic.get(), false);
    }

    // With repeat set, each press arrives as a held key. The sliders accept such presses, while
    // the language item ignores them.
    void Press(SDL_Scancode key, int times, bool repeat = false)
    {
      for (int press = 0; press < times; ++press)
        services.KeyDown(key, repeat);
    }

    AudioMixer& Mixer() { return *GetFramework().GetMixer(); }
    std::string Text(const std::string& item)
    {
      return services.Context().localizationManager->GetString("AudioSettingsMenu", item);
    }
  };
}

TEST_F(AudioSettingsTest, TheHubHandsTheMusicNameOnToTheAudioMenu)
{
  for (const std::string music : {"theme.ogg", "ingame.ogg"})
  {
    AudioSettingsState& menu = OpenAudio(music);
    EXPECT_EQ(menu.GetMusicFileName(), music);
    // Escape returns to the hub and Return opens the menu again. The two later Escapes close the
    // menu and then the hub, so each round starts with an empty state stack.
    services.KeyDown(SDL_SCANCODE_ESCAPE);
    services.KeyDown(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Newest<AudioSettingsState>().GetMusicFileName(), music) << "the hub keeps the name after a visit";
    services.KeyDown(SDL_SCANCODE_ESCAPE);
    services.KeyDown(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(services.Manager().IsEmpty());
  }
}

TEST_F(AudioSettingsTest, TheLanguageSwitchesTheTextsAtOnceCancelTurnsItBackAndOKStoresIt)
{
  AudioSettingsState& menu = OpenAudio();
  EXPECT_EQ(menu.GetNavigator().GetCurrentMenuItem(), Language);
  EXPECT_EQ(menu.GetLanguageName(), "English");
  EXPECT_EQ(Text("Title"), "Audio and language");
  services.Render();
  // The English frame is kept, so the German frame can be compared against it.
  const std::vector<std::uint8_t> english = services.ReadFrame();

  services.KeyDown(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(menu.GetLanguageName(), "Deutsch");
  EXPECT_EQ(Text("Title"), "Ton und Sprache") << "the texts change at once";
  services.Render();
  services.SaveShotIfAsked("audio_settings_german");
  EXPECT_FALSE(services.ReadFrame() == english) << "the menu is drawn in the new language";
  // Right steps through the languages in this order. The fifth press meets the end of the list and
  // stays on Italiano instead of wrapping round to English.
  const struct
  {
    const char* name;
    const char* title;
  } following[] = {{"Fran\\u00e7ais", "Son et langue"},
                   {"Espa\\u00f1ol", "Sonido e idioma"},
                   {"Italiano", "Audio e lingua"},
                   {"Italiano", "Audio e lingua"}}; // the last language stays
  for (const auto& language : following)
  {
    services.KeyDown(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(menu.GetLanguageName(), language.name);
    EXPECT_EQ(Text("Title"), language.title);
  }
  // A repeated press of Left is ignored, so the language does not step back.
  services.KeyDown(SDL_SCANCODE_LEFT, true);
  EXPECT_EQ(menu.GetLanguageName(), "Italiano") << "a held key changes the language once";

  // Cancel puts back both the texts and the stored language, which was never changed from
  // "english".
  MoveTo(menu, Cancel);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(Text("Title"), "Audio and language");
  EXPECT_EQ(Settings().languageID, "english");

  AudioSettingsState& again = ReopenAudio();
  // The gamepad's D-pad right acts like the Right key and picks German. The line checked below has
  // the section header and CRLF line endings.
  services.ButtonDown(SDL_GAMEPAD_BUTTON_DPAD_RIGHT);
  MoveTo(again, OK);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(Settings().languageID, "german");
  EXPECT_NE(ReadSettingsFile().find("[Audio]\r\nLanguageID=german\r\n"), std::string::npos) << ReadSettingsFile();
}

TEST_F(AudioSettingsTest, VolumesAreHeardAtOnceRestoredByCancelAndStoredByOK)
{
  AudioSettingsState& menu = OpenAudio();
  // The stored 0.75 of the mixer's full 128 gives 96; the effects start at full volume.
  ASSERT_EQ(Mixer().MusicVolume(), 96) << "0.75 of 128";
  ASSERT_EQ(Mixer().EffectsVolume(), 128);
  MoveTo(menu, MusicVolume);
  // From 75 percent, 30 presses would reach 105, but the value stops at 100, and the mixer then
  // stands at 128.
  Press(SDL_SCANCODE_RIGHT, 30, true);
  EXPECT_FLOAT_EQ(menu.GetEditedMusicVolume(), 1.0f) << "held Right climbs by one percent per repeat, up to 100";
  EXPECT_EQ(Mixer().MusicVolume(), 128);
  // Twenty-five presses back give 75 percent, which the mixer holds as 96 again.
  Press(SDL_SCANCODE_LEFT, 25);
  EXPECT_EQ(Mixer().MusicVolume(), 96);
  services.KeyDown(SDL_SCANCODE_DOWN);
  // From 100 percent, 150 presses pass 0, and both the value and the slider knob stay at 0.
  Press(SDL_SCANCODE_LEFT, 150);
  EXPECT_FLOAT_EQ(menu.GetEditedSFXVolume(), 0.0f);
  EXPECT_EQ(menu.GetSFXSliderPosition(), 0);
  EXPECT_EQ(Mixer().EffectsVolume(), 0);
  // Cancel sets the mixer back from the stored settings, which still hold full effects volume.
  MoveTo(menu, Cancel);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(Mixer().MusicVolume(), 96);
  EXPECT_EQ(Mixer().EffectsVolume(), 128);
  EXPECT_FLOAT_EQ(Settings().sfxVolume, 1.0f);

  AudioSettingsState& again = ReopenAudio();
  EXPECT_EQ(again.GetSFXSliderPosition(), 162) << "the knob travels (2 x 96 - 30) pixels";
  MoveTo(again, SoundEffectsVolume);
  // Fifty presses down from 100 give 50 percent. OK stores 0.5, which the mixer holds as 64, and
  // the file writes it with six decimals.
  Press(SDL_SCANCODE_LEFT, 50);
  MoveTo(again, OK);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_FLOAT_EQ(Settings().sfxVolume, 0.5f);
  EXPECT_EQ(Mixer().EffectsVolume(), 64);
  EXPECT_NE(ReadSettingsFile().find("SFXVolume=0.500000"), std::string::npos);
}

TEST_F(AudioSettingsTest, EveryPercentCanBeReachedOneStepAtATime)
{
  AudioSettingsState& menu = OpenAudio();
  MoveTo(menu, MusicVolume);
  // A hundred presses from 75 percent stop at 0. After that, each Right must raise the value by
  // exactly one percent.
  Press(SDL_SCANCODE_LEFT, 100);
  for (int percent = 1; percent <= 100; ++percent)
  {
    services.KeyDown(SDL_SCANCODE_RIGHT);
    ASSERT_FLOAT_EQ(menu.GetEditedMusicVolume(), static_cast<float>(percent) / 100.0f) << percent;
    // The mixer takes the whole part of percent * 128 / 100: 1 percent gives 1, 50 gives 64, 74
    // gives 94.
    ASSERT_EQ(Mixer().MusicVolume(), percent * 128 / 100) << percent;
  }
}

TEST_F(AudioSettingsTest, MusicSwitchPausesResumesAndStartsTheMusicThatWasNeverStarted)
{
  PlayMenuMusic();
  AudioSettingsState& menu = OpenAudio();
  MoveTo(menu, Music);
  // The menu music is already playing, so switching off pauses it rather than halting it, and
  // switching on resumes it.
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(GetFramework().mMusicOn);
  EXPECT_TRUE(Mixer().PausedMusic());
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(GetFramework().mMusicOn);
  EXPECT_FALSE(Mixer().PausedMusic()) << "resumed where it stopped";
  // The third press switches the music off again, and OK stores that.
  services.KeyDown(SDL_SCANCODE_RETURN);
  MoveTo(menu, OK);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(Settings().musicEnabled);
  EXPECT_NE(ReadSettingsFile().find("MusicEnabled=false"), std::string::npos);

  // Music stored off: a menu that starts its music starts nothing.
  Mixer().HaltMusic();
  PlayMenuMusic();
  ASSERT_FALSE(Mixer().PlayingMusic());
  AudioSettingsState& again = ReopenAudio();
  MoveTo(again, Music);
  // South on the gamepad confirms like Return. Nothing is paused at this point, so switching on
  // starts the music the hub passed in.
  services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
  EXPECT_TRUE(Mixer().PlayingMusic()) << "switched on, the passed music starts";
  EXPECT_EQ(Mixer().FadingMusic(), MusicFade::None) << "without a fade";
  // With music stored as off, Cancel pauses it again instead of leaving it playing.
  MoveTo(again, Cancel);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(Mixer().PausedMusic()) << "Cancel with music stored off pauses it again";
  EXPECT_FALSE(GetFramework().mMusicOn);
}

TEST_F(AudioSettingsTest, EffectsSwitchedOffAndConfirmedAreSilentEvenAfterAnEarlierPreview)
{
  AudioSettingsState& menu = OpenAudio();
  MoveTo(menu, SoundEffects);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(GetFramework().mSFXOn);
  EXPECT_FALSE(SoundPlaying()) << "switching off stops the effects";
  services.KeyDown(SDL_SCANCODE_DOWN);
  EXPECT_TRUE(SoundPlaying()) << "while the stored setting is on, effects still sound";
  MoveTo(menu, OK);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(Settings().sfxEnabled);
  // Sounds already started are cleared, so the check below sees only sounds from the next two
  // presses.
  SilenceSounds();
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.KeyDown(SDL_SCANCODE_UP);
  EXPECT_FALSE(SoundPlaying()) << "confirmed: silent";

  // Switched on again and left with Escape: the preview stays in force, unstored.
  AudioSettingsState& preview = ReopenAudio();
  MoveTo(preview, SoundEffects);
  services.KeyDown(SDL_SCANCODE_RETURN);
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(GetFramework().mSFXOn);
  EXPECT_FALSE(Settings().sfxEnabled);

  // The menu shows the stored "off"; OK without a change must make that true.
  AudioSettingsState& again = ReopenAudio();
  MoveTo(again, OK);
  services.KeyDown(SDL_SCANCODE_RETURN);
  SilenceSounds();
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.KeyDown(SDL_SCANCODE_UP);
  EXPECT_FALSE(SoundPlaying()) << "what OK stores is what is heard";
  EXPECT_FALSE(GetFramework().mSFXOn);
}

TEST_F(AudioSettingsTest, TheMenuIsDrawnWithItsValues)
{
  AudioSettingsState& menu = OpenAudio();
  MoveTo(menu, MusicVolume);
  services.Render();
  services.SaveShotIfAsked("audio_settings");
  const std::vector<std::uint8_t> before = services.ReadFrame();
  services.KeyDown(SDL_SCANCODE_LEFT);
  services.Render();
  EXPECT_FALSE(services.ReadFrame() == before) << "the knob and the figure move";
  // 0.74 x 162 = 119.88, so the position is rounded up to 120 rather than cut down to 119.
  EXPECT_EQ(menu.GetMusicSliderPosition(), 120) << "74 percent of 162 pixels";
}

namespace
{
  // The music as the device plays it, through SDL's disk driver.
  class AudioSettingsOutputTest : public ::testing::Test
  {
  protected:
    // The level of the music in the output for a while from now on.
    double LevelNow()
    {
      // Starting Latency frames past what is already written skips audio produced before the last
      // change. The wait fails the expectation if the device never writes far enough.
      const std::size_t first = output.FrameCount() + AudioDiskOutput::Latency;
      EXPECT_TRUE(output.WaitForFrames(first + Frames(0.5)));
      // The level is the root mean square over half a second of frames.
      return Rms(output.Read(first, Frames(0.5)));
    }

    AudioDiskOutput output;
    StandInLog log;
    GameServices services{1280, 720, RecordingFactory(log)};
  };
}

TEST_F(AudioSettingsOutputTest, TheMusicFallsSilentAtVolumeZeroAndComesBackWithCancel)
{
  ASSERT_NE(services.GetFramework().GetMixer(), nullptr);
  const MusicHandle* music =
      services.Context().resourceManager->GetResource<MusicHandle>(ResourceType::Music, "theme.ogg");
  services.GetFramework().PlayMusic(music->mMusic.get(), false);
  // The hub is opened directly with the music name. The two Down presses and Return below reach
  // the audio menu, as OpenAudio does.
  services.Manager().RequestStateCreation(StateTypes::Settings, MusicData("theme.ogg"));
  services.Manager().ProcessPendingStateRequests();
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.KeyDown(SDL_SCANCODE_RETURN);
  // Only the music is listened to, not the menu's own sounds.
  const auto press = [this](SDL_Scancode key, int times, bool repeat = false) {
    for (int count = 0; count < times; ++count)
      services.KeyDown(key, repeat);
    services.GetFramework().StopSounds();
  };
  // An unknown key changes nothing; the call only stops the menu's sounds before the first
  // measurement.
  press(SDL_SCANCODE_UNKNOWN, 1);
  EXPECT_GT(LevelNow(), 500.0) << "the menu music plays";

  // Three Down presses from Language reach the music volume. Seventy-five held presses bring 75
  // percent down to 0.
  press(SDL_SCANCODE_DOWN, 3);
  press(SDL_SCANCODE_LEFT, 75, true);
  EXPECT_EQ(LevelNow(), 0.0) << "volume 0 is heard at once";

  // The volume returns to 75 percent, two Up presses reach the music switch, and Return switches
  // it off.
  press(SDL_SCANCODE_RIGHT, 75, true);
  press(SDL_SCANCODE_UP, 2);
  press(SDL_SCANCODE_RETURN, 1);
  EXPECT_EQ(LevelNow(), 0.0) << "music switched off";

  // Up from the music switch goes to Language and then wraps to Cancel, the last item, so Return
  // here cancels.
  press(SDL_SCANCODE_UP, 2);
  press(SDL_SCANCODE_RETURN, 1);
  EXPECT_GT(LevelNow(), 500.0) << "Cancel gives back the stored volume and the music";
}
