/*
 * Reads shipped data through the game's JSON reader and the image decoder, with paths taken from
 * the source directory compiled in as VELLMARCH_SOURCE_DIR. ReadJSON and Items underlie every
 * table. Text turns a missing member, or a value that is not an object, into none, and the table
 * builders store that none as an empty string. Resources feeds LayerCount, and each call reads its
 * files again, keeping nothing between calls.
 */
#include "ContentData.h"

#include "kelJSON/kelJSONStream.h"

#include <stb_image.h>

namespace ContentData
{
std::string RepoPath(const std::string& relative)
{
    return std::string(VELLMARCH_SOURCE_DIR) + "/" + relative;
}

std::optional<kelJSON::kelJSONData> ReadJSON(const std::string& relative)
{
    kelJSON::kelJSONData root;
    kelJSON::kelJSONStream stream;
    if (!stream.ParseFile(RepoPath(relative), root, kelJSON::kelJSONType::JSON))
        return std::nullopt;
    return root;
}

std::vector<const kelJSON::kelJSONData*> Items(const kelJSON::kelJSONData& array)
{
    std::vector<const kelJSON::kelJSONData*> items;
    for (std::size_t i = 0; i < array.arraySize(); ++i)
        items.push_back(&array[i]);
    return items;
}

std::optional<std::string> Text(const kelJSON::kelJSONData& object, const std::string& key)
{
    if (object.mType != kelJSON::kelJSONDataType::Object || !object.contains(key))
        return std::nullopt;
    return object[key].toString();
}

std::optional<Picture> DecodePicture(const std::string& relative)
{
    Picture picture;
    int channels = 0;
    // Four channels are asked for, as the game decodes; only the size is kept, and the pixels are
    // freed at once.
    stbi_uc* pixels = stbi_load(RepoPath(relative).c_str(), &picture.width, &picture.height, &channels, 4);
    if (pixels == nullptr)
        return std::nullopt;
    stbi_image_free(pixels);
    return picture;
}

std::map<std::string, Resource> Resources()
{
    std::map<std::string, Resource> resources;
    const auto list = ReadJSON("data/base/resources.json");
    if (!list)
        return resources;
    for (const auto& element : Items(*list))
    {
        Resource resource;
        resource.type = Text(*element, "Type").value_or("");
        resource.fileName = Text(*element, "FileName").value_or("");
        // Without a TextureSize the entry keeps the default of 16.
        if (const auto size = Text(*element, "TextureSize"))
            resource.textureSize = static_cast<unsigned>(std::stoul(*size));
        // emplace leaves an existing name in place, so the first entry wins; an entry with no
        // InternalName goes under the empty name.
        resources.emplace(Text(*element, "InternalName").value_or(""), resource);
    }
    return resources;
}

unsigned LayerCount(const std::string& internalName)
{
    const auto resources = Resources();
    const auto found = resources.find(internalName);
    // A size of 0 would divide by zero below, so it counts as no layers.
    if (found == resources.end() || found->second.textureSize == 0)
        return 0;
    const auto picture = DecodePicture(found->second.fileName);
    if (!picture)
        return 0;
    const unsigned size = found->second.textureSize;
    // Whole tiles per row times whole rows, with remainders dropped: a 64 x 48 picture of 16-texel
    // tiles gives 4 x 3 = 12 layers.
    return static_cast<unsigned>(picture->width) / size * (static_cast<unsigned>(picture->height) / size);
}

Sections LanguageSections(const std::string& fileName)
{
    Sections sections;
    const auto root = ReadJSON("data/base/localizations/" + fileName);
    if (!root)
        return sections;
    for (const auto& section : Items(*root))
    {
        // Sections that share a name merge; within one section, emplace keeps the first value of
        // an ID.
        auto& items = sections[Text(*section, "SectionName").value_or("")];
        for (const auto& item : Items((*section)["Items"]))
            items.emplace(Text(*item, "ID").value_or(""), Text(*item, "Value").value_or(""));
    }
    return sections;
}

std::vector<std::string> LanguageFiles()
{
    std::vector<std::string> files;
    if (const auto list = ReadJSON("data/base/localizations/languages.json"))
        for (const auto& language : Items(*list))
            files.push_back(Text(*language, "FileName").value_or(""));
    return files;
}

TileTypes LayerDefinitions(const std::string& fileName)
{
    TileTypes types;
    const auto root = ReadJSON("data/base/defs/" + fileName);
    if (!root)
        return types;
    for (const auto& type : Items(*root))
    {
        // The entry is added before the parameter check, so a type with no parameters still takes
        // its place and indexes follow the file's order.
        auto& parameters = types.emplace_back();
        if (!type->contains("Parameters"))
            continue;
        for (const auto& parameter : Items((*type)["Parameters"]))
            parameters.emplace(Text(*parameter, "Name").value_or(""), Text(*parameter, "Type").value_or(""));
    }
    return types;
}
} // namespace ContentData
