// One font per pixel size.
#include "text/FontManager.h"

#include <stdexcept>
#include <string>

namespace Vellmarch
{
  // Both pointers are stored as given and passed on to every font this manager creates.
  FontManager::FontManager(ResourceManager* resourceManager, Framework* framework)
    : mResourceManager(resourceManager), mFramework(framework)
  {
  }

  void FontManager::AddFonts(const std::vector<unsigned>& pixelSizes)
  {
    for (const unsigned pixelSize : pixelSizes)
    {
      if (mFonts.contains(pixelSize))
        continue;
      auto font = std::make_shared<Font>();
      // Any font already in the map has the shared program, so only the first font created
      // compiles one.
      if (!mFonts.empty())
        font->ShareProgram(mFonts.begin()->second->GetProgram());
      if (!font->Init(mResourceManager, mFramework, pixelSize))
        throw std::runtime_error("Font size " + std::to_string(pixelSize) + " could not be loaded!");
      // A font whose Init fails or throws never enters the map, so a later GetFont of that size
      // tries again.
      mFonts.emplace(pixelSize, std::move(font));
    }
  }

  std::shared_ptr<Font> FontManager::GetFont(unsigned pixelSize)
  {
    if (!mFonts.contains(pixelSize))
      AddFonts({pixelSize});
    return mFonts.at(pixelSize);
  }
}
