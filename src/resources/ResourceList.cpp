// Reading the resource list.
#include "resources/ResourceList.h"

#include "kelJSON/kelJSONData.h"
#include "kelJSON/kelJSONStream.h"

#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    void AddEntry(const kelJSON::kelJSONData& entry, ResourceList& list)
    {
      const std::string typeText = entry["Type"].toString();
      const std::string fileName = entry["FileName"].toString();
      const std::string internalName = entry["InternalName"].toString();
      // An entry missing any of these three fields is skipped without error; an unknown type
      // further down throws.
      if (typeText.empty() || fileName.empty() || internalName.empty())
        return;

      const std::optional<ResourceType> type = ResourceTypeFromString(typeText);
      if (!type)
        throw std::runtime_error("Unknown resource type \"" + typeText + "\" was provided!");

      ResourceInformation information{fileName, std::nullopt};
      if (entry.contains("TextureSize"))
        information.textureSize = static_cast<unsigned>(std::stoul(entry["TextureSize"].toString()));

      // try_emplace keeps the first entry of a name; later duplicates are dropped.
      list.try_emplace(internalName, *type, std::move(information));
    }

    ResourceList ReadEntries(const std::string& path)
    {
      ResourceList list;
      kelJSON::kelJSONData document;
      kelJSON::kelJSONStream stream;
      // A file the reader cannot parse yields an empty list instead of an exception.
      if (!stream.ParseFile(path, document, kelJSON::kelJSONType::JSON))
        return list;
      const std::size_t count = document.arraySize();
      // The document is read as an array, one resource per element.
      for (std::size_t index = 0; index < count; ++index)
        AddEntry(document[index], list);
      return list;
    }
  }

  ResourceList ReadResourceList(const std::string& path)
  {
    try
    {
      return ReadEntries(path);
    }
    catch (const std::exception& error)
    {
      // Every failure while reading is rethrown with the list's path in front of the reason.
      throw std::runtime_error("Could not load resource list \"" + path + "\": " + error.what());
    }
  }
}
