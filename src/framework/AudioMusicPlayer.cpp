// The music stream's callback: decoding, looping and fades.
#include "framework/AudioMusicPlayer.h"

#include "framework/AudioFormat.h"

#include <algorithm>

namespace Vellmarch
{
  std::unique_ptr<AudioMusicPlayer> AudioMusicPlayer::Open(SDL_AudioDeviceID device)
  {
    SDL_AudioStream* stream = SDL_CreateAudioStream(&DeviceAudioSpec, &DeviceAudioSpec);
    if (!stream)
      return nullptr;
    std::unique_ptr<AudioMusicPlayer> player(new AudioMusicPlayer(device, stream));
    // If setting the callback or binding fails, the unique_ptr deletes the player and its
    // destructor destroys the stream.
    if (!SDL_SetAudioStreamGetCallback(stream, FeedStream, player.get()) || !SDL_BindAudioStream(device, stream))
      return nullptr;
    return player;
  }

  AudioMusicPlayer::AudioMusicPlayer(SDL_AudioDeviceID device, SDL_AudioStream* stream)
    : mDevice(device), mStream(stream)
  {
  }

  AudioMusicPlayer::~AudioMusicPlayer()
  {
    // Unbinds first, so the callback is not running when the player goes.
    SDL_DestroyAudioStream(mStream);
  }

  void AudioMusicPlayer::Play(AudioMusic& music, int fadeInMilliseconds)
  {
    // Halt clears the previous music, fade and queued audio and rebinds a paused stream, so
    // playback always starts fresh and unpaused.
    Halt();
    SDL_SetAudioStreamFormat(mStream, &music.Spec(), nullptr);
    // The callback uses the decoder and mCurrent under this lock, so rewinding and switching
    // cannot race a decode.
    SDL_LockAudioStream(mStream);
    music.Rewind();
    mCurrent = &music;
    if (fadeInMilliseconds > 0)
    {
      mFade = MusicFade::In;
      mFadeLevel = 0.0f;
      mFadeStep = FadeStepPerFrame(fadeInMilliseconds, music);
    }
    SDL_UnlockAudioStream(mStream);
    // shared_from_this needs the music held by a shared_ptr, which AudioMusic::Load always
    // provides.
    mOwnedMusic = music.shared_from_this();
  }

  void AudioMusicPlayer::Halt()
  {
    SDL_LockAudioStream(mStream);
    mCurrent = nullptr;
    mFade = MusicFade::None;
    mFadeLevel = 1.0f;
    mFadeStep = 0.0f;
    SDL_UnlockAudioStream(mStream);
    SDL_ClearAudioStream(mStream);
    // A paused stream is unbound; the next music needs it bound again.
    Resume();
    mOwnedMusic.reset();
  }

  bool AudioMusicPlayer::FadeOut(int milliseconds)
  {
    SDL_LockAudioStream(mStream);
    const bool playing = mCurrent != nullptr;
    // A fade-in keeps its current mFadeLevel and only the step turns negative. From level 0.4, a
    // 1000 ms fade at 44100 Hz reaches silence after about 17640 frames.
    if (playing && mFade != MusicFade::Out)
    {
      mFade = MusicFade::Out;
      mFadeStep = -FadeStepPerFrame(milliseconds, *mCurrent);
    }
    SDL_UnlockAudioStream(mStream);
    return playing;
  }

  // An unbound stream keeps what it has queued and is not asked for more, so
  // the music and its fade stand still until it is bound again.
  void AudioMusicPlayer::Pause()
  {
    if (mPaused || !Playing())
      return;
    SDL_UnbindAudioStream(mStream);
    mPaused = true;
  }

  void AudioMusicPlayer::Resume()
  {
    if (!mPaused)
      return;
    SDL_BindAudioStream(mDevice, mStream);
    mPaused = false;
  }

  bool AudioMusicPlayer::Playing() const
  {
    SDL_LockAudioStream(mStream);
    // The audio thread can clear mCurrent when a fade-out ends or the stream yields nothing, hence
    // the lock.
    const bool playing = mCurrent != nullptr;
    SDL_UnlockAudioStream(mStream);
    return playing;
  }

  MusicFade AudioMusicPlayer::Fading() const
  {
    SDL_LockAudioStream(mStream);
    const MusicFade fade = mFade;
    SDL_UnlockAudioStream(mStream);
    return fade;
  }

  void AudioMusicPlayer::SetVolume(int volume)
  {
    mVolume = std::clamp(volume, 0, AudioMixer::MaxVolume);
    SDL_SetAudioStreamGain(mStream, static_cast<float>(mVolume) / AudioMixer::MaxVolume);
  }

  float AudioMusicPlayer::FadeStepPerFrame(int milliseconds, const AudioMusic& music)
  {
    // For example, 500 ms at 44100 Hz is 22050 frames, a step of 1/22050. 0 ms counts as 1 ms,
    // which is 44 frames. The long long keeps long fades from overflowing.
    const long long frames = static_cast<long long>(std::max(milliseconds, 1)) * music.Spec().freq / 1000;
    return 1.0f / static_cast<float>(std::max(frames, 1LL));
  }

  void SDLCALL AudioMusicPlayer::FeedStream(void* player, SDL_AudioStream*, int additionalBytes, int)
  {
    auto* self = static_cast<AudioMusicPlayer*>(player);
    if (!self->mCurrent || additionalBytes <= 0)
      return;
    // additionalBytes is measured in the stream's input format, the music's spec. Rounding up asks
    // for whole frames, so with 4-byte frames a request of 10 bytes decodes 3.
    const int frameBytes = SDL_AUDIO_FRAMESIZE(self->mCurrent->Spec());
    self->Feed((additionalBytes + frameBytes - 1) / frameBytes);
  }

  void AudioMusicPlayer::Feed(int frameCount)
  {
    bool rewound = false;
    // The request is cut into chunks of at most DecodeFrames, so 3000 frames decode as 1024, 1024
    // and 952.
    while (frameCount > 0 && mCurrent)
    {
      const int channels = mCurrent->Spec().channels;
      const int decoded = mCurrent->Decode(mDecoded.data(), std::min(frameCount, DecodeFrames));
      if (decoded <= 0)
      {
        // A stream that yields nothing right after a rewind would spin forever.
        if (rewound)
        {
          mCurrent = nullptr;
          mFade = MusicFade::None;
          return;
        }
        // At the end of the stream it rewinds and goes on within the same request, which is how
        // the music loops.
        mCurrent->Rewind();
        rewound = true;
        continue;
      }
      rewound = false;
      const int kept = ApplyFade(decoded, channels);
      SDL_PutAudioStreamData(mStream, mDecoded.data(), kept * channels * static_cast<int>(sizeof(Sint16)));
      // This counts decoded frames, not kept ones. When a fade-out ends the music early, mCurrent
      // is null and the loop stops anyway.
      frameCount -= decoded;
    }
  }

  int AudioMusicPlayer::ApplyFade(int frameCount, int channels)
  {
    if (mFade == MusicFade::None)
      return frameCount;
    for (int frame = 0; frame < frameCount; ++frame)
    {
      Sint16* samples = mDecoded.data() + frame * channels;
      for (int channel = 0; channel < channels; ++channel)
        samples[channel] = static_cast<Sint16>(static_cast<float>(samples[channel]) * mFadeLevel);
      mFadeLevel += mFadeStep;
      if (mFade == MusicFade::In && mFadeLevel >= 1.0f)
      {
        mFadeLevel = 1.0f;
        mFade = MusicFade::None;
        // The rest of this chunk passes at full level.
        return frameCount;
      }
      if (mFade == MusicFade::Out && mFadeLevel <= 0.0f)
      {
        mCurrent = nullptr;
        mFade = MusicFade::None;
        // The frame that reached silence is kept and the rest of the chunk is dropped.
        return frame + 1;
      }
    }
    return frameCount;
  }
}
