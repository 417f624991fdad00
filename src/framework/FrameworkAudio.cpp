// The framework's audio operations: opening the device, sounds, music, volumes.
#include "framework/Framework.h"

#include "framework/AudioMixer.h"

#include <SDL3/SDL.h>

#include <iostream>

namespace Vellmarch
{
  namespace
  {
    // Fade length in milliseconds, used both for fading in new music in PlayMusic and for fading
    // out in StopMusic.
    constexpr int MusicFadeMilliseconds = 3000;
    // Pause between attempts in StopMusic while the mixer refuses to start a fade-out and music is
    // still playing.
    constexpr Uint32 FadeOutRetryMilliseconds = 100;
  }

  bool Framework::InitAudioSubSystem()
  {
    // Cleared first, so after any failed start every other audio method here returns early without
    // touching the mixer.
    mAudioInitialized = false;
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO))
    {
      std::cerr << "Could not initialize SDL sub system: " << SDL_GetError() << "\n";
      return false;
    }
    mMixer = AudioMixer::Open();
    if (!mMixer)
    {
      std::cerr << "Could not initialize SDL_mixer: " << SDL_GetError() << "\n";
      // The audio subsystem is shut again, so a failed mixer open leaves no half-started audio
      // behind.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    // Reads mGameSettings, so the settings must already be loaded (LoadGameSettings creates them)
    // before audio is started.
    mMixer->SetEffectsVolume(AudioMixer::VolumeFromLevel(mGameSettings->sfxVolume));
    mMixer->SetMusicVolume(AudioMixer::VolumeFromLevel(mGameSettings->musicVolume));
    mAudioInitialized = true;
    mMusicOn = mGameSettings->musicEnabled;
    mSFXOn = mGameSettings->sfxEnabled;
    return true;
  }

  void Framework::PlaySound(AudioChunk* chunk)
  {
    // A sound plays when either the session flag or the stored setting is on; a null chunk plays
    // nothing.
    if (mAudioInitialized && chunk && (mSFXOn || mGameSettings->sfxEnabled))
      mMixer->PlayChannel(AudioMixer::AllChannels, *chunk);
  }

  void Framework::PlayMusic(AudioMusic* music, bool fadeIn)
  {
    if (!mAudioInitialized)
      return;
    // Halted even when nothing new will play, so passing null or having music switched off still
    // silences the current track.
    mMixer->HaltMusic();
    if (music && (mMusicOn || mGameSettings->musicEnabled))
      mMixer->PlayMusic(*music, fadeIn ? MusicFadeMilliseconds : 0);
  }

  void Framework::StopSounds()
  {
    if (mAudioInitialized)
      mMixer->HaltChannel(AudioMixer::AllChannels);
  }

  void Framework::StopMusic(bool fadeOut)
  {
    if (!mAudioInitialized)
      return;
    if (!fadeOut)
    {
      mMixer->HaltMusic();
      return;
    }
    // Blocks the caller: a refused fade is retried every 100 ms, and the loop ends once a fade
    // starts or the music stops by itself.
    while (!mMixer->FadeOutMusic(MusicFadeMilliseconds))
    {
      if (!mMixer->PlayingMusic())
        return;
      SDL_Delay(FadeOutRetryMilliseconds);
    }
  }

  bool Framework::PauseMusic()
  {
    if (!mAudioInitialized)
      return false;
    mMixer->PauseMusic();
    // The music is paused in every case, but the result is true only when both music flags are on
    // and the mixer reports it paused.
    return mMusicOn && mGameSettings->musicEnabled && mMixer->PausedMusic();
  }

  bool Framework::ResumeMusic()
  {
    if (!mAudioInitialized)
      return false;
    if (mMusicOn || mGameSettings->musicEnabled)
      mMixer->ResumeMusic();
    return mMixer->PlayingMusic();
  }

  void Framework::CleanUp()
  {
    if (!mAudioInitialized)
      return;
    // Channels and music are halted before the mixer is destroyed, and the subsystem is quit last.
    mMixer->HaltChannel(AudioMixer::AllChannels);
    mMixer->HaltMusic();
    mMixer.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mAudioInitialized = false;
  }
}
