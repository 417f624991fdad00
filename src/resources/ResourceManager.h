// Holds every texture, texture array, sound, music piece and configuration document of
// the game for its whole life; everyone else finds them by kind and internal name.
#pragma once

#include "resources/ResourceInformation.h"
#include "resources/ResourceList.h"
#include "resources/ResourceType.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

namespace Vellmarch
{
  class ResourceManager
  {
  public:
    using ResourceKey = std::pair<ResourceType, std::string>;

    struct HashPair
    {
      std::size_t operator()(const ResourceKey& key) const;
    };

    // Stores the handle unless the key is taken; answers whether it was stored.
    template <typename T> bool AddResource(ResourceType type, const std::string& name, std::shared_ptr<T> handle)
    {
      return mResources.try_emplace(ResourceKey(type, name), std::move(handle)).second;
    }

    // The handle stored under the key, valid for the manager's life. The caller names the
    // handle type that belongs to the kind. Throws if there is none.
    template <typename T> T* GetResource(ResourceType type, const std::string& name) const
    {
      const auto found = mResources.find(ResourceKey(type, name));
      if (found == mResources.end())
        throw std::runtime_error("The resource of type \"" + ResourceTypeToString(type) + "\" with the internal name \"" +
                                 name + "\" was not found!");
      return static_cast<T*>(found->second.get());
    }

    // Loads one entry of the resource list and stores it under (kind, name) if that is free.
    void LoadResource(const std::string& name, ResourceType type, const ResourceInformation& information);

    // Loads every entry of a resource list in the list's iteration order.
    void LoadResources(const ResourceList& list);

  private:
    std::unordered_map<ResourceKey, std::shared_ptr<void>, HashPair> mResources;
  };
}
