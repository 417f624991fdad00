// The music stream of the mixer: its callback decodes the current music on the
// audio thread, loops it and shapes fades, all in memory reserved beforehand.
#pragma once

#include "framework/AudioMixer.h"
#include "framework/AudioMusic.h"

#include <SDL3/SDL_audio.h>

#include <array>
#include <memory>

namespace Vellmarch
{
  class AudioMusicPlayer
  {
  public:
    // Null with SDL's error text when the stream cannot be created and bound.
    static std::unique_ptr<AudioMusicPlayer> Open(SDL_AudioDeviceID device);

    ~AudioMusicPlayer();
    AudioMusicPlayer(const AudioMusicPlayer&) = delete;
    AudioMusicPlayer& operator=(const AudioMusicPlayer&) = delete;

    void Play(AudioMusic& music, int fadeInMilliseconds);
    void Halt();
    bool FadeOut(int milliseconds);
    void Pause();
    void Resume();
    bool Playing() const;
    // The music last given to Play, until it is halted.
    const AudioMusic* Music() const { return mOwnedMusic.get(); }
    bool Paused() const { return mPaused; }
    MusicFade Fading() const;
    void SetVolume(int volume);
    int Volume() const { return mVolume; }

  private:
    static constexpr int DecodeFrames = 1024;

    AudioMusicPlayer(SDL_AudioDeviceID device, SDL_AudioStream* stream);

    static void SDLCALL FeedStream(void* player, SDL_AudioStream* stream, int additionalBytes, int totalBytes);
    // Audio thread, stream lock held.
    void Feed(int frameCount);
    // Applies the fade to the frames in mDecoded; returns how many to keep,
    // fewer when a fade-out reaches silence and ends the music.
    int ApplyFade(int frameCount, int channels);
    // Fades run on the music's own sample clock.
    static float FadeStepPerFrame(int milliseconds, const AudioMusic& music);

    SDL_AudioDeviceID mDevice;
    SDL_AudioStream* mStream;
    // Keeps the playing music alive; touched only by the main thread.
    std::shared_ptr<AudioMusic> mOwnedMusic;
    int mVolume = AudioMixer::MaxVolume;
    bool mPaused = false;

    // Shared with the audio thread under the stream's lock.
    AudioMusic* mCurrent = nullptr;
    MusicFade mFade = MusicFade::None;
    float mFadeLevel = 1.0f;
    float mFadeStep = 0.0f;
    std::array<Sint16, DecodeFrames * AudioMusic::MaxChannels> mDecoded{};
  };
}
