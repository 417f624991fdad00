// Every file of the resource list exists and loads as the kind it is listed as, and every
// resource the game asks for by name is there.
#include "ContentData.h"

#include "kelJSON/kelJSONStream.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace ContentData;

namespace
{
// Loads the file with SDL's WAV loader and counts it as decoded only if loading succeeds and at
// least one byte of sample data comes back. The buffer SDL hands out is released with SDL_free
// before returning.
bool SoundDecodes(const std::string& path)
{
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(RepoPath(path).c_str(), &spec, &buffer, &length))
        return false;
    SDL_free(buffer);
    return length > 0;
}

// Decodes the whole Ogg Vorbis file into memory with stb_vorbis. A failed decode gives a negative
// frame count, so only a positive count passes, and a stream with zero frames fails too.
bool MusicDecodes(const std::string& path)
{
    int channels = 0;
    int rate = 0;
    short* samples = nullptr;
    const int frames = stb_vorbis_decode_filename(RepoPath(path).c_str(), &channels, &rate, &samples);
    free(samples);
    return frames > 0;
}
} // namespace

// Reads the JSON list entry by entry rather than going through Resources(), so a name listed twice
// is seen here as two entries.
TEST(ResourceList, EveryEntryIsCompleteAndNamedOnce)
{
    const auto list = ReadJSON("data/base/resources.json");
    ASSERT_TRUE(list);
    std::set<std::string> names;
    for (const auto& entry : Items(*list))
    {
        // A missing InternalName turns into an empty string, so the entry fails the empty check
        // below instead of being skipped.
        const auto name = Text(*entry, "InternalName").value_or("");
        EXPECT_FALSE(name.empty());
        // insert reports false in .second when the name is already in the set, so the failure
        // names the second occurrence.
        EXPECT_TRUE(names.insert(name).second) << name << " is listed twice";
        const auto type = Text(*entry, "Type").value_or("");
        // These five type strings are exactly the kinds that EveryFileLoadsAsItsKind knows how to
        // check; any other string fails here.
        EXPECT_TRUE(type == "ConfigFile" || type == "Texture" || type == "TextureArray" || type == "Sound" ||
                    type == "Music")
            << name << " has the type " << type << ", which the game cannot load";
        EXPECT_FALSE(Text(*entry, "FileName").value_or("").empty()) << name;
    }
}

TEST(ResourceList, EveryFileLoadsAsItsKind)
{
    const auto resources = Resources();
    // Asserted so the loop cannot pass by running zero times over an empty list.
    ASSERT_FALSE(resources.empty());
    for (const auto& [name, resource] : resources)
    {
        SCOPED_TRACE(name + " (" + resource.fileName + ")");
        if (resource.type == "ConfigFile")
        {
            EXPECT_TRUE(ReadJSON(resource.fileName));
        }
        else if (resource.type == "Texture" || resource.type == "TextureArray")
        {
            const auto picture = DecodePicture(resource.fileName);
            // Asserted because picture is dereferenced below; a failed decode ends this test at
            // the first bad picture.
            ASSERT_TRUE(picture);
            if (resource.type == "TextureArray")
            {
                // A textureSize of zero would make the modulo below divide by zero, so it is
                // checked first. A 256 by 64 picture with textureSize 32 passes (8 by 2 tiles),
                // while one 250 wide leaves 26 over and fails.
                ASSERT_GE(resource.textureSize, 1u);
                EXPECT_EQ(picture->width % resource.textureSize, 0u) << "the picture is not cut into whole tiles";
                EXPECT_EQ(picture->height % resource.textureSize, 0u) << "the picture is not cut into whole tiles";
                EXPECT_GE(LayerCount(name), 1u);
            }
        }
        else if (resource.type == "Sound")
        {
            // SDL_GetError holds SDL's reason for the last failure, so the message says why the
            // WAV did not load.
            EXPECT_TRUE(SoundDecodes(resource.fileName)) << SDL_GetError();
        }
        else if (resource.type == "Music")
        {
            EXPECT_TRUE(MusicDecodes(resource.fileName));
        }
    }
}

TEST(ResourceList, HoldsEveryNameTheGameLooksUp)
{
    // Each pair is the expected type and the internal name; sounds and music are looked up by
    // their file names.
    const std::vector<std::pair<std::string, std::string>> wanted = {
        {"ConfigFile", "MenuScreenHelpersConfigFile"}, {"ConfigFile", "MapListConfigFile"},
        {"ConfigFile", "DecalsConfigFile"}, {"ConfigFile", "FloorDecalsConfigFile"},
        {"ConfigFile", "CeilingDecalsConfigFile"},
        {"Texture", "HUDLeft"}, {"Texture", "HUDRight"}, {"Texture", "MenuModalDialog"}, {"Texture", "NoBackground"},
        {"Texture", "MenuTextfieldActive"}, {"Texture", "MenuTextfieldInactive"},
        {"Texture", "MenuHorizontalScrollbar"}, {"Texture", "MenuSelection"},
        {"TextureArray", "HUDMinimap"}, {"TextureArray", "MenuSliders"}, {"TextureArray", "MenuCheckbox"},
        {"TextureArray", "MenuArrows"}, {"TextureArray", "FloorTextures"}, {"TextureArray", "FloorDecalTextures"},
        {"TextureArray", "WallTextures"}, {"TextureArray", "WallDecalTextures"}, {"TextureArray", "CeilingTextures"},
        {"TextureArray", "CeilingDecalTextures"},
        {"Sound", "select.wav"}, {"Sound", "selected.wav"}, {"Sound", "push.wav"}, {"Sound", "cannot.wav"},
        {"Sound", "goal.wav"}, {"Sound", "deadblock.wav"}, {"Music", "theme.ogg"}, {"Music", "ingame.ogg"}};
    const auto resources = Resources();
    for (const auto& [type, name] : wanted)
    {
        const auto found = resources.find(name);
        // Asserted because found is dereferenced on the next line.
        ASSERT_NE(found, resources.end()) << name << " is missing";
        EXPECT_EQ(found->second.type, type) << name;
    }
    // Two-layer pictures: unchecked / checked box, left / right arrow.
    EXPECT_GE(LayerCount("MenuCheckbox"), 2u);
    EXPECT_GE(LayerCount("MenuArrows"), 2u);
    // Minimap symbols: floor, one per wall texture in use (1 + texture), goal at 4, player at 5.
    EXPECT_GE(LayerCount("HUDMinimap"), 6u);
    // The window icon is loaded by the framework itself, outside the list.
    EXPECT_TRUE(DecodePicture("data/gfx/icon.png"));
}

TEST(ResourceList, KeepsTheDataFolderSmall)
{
    std::uintmax_t total = 0;
    // Only regular files add to the total, so directories and other entries count nothing.
    for (const auto& file : std::filesystem::recursive_directory_iterator(RepoPath("data")))
        if (file.is_regular_file())
            total += file.file_size();
    // 30 MiB is 31,457,280 bytes, and the total must stay strictly below it.
    EXPECT_LT(total, 30u * 1024u * 1024u);
}
