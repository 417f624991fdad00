// The mixer: the playback device, the effect channels and the music stream.
#include "framework/AudioMixer.h"

#include "framework/AudioFormat.h"
#include "framework/AudioMusicPlayer.h"

#include <algorithm>

namespace Vellmarch
{
  std::shared_ptr<AudioMixer> AudioMixer::Open()
  {
    // The device is opened in DeviceAudioSpec, the same format every channel stream takes in and
    // gives out, so effect streams never convert.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &DeviceAudioSpec);
    if (device == 0)
      return nullptr;
    // From here any early null return drops the mixer, whose destructor closes the device and
    // destroys whatever streams were already made.
    std::shared_ptr<AudioMixer> mixer(new AudioMixer(device));

    std::array<SDL_AudioStream*, ChannelCount> streams{};
    for (int channel = 0; channel < ChannelCount; ++channel)
    {
      mixer->mChannels[channel].reset(SDL_CreateAudioStream(&DeviceAudioSpec, &DeviceAudioSpec));
      if (!mixer->mChannels[channel])
        return nullptr;
      streams[channel] = mixer->mChannels[channel].get();
    }
    if (!SDL_BindAudioStreams(device, streams.data(), ChannelCount))
      return nullptr;
    // The music stream is bound on its own. The forwarding methods below assume mMusic is set,
    // which holds for every mixer Open returns.
    mixer->mMusic = AudioMusicPlayer::Open(device);
    if (!mixer->mMusic)
      return nullptr;
    return mixer;
  }

  int AudioMixer::VolumeFromLevel(float level)
  {
    // For example 0.5 gives 64 and 0.999 gives 127. The result is not clamped here;
    // SetEffectsVolume and the music player's SetVolume clamp it.
    return static_cast<int>(level * static_cast<float>(MaxVolume));
  }

  AudioMixer::AudioMixer(SDL_AudioDeviceID device) : mDevice(device)
  {
  }

  AudioMixer::~AudioMixer()
  {
    // The music player and its stream go first, then the effect streams, and the device is closed
    // last.
    mMusic.reset();
    for (StreamPointer& stream : mChannels)
      stream.reset();
    SDL_CloseAudioDevice(mDevice);
  }

  int AudioMixer::PlayChannel(int channel, const AudioChunk& chunk)
  {
    if (channel == AllChannels)
    {
      // The loop stops at the first idle channel. With 0 and 1 busy and 2 idle, channel becomes 2;
      // with all sixteen busy it stays -1 and the check below returns -1.
      for (int candidate = 0; candidate < ChannelCount && channel == AllChannels; ++candidate)
      {
        if (!ChannelPlaying(candidate))
          channel = candidate;
      }
    }
    if (!ValidChannel(channel))
      return -1;
    SDL_AudioStream* stream = mChannels[channel].get();
    // Clearing first means a busy channel named explicitly drops its current sound and starts the
    // new one.
    SDL_ClearAudioStream(stream);
    SDL_PutAudioStreamData(stream, chunk.Samples(), chunk.ByteCount());
    // Nothing more follows, so nothing may stay held back for conversion.
    SDL_FlushAudioStream(stream);
    return channel;
  }

  void AudioMixer::HaltChannel(int channel)
  {
    if (channel == AllChannels)
    {
      for (StreamPointer& stream : mChannels)
        SDL_ClearAudioStream(stream.get());
    }
    else if (ValidChannel(channel))
    {
      SDL_ClearAudioStream(mChannels[channel].get());
    }
  }

  bool AudioMixer::ChannelPlaying(int channel) const
  {
    // Invalid channels, AllChannels included, read as not playing.
    return ValidChannel(channel) && SDL_GetAudioStreamQueued(mChannels[channel].get()) > 0;
  }

  void AudioMixer::SetEffectsVolume(int volume)
  {
    mEffectsVolume = std::clamp(volume, 0, MaxVolume);
    // Gain is volume over 128, so 64 gives 0.5. The music stream has its own gain and is not
    // affected.
    for (StreamPointer& stream : mChannels)
      SDL_SetAudioStreamGain(stream.get(), static_cast<float>(mEffectsVolume) / MaxVolume);
  }

  void AudioMixer::PlayMusic(AudioMusic& music, int fadeInMilliseconds)
  {
    mMusic->Play(music, fadeInMilliseconds);
  }

  void AudioMixer::HaltMusic()
  {
    mMusic->Halt();
  }

  bool AudioMixer::FadeOutMusic(int milliseconds)
  {
    return mMusic->FadeOut(milliseconds);
  }

  void AudioMixer::PauseMusic()
  {
    mMusic->Pause();
  }

  void AudioMixer::ResumeMusic()
  {
    mMusic->Resume();
  }

  bool AudioMixer::PlayingMusic() const
  {
    return mMusic->Playing();
  }

  const AudioMusic* AudioMixer::CurrentMusic() const
  {
    return mMusic->Music();
  }

  bool AudioMixer::PausedMusic() const
  {
    return mMusic->Paused();
  }

  MusicFade AudioMixer::FadingMusic() const
  {
    return mMusic->Fading();
  }

  void AudioMixer::SetMusicVolume(int volume)
  {
    mMusic->SetVolume(volume);
  }

  int AudioMixer::MusicVolume() const
  {
    return mMusic->Volume();
  }
}
