#include "framework/Framework.h"

// Audio stays closed until the mixer exists; every operation is then a no-op.
namespace Vellmarch
{
  bool Framework::InitAudioSubSystem()
  {
    mAudioInitialized = false;
    return false;
  }

  void Framework::PlaySound(AudioChunk*)
  {
  }

  void Framework::PlayMusic(AudioMusic*, bool)
  {
  }

  void Framework::StopSounds()
  {
  }

  void Framework::StopMusic(bool)
  {
  }

  bool Framework::PauseMusic()
  {
    return false;
  }

  bool Framework::ResumeMusic()
  {
    return false;
  }

  void Framework::CleanUp()
  {
    mMixer.reset();
    mAudioInitialized = false;
  }
}
