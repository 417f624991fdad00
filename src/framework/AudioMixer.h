// Our small mixer on SDL's audio streams: the opened playback device, a fixed
// set of effect channels and one looping music stream with fades.
#pragma once

#include "framework/AudioChunk.h"
#include "framework/AudioMusic.h"

#include <SDL3/SDL_audio.h>

#include <array>
#include <memory>

namespace Vellmarch
{
  class AudioMusicPlayer;

  enum class MusicFade : unsigned char
  {
    None = 0,
    In = 1,
    Out = 2
  };

  class AudioMixer
  {
  public:
    static constexpr int ChannelCount = 16;
    static constexpr int MaxVolume = 128;
    static constexpr int AllChannels = -1;

    // Opens the default playback device; null with SDL's error text when it
    // cannot. The audio subsystem must be running.
    static std::shared_ptr<AudioMixer> Open();
    // A level from 0 to 1 on the 0 to 128 volume scale, truncated.
    static int VolumeFromLevel(float level);

    // Halts everything and closes the device.
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Plays the chunk once on the channel, or on the first idle one for
    // AllChannels. Returns the channel, or -1 when none is idle.
    int PlayChannel(int channel, const AudioChunk& chunk);
    void HaltChannel(int channel);
    bool ChannelPlaying(int channel) const;
    // 0 to 128 for every channel; values outside are clamped.
    void SetEffectsVolume(int volume);
    int EffectsVolume() const { return mEffectsVolume; }

    // Replaces the current music and loops it endlessly, rising from silence
    // over fadeInMilliseconds when that is above 0.
    void PlayMusic(AudioMusic& music, int fadeInMilliseconds);
    void HaltMusic();
    // Starts fading the music out; it halts when silent. Fails only when no
    // music is playing. A fade-out already under way goes on unchanged, and a
    // fade-in turns around from its current level.
    bool FadeOutMusic(int milliseconds);
    // Pausing holds the music (and any fade) where it is; both do nothing without music.
    void PauseMusic();
    void ResumeMusic();
    // True from PlayMusic until the music is halted or has faded out, paused or not.
    bool PlayingMusic() const;
    // The music last started, until it is halted; null without one.
    const AudioMusic* CurrentMusic() const;
    bool PausedMusic() const;
    MusicFade FadingMusic() const;
    // 0 to 128; values outside are clamped.
    void SetMusicVolume(int volume);
    int MusicVolume() const;

  private:
    struct StreamDeleter
    {
      void operator()(SDL_AudioStream* stream) const { SDL_DestroyAudioStream(stream); }
    };
    using StreamPointer = std::unique_ptr<SDL_AudioStream, StreamDeleter>;

    explicit AudioMixer(SDL_AudioDeviceID device);
    bool ValidChannel(int channel) const { return channel >= 0 && channel < ChannelCount; }

    SDL_AudioDeviceID mDevice = 0;
    std::array<StreamPointer, ChannelCount> mChannels;
    std::unique_ptr<AudioMusicPlayer> mMusic;
    int mEffectsVolume = MaxVolume;
  };
}
