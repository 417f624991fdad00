// Shared helpers of the content checks: the shipped data files read with the game's own JSON
// reader, picture sizes from the image decoder, and the tables that tie them together.
#pragma once

#include "kelJSON/kelJSONData.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ContentData
{
// Path of a file given relative to the repository root (as the game sees it from its working directory).
std::string RepoPath(const std::string& relative);

// The parsed document, or none when the game's reader refuses the file.
std::optional<kelJSON::kelJSONData> ReadJSON(const std::string& relative);

// The elements of an array value, in order.
std::vector<const kelJSON::kelJSONData*> Items(const kelJSON::kelJSONData& array);

// Member lookup that tolerates absence: the text form of the member, or none.
std::optional<std::string> Text(const kelJSON::kelJSONData& object, const std::string& key);

struct Picture
{
    int width = 0;
    int height = 0;
};
// Decodes a picture file completely (as the game does); none when it does not decode.
std::optional<Picture> DecodePicture(const std::string& relative);

// One entry of the resource list.
struct Resource
{
    std::string type;
    std::string fileName;
    unsigned textureSize = 16;
};
// Internal name -> entry, first entry of a name wins (as in the game).
std::map<std::string, Resource> Resources();

// Number of layers of a texture array resource, 0 when it cannot be decoded.
unsigned LayerCount(const std::string& internalName);

// Section name -> item id -> text, for one language file.
using Sections = std::map<std::string, std::map<std::string, std::string>>;
Sections LanguageSections(const std::string& fileName);

// The language files listed in the language list.
std::vector<std::string> LanguageFiles();

// Parameter name -> kind, for every tile type of one layer's definition file.
using TileTypes = std::vector<std::map<std::string, std::string>>;
TileTypes LayerDefinitions(const std::string& fileName);
} // namespace ContentData
