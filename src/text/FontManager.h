// Keeps one font per pixel size, created on first use or prepared in advance.
#pragma once

#include "text/Font.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Vellmarch
{
  class Framework;
  class ResourceManager;

  class FontManager
  {
  public:
    FontManager(ResourceManager* resourceManager, Framework* framework);

    // Creates a font for every size not yet present. Needs a current OpenGL context;
    // throws when a font cannot be made.
    void AddFonts(const std::vector<unsigned>& pixelSizes);
    // The font of that size, created first if it is missing.
    std::shared_ptr<Font> GetFont(unsigned pixelSize);

  private:
    ResourceManager* mResourceManager;
    Framework* mFramework;
    std::unordered_map<unsigned, std::shared_ptr<Font>> mFonts;
  };
}
