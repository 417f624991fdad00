// Loading every listed resource and finding it by kind and name.
#include "resources/ResourceManager.h"

#include "resources/ConfigHandle.h"
#include "resources/MusicHandle.h"
#include "resources/SoundHandle.h"
#include "resources/TextureHandle.h"

#include <functional>

namespace Vellmarch
{
  namespace
  {
    // Used when an entry gives no texture size, for plain textures as well as arrays.
    constexpr unsigned DefaultTextureArrayTileSize = 16;
  }

  std::size_t ResourceManager::HashPair::operator()(const ResourceKey& key) const
  {
    std::size_t hash = 17;
    // Combines with 17 and 31, wrapping on overflow: kind 2 gives (17 * 31 + 2) * 31 = 16399, plus
    // the name's hash.
    hash = hash * 31 + static_cast<std::size_t>(key.first);
    hash = hash * 31 + std::hash<std::string>{}(key.second);
    return hash;
  }

  void ResourceManager::LoadResources(const ResourceList& list)
  {
    // Follows the map's iteration order, not the order in the file; the first resource that throws
    // stops the loop, and those already loaded stay stored.
    for (const auto& [name, entry] : list)
      LoadResource(name, entry.first, entry.second);
  }

  void ResourceManager::LoadResource(const std::string& name, ResourceType type, const ResourceInformation& information)
  {
    const std::string& path = information.filePath;
    switch (type)
    {
    case ResourceType::ConfigFile:
    {
      auto handle = std::make_shared<ConfigHandle>();
      handle->Load(path);
      // The result of AddResource is ignored, so if the key is already taken the new handle is
      // simply released.
      AddResource(type, name, std::move(handle));
      return;
    }
    case ResourceType::Texture:
    case ResourceType::TextureArray:
    {
      // One handle class serves both kinds; the flag selects a texture array.
      auto handle = std::make_shared<TextureHandle>(type == ResourceType::TextureArray);
      handle->Create(path, information.textureSize.value_or(DefaultTextureArrayTileSize));
      AddResource(type, name, std::move(handle));
      return;
    }
    case ResourceType::Sound:
    {
      auto handle = std::make_shared<SoundHandle>();
      handle->Load(path);
      AddResource(type, name, std::move(handle));
      return;
    }
    case ResourceType::Music:
    {
      auto handle = std::make_shared<MusicHandle>();
      handle->Load(path);
      AddResource(type, name, std::move(handle));
      return;
    }
    case ResourceType::Map:
    case ResourceType::Shader:
      // These kinds are listed but loading them always throws.
      throw std::runtime_error("Resource type not implemented yet!");
    }
    // Reached only for a value that matches none of the cases above.
    throw std::runtime_error("Unknown resource type provided!");
  }
}
