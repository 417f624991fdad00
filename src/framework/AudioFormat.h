// The one sample format the audio device is opened with; sounds are converted
// to it when they load, so playing one never converts.
#pragma once

#include <SDL3/SDL_audio.h>

namespace Vellmarch
{
  inline constexpr SDL_AudioSpec DeviceAudioSpec{SDL_AUDIO_S16LE, 2, 44100};
}
