// The select and confirm sounds of the menus.
#include "gui/MenuSound.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "resources/ResourceManager.h"
#include "resources/SoundHandle.h"

namespace Vellmarch::MenuSound
{
  void Play(StateContext* context, const std::string& name)
  {
    // Looks the sound up by name through the resource manager and passes its chunk to the
    // framework to play.
    const SoundHandle* sound = context->resourceManager->GetResource<SoundHandle>(ResourceType::Sound, name);
    context->framework->PlaySound(sound->mChunk.get());
  }
}
