// The map list, the tile and decal definitions and every shipped map fit together: each map
// document uses only types, parameters, textures and decals that exist, places one player, has
// goals for its blocks, and puts every walkable cell into a sector.
#include "ContentData.h"

#include "world/view/HUD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

using namespace ContentData;
using kelJSON::kelJSONData;

namespace
{
// The index into this list is the layer number used everywhere below: 0 floor, 1 walls, 2 objects,
// 3 ceiling. CheckTile indexes catalogue.layers with the same number, so the layer file list is
// expected in this order.
const std::vector<std::string> LayerNames = {"Floor", "Walls", "Objects", "Ceiling"};

std::vector<std::string> Split(const std::string& text, char delimiter)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty fields are kept: "1,,2" gives three parts, and a trailing delimiter gives a final
    // empty part.
    for (std::size_t end; (end = text.find(delimiter, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    // The text after the last delimiter is always added, so a text without any delimiter comes
    // back as one part.
    parts.push_back(text.substr(start));
    return parts;
}

bool IsColor(const std::string& text)
{
    const auto parts = Split(text, ',');
    // Example: "255,128,0" is a colour, while "256,0,0", "1,2" and "1, 2, 3" are not. Checking for
    // digits only before std::stoi keeps signs and letters from reaching it.
    return parts.size() == 3 && std::all_of(parts.begin(), parts.end(), [](const std::string& part) {
               return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos && std::stoi(part) <= 255;
           });
}

std::set<std::string> StackIDs()
{
    std::set<std::string> ids;
    // An unreadable placement document leaves the set empty, and every Stack value in a map then
    // fails its check.
    if (const auto source = ReadJSON("data/base/defs/decal_placement.json"))
        for (const auto& entry : Items(*source))
            ids.insert(Text(*entry, "ID").value_or(""));
    return ids;
}

std::vector<std::string> LayerFiles()
{
    std::vector<std::string> files;
    // Entries with an ID of 0 or below are skipped, and a missing ID counts as 0; the rest give
    // one definition file per layer, in list order.
    if (const auto list = ReadJSON("data/base/defs/maplayerfiles.json"))
        for (const auto& entry : Items(*list))
            if (std::stoi(Text(*entry, "ID").value_or("0")) > 0)
                files.push_back(Text(*entry, "SourceFileName").value_or(""));
    return files;
}

struct MapEntry
{
    unsigned id = 0;
    // FilePath and FileName are joined as they stand, so FilePath must end with a separator.
    std::string path;
};

std::vector<MapEntry> MapList()
{
    std::vector<MapEntry> maps;
    // The map list is found through the resources table rather than a fixed path; an unreadable
    // list gives no maps.
    if (const auto list = ReadJSON(Resources()["MapListConfigFile"].fileName))
        for (const auto& entry : Items(*list))
            maps.push_back({static_cast<unsigned>(std::stoi((*entry)["ID"].toString())),
                            (*entry)["FilePath"].toString() + (*entry)["FileName"].toString()});
    return maps;
}

// What the decal documents and texture arrays offer, for checking decal and texture numbers.
struct Catalogue
{
    // One set of tile type definitions per layer file, filled by the constructor.
    std::vector<TileTypes> layers;
    // The members below are filled when a Catalogue is built, each reading its own document, so
    // each test builds it once and passes it around.
    std::set<std::string> stackIDs = StackIDs();
    // The keys are parameter kinds; CheckTile looks a parameter's kind up here to learn how many
    // decals that kind may refer to.
    std::map<std::string, std::size_t> decals = {
        {"FloorDecal", DecalCount("FloorDecalsConfigFile")},
        {"Decal", DecalCount("DecalsConfigFile")},
        {"CeilingDecal", DecalCount("CeilingDecalsConfigFile")}};
    // Texture and symbol counts are the layer counts of texture arrays, so a texture or symbol
    // number must be below them.
    unsigned wallTextures = LayerCount("WallTextures");
    unsigned floorTextures = LayerCount("FloorTextures");
    unsigned ceilingTextures = LayerCount("CeilingTextures");
    unsigned minimapSymbols = LayerCount("HUDMinimap");

    // The layers are added after all member initialisers have run, in the order LayerFiles
    // returns.
    Catalogue()
    {
        for (const auto& file : LayerFiles())
            layers.push_back(LayerDefinitions(file));
    }

    static std::size_t DecalCount(const std::string& name)
    {
        const auto document = ReadJSON(Resources()[name].fileName);
        // An unreadable document counts as zero decals, so any decal number then fails. The count
        // includes entry 0.
        return document ? document->arraySize() : 0;
    }
};

struct Cell
{
    int x;
    int y;
    // The defaulted comparison orders cells by x, then y, which std::set<Cell> needs.
    auto operator<=>(const Cell&) const = default;
};

// Checks one tile entry of a map against the definitions; returns its parameter values by name.
std::map<std::string, std::string> CheckTile(const kelJSONData& tile, std::size_t layer, const Catalogue& catalogue,
                                             int width, int height)
{
    // Values are keyed by parameter name; a Stack parameter gets its placement ids joined in
    // order.
    std::map<std::string, std::string> values;
    const int x = std::stoi(tile["X"].toString());
    const int y = std::stoi(tile["Y"].toString());
    const unsigned type = static_cast<unsigned>(std::stoul(tile["TypeID"].toString()));
    // A tile outside the map is reported, but its parameters are still checked.
    EXPECT_TRUE(x >= 0 && x < width && y >= 0 && y < height) << LayerNames[layer] << " tile at " << x << "," << y;
    const auto& types = catalogue.layers[layer];
    // Types index the layer's definition list directly, so a type equal to the list size is
    // already unknown; the tile then yields no values.
    if (type >= types.size())
    {
        ADD_FAILURE() << LayerNames[layer] << " tile at " << x << "," << y << " has the unknown type " << type;
        return values;
    }
    // A tile without parameters is valid and yields an empty map.
    if (!tile.contains("Parameters"))
        return values;
    for (const auto& parameter : Items(tile["Parameters"]))
    {
        const auto name = (*parameter)["Name"].toString();
        const auto kind = (*parameter)["Type"].toString();
        // The trace adds the layer, position and parameter name to every failure within this
        // iteration.
        SCOPED_TRACE(LayerNames[layer] + " tile at " + std::to_string(x) + "," + std::to_string(y) + ": " + name);
        const auto defined = types[type].find(name);
        if (defined == types[type].end())
        {
            ADD_FAILURE() << "the type does not define it, so the game ignores it";
            continue;
        }
        // The kind the map document declares must equal the kind the definition gives the
        // parameter.
        EXPECT_EQ(defined->second, kind);
        if (kind == "Stack")
        {
            std::string keys;
            // Each placement id must exist in the placement document; ids are joined in order, so
            // values 1 and 3 give "13", and the map check only asks whether this is empty.
            for (const auto& value : Items((*parameter)["Values"]))
            {
                EXPECT_TRUE(catalogue.stackIDs.contains((*value)["ID"].toString()));
                keys += (*value)["ID"].toString();
            }
            values[name] = keys;
            continue;
        }
        const auto value = (*parameter)["Value"].toString();
        values[name] = value;
        // Kinds that match none of the branches below are only checked against the definition.
        if (kind == "Color")
        {
            EXPECT_TRUE(IsColor(value)) << value;
        }
        else if (catalogue.decals.contains(kind))
        {
            // A decal number must be below the entry count of its document: a document of five
            // entries allows 0 to 4.
            EXPECT_LT(std::stoul(value), catalogue.decals.at(kind)) << "decal beyond its document";
        }
        else if (kind == "double")
        {
            // EXPECT_NO_THROW turns a value that is not a number into a failure instead of ending
            // the test.
            EXPECT_NO_THROW((void)std::stod(value));
        }
        else if (kind == "Texture" || kind == "Choices" || kind == "ID")
        {
            EXPECT_NO_THROW((void)std::stoul(value));
        }
    }
    return values;
}
} // namespace

TEST(MapList, NumbersTheMapsFromOneWithoutGaps)
{
    const auto maps = MapList();
    ASSERT_FALSE(maps.empty());
    for (std::size_t i = 0; i < maps.size(); ++i)
    {
        // Position i must hold id i + 1, so the list is ordered, starts at 1 and has neither gaps
        // nor repeats: ids 1, 2, 4 fail at position 2.
        EXPECT_EQ(maps[i].id, i + 1);
        EXPECT_TRUE(std::filesystem::is_regular_file(RepoPath(maps[i].path))) << maps[i].path;
    }
    // The list was already read successfully above, since an unreadable list gives no maps and
    // stops the test.
    const auto list = ReadJSON(Resources()["MapListConfigFile"].fileName);
    for (const auto& entry : Items(*list))
        EXPECT_EQ((*entry)["SourceFilePath"].toString(), "data/base/");
}

TEST(TileDefinitions, DefineEveryParameterTheGameReads)
{
    const Catalogue catalogue;
    ASSERT_EQ(catalogue.layers.size(), 4u);
    const std::map<std::string, std::string> decalCarrier = {{"Decal Placement", "Stack"}};
    // An ASSERT inside the lambda returns only from the lambda, so a missing parameter ends the
    // check of that one type and the loop goes on.
    const auto expect = [](const std::map<std::string, std::string>& type, const std::map<std::string, std::string>& wanted) {
        for (const auto& [name, kind] : wanted)
        {
            ASSERT_TRUE(type.contains(name)) << name;
            EXPECT_EQ(type.at(name), kind) << name;
        }
    };
    // Every floor and ceiling type, type 0 included, must carry these light parameters.
    const std::map<std::string, std::string> light = {
        {"Light Source Brightness", "double"}, {"Light Source Height", "double"}, {"Light Source Color", "Color"}, {"ID", "ID"}};
    for (const auto& floor : catalogue.layers[0])
    {
        expect(floor, {{"Decal", "FloorDecal"}, {"Decal Placement", "Stack"}});
        expect(floor, light);
    }
    for (const auto& ceiling : catalogue.layers[3])
    {
        expect(ceiling, {{"Decal", "CeilingDecal"}, {"Decal Placement", "Stack"}});
        expect(ceiling, light);
    }
    // Only type 1 of the walls and of the objects is checked, so both lists need at least two
    // entries before [1] is taken.
    ASSERT_GE(catalogue.layers[1].size(), 2u);
    expect(catalogue.layers[1][1], {{"Type", "Choices"}, {"Height", "Choices"}, {"Texture", "Texture"},
                                    {"Top Texture", "Texture"}, {"Texture Color", "Color"}, {"Decal", "Decal"},
                                    {"Decal Placement", "Stack"}, {"ID", "ID"}});
    ASSERT_GE(catalogue.layers[2].size(), 2u);
    expect(catalogue.layers[2][1], {{"Direction", "Choices"}});
    // Floor and ceiling types are texture layers.
    EXPECT_LE(catalogue.layers[0].size(), catalogue.floorTextures);
    EXPECT_LE(catalogue.layers[3].size(), catalogue.ceilingTextures);
    EXPECT_EQ(catalogue.stackIDs, (std::set<std::string>{"1", "2", "3", "4", "5"}));
}

TEST(DecalDocuments, AnimationChainsAndColoursAreWellFormed)
{
    // Each decal document is paired with the texture array its decals are drawn from.
    for (const auto& [name, array] : std::vector<std::pair<std::string, std::string>>{
             {"DecalsConfigFile", "WallDecalTextures"}, {"FloorDecalsConfigFile", "FloorDecalTextures"},
             {"CeilingDecalsConfigFile", "CeilingDecalTextures"}})
    {
        SCOPED_TRACE(name);
        const auto document = ReadJSON(Resources()[name].fileName);
        ASSERT_TRUE(document);
        const auto& decals = Items(*document);
        // Decal n is layer n of its texture array.
        EXPECT_LE(decals.size(), LayerCount(array));
        // Entry 0 is skipped, so checks start with decal 1.
        for (std::size_t n = 1; n < decals.size(); ++n)
        {
            SCOPED_TRACE("decal " + std::to_string(n));
            const auto& decal = *decals[n];
            // Decals are read with contains and Text, which need an object, so anything else stops
            // this document.
            ASSERT_EQ(decal.mType, kelJSON::kelJSONDataType::Object);
            if (decal.contains("IsAnimated"))
            {
                EXPECT_TRUE(decal.contains("BaseID"));
                if (Text(decal, "IsAnimated") == "true")
                {
                    EXPECT_TRUE(decal.contains("FrameChangeTime"));
                }
            }
            // Follow the frames as the game does; the chain must come back to its start or end.
            std::set<std::size_t> seen = {n};
            // Colours are counted over the whole chain that starts at decal n, starting with n
            // itself.
            std::size_t replaceable = decal.contains("ReplaceableColor") ? 1 : 0;
            std::size_t replacement = decal.contains("ReplacementColor") ? 1 : 0;
            // The walk ends when a frame has no NextFrameID or points back to n. Example: 3 to 5
            // to 3 stops with seen {3, 5}; 3 to 5 to 5 revisits 5, the insert fails and the walk
            // stops instead of running forever.
            for (std::size_t j = n; decals[j]->contains("NextFrameID");)
            {
                const std::size_t next = std::stoul((*decals[j])["NextFrameID"].toString());
                if (next == n)
                    break;
                // The bound is checked before decals[next] is used.
                ASSERT_LT(next, decals.size());
                ASSERT_TRUE(seen.insert(next).second) << "the frames run in a circle that misses the first one";
                replaceable += decals[next]->contains("ReplaceableColor") ? 1 : 0;
                replacement += decals[next]->contains("ReplacementColor") ? 1 : 0;
                j = next;
            }
            // The shader replaces at most three colours, and every replaced colour needs its replacement.
            EXPECT_LE(replaceable, 3u);
            EXPECT_EQ(replaceable, replacement);
            // Only decal n's own colours are checked here; later frames are checked when their own
            // turn as n comes.
            for (const std::string key : {"ReplaceableColor", "ReplacementColor"})
            {
                if (const auto color = Text(decal, key))
                {
                    EXPECT_TRUE(IsColor(*color)) << key;
                }
            }
        }
    }
    // The maps treat floor decal 1 as the goal marker, so the floor decal document needs entries 0
    // and 1.
    EXPECT_GE(Catalogue::DecalCount("FloorDecalsConfigFile"), 2u) << "floor decal 1 marks the goals";
}

TEST(MapDocuments, FitTheDefinitionsAndArePlayable)
{
    const Catalogue catalogue;
    ASSERT_EQ(catalogue.layers.size(), 4u);
    for (const auto& entry : MapList())
    {
        SCOPED_TRACE(entry.path);
        const auto map = ReadJSON(entry.path);
        ASSERT_TRUE(map);
        // The header fields must hold these exact values.
        EXPECT_EQ(Text(*map, "ID"), "VLMMAP");
        EXPECT_EQ(Text(*map, "VLMEdVersion"), "1.0");
        EXPECT_EQ(Text(*map, "MapVersion"), "1.0");
        EXPECT_EQ(Text(*map, "MapDefinition"), "base");
        EXPECT_FALSE(Text(*map, "Name").value_or("").empty());
        EXPECT_TRUE(Text(*map, "Author"));
        const int width = std::stoi((*map)["Width"].toString());
        const int height = std::stoi((*map)["Height"].toString());
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);

        // Walkable cells are floor cells of a non-zero type; walls hold wall cells whose texture
        // is not a block texture, and blocks counts the others.
        std::set<Cell> walkable;
        std::set<Cell> goals;
        std::set<Cell> walls;
        std::vector<Cell> spawns;
        std::size_t blocks = 0;
        std::size_t lights = 0;
        for (std::size_t layer = 0; layer < LayerNames.size(); ++layer)
            for (const auto& tile : Items((*map)[LayerNames[layer]]))
            {
                // CheckTile returns only parameters, so the position and type are read again here.
                auto values = CheckTile(*tile, layer, catalogue, width, height);
                const Cell cell{std::stoi((*tile)["X"].toString()), std::stoi((*tile)["Y"].toString())};
                const unsigned type = static_cast<unsigned>(std::stoul((*tile)["TypeID"].toString()));
                lights += values.contains("Light Source Brightness") ? 1 : 0;
                // Floor type 0 counts as no floor, so that cell is not walkable.
                if (layer == 0 && type != 0)
                    walkable.insert(cell);
                // A goal is a floor tile whose Decal parameter is 1.
                if (layer == 0 && values.contains("Decal") && values.at("Decal") == "1")
                {
                    goals.insert(cell);
                    // operator[] inserts an empty value when Decal Placement is missing, so a
                    // missing placement counts as no face.
                    EXPECT_FALSE(values["Decal Placement"].empty()) << "a goal marker placed on no face is invisible";
                }
                if (layer == 1 && type == 1)
                {
                    // The assertion ends the whole test, so maps after this one are not checked.
                    ASSERT_TRUE(values.contains("Texture")) << "wall without texture";
                    const unsigned texture = static_cast<unsigned>(std::stoul(values.at("Texture")));
                    EXPECT_LT(texture, catalogue.wallTextures);
                    // Wall textures 1 and 2 count as blocks, not as fixed walls.
                    if (texture == 1 || texture == 2)
                        ++blocks;
                    else
                    {
                        walls.insert(cell);
                        // The minimap draws a wall with its texture's symbol; 4 and 5 are the goal and
                        // the player, 17 and 18 the plan view's arrow and the dead-block cross.
                        const int symbol = Vellmarch::HUD::MinimapWallSymbol(static_cast<int>(texture));
                        EXPECT_TRUE(symbol != Vellmarch::HUD::MinimapFloorDecalLayer &&
                                    symbol != Vellmarch::HUD::MinimapPlayerLayer &&
                                    symbol != Vellmarch::HUD::MinimapArrowLayer &&
                                    symbol != Vellmarch::HUD::MinimapDeadBlockLayer)
                            << "wall texture " << texture << " shows as another symbol on the minimap";
                        // The cast turns a negative symbol into a huge number, so it fails as
                        // well.
                        EXPECT_LT(static_cast<unsigned>(symbol), catalogue.minimapSymbols);
                    }
                }
                if (layer == 2 && type == 1)
                {
                    spawns.push_back(cell);
                    // Objects of type 1 are spawns, and their Direction must be 1 to 4.
                    const int direction = std::stoi(values["Direction"]);
                    EXPECT_TRUE(direction >= 1 && direction <= 4) << "the spawn needs a direction";
                }
                if (layer == 0)
                {
                    // Floor and ceiling type numbers are texture layers, so each must be below its
                    // array's layer count.
                    EXPECT_LT(type, catalogue.floorTextures);
                }
                if (layer == 3)
                {
                    EXPECT_LT(type, catalogue.ceilingTextures);
                }
            }
        // Exactly one spawn is allowed, and front() below relies on it.
        ASSERT_EQ(spawns.size(), 1u);
        EXPECT_TRUE(walkable.contains(spawns.front()));
        EXPECT_FALSE(goals.empty());
        // Every goal needs a block: three goals need at least three block walls.
        EXPECT_GE(blocks, goals.size());
        EXPECT_LE(lights, 128u) << "the shader takes at most 128 lights";
        for (const auto& cell : walkable)
        {
            // The view checks around the player look at the four neighbours unchecked.
            EXPECT_TRUE(cell.x > 0 && cell.y > 0 && cell.x < width - 1 && cell.y < height - 1);
            // A walkable cell may hold a block wall but no fixed wall.
            EXPECT_FALSE(walls.contains(cell));
        }

        // Sectors: every walkable cell lies in one, and each names only sectors that exist.
        std::vector<std::array<int, 5>> sectors;
        std::set<unsigned> ids;
        for (const auto& sector : Items((*map)["Sectors"]))
        {
            const unsigned id = static_cast<unsigned>(std::stoul((*sector)["ID"].toString()));
            // Id 0 is rejected, and repeats are reported.
            EXPECT_GE(id, 1u);
            EXPECT_TRUE(ids.insert(id).second) << "sector " << id << " twice";
            sectors.push_back({static_cast<int>(id), std::stoi((*sector)["StartX"].toString()),
                               std::stoi((*sector)["StartY"].toString()), std::stoi((*sector)["EndX"].toString()),
                               std::stoi((*sector)["EndY"].toString())});
        }
        // NextIDs are checked in a second pass, once all ids are known, so a sector may name one
        // listed after it.
        for (const auto& sector : Items((*map)["Sectors"]))
        {
            if (!sector->contains("NextIDs"))
                continue;
            for (const auto& next : Items((*sector)["NextIDs"]))
            {
                EXPECT_TRUE(ids.contains(static_cast<unsigned>(std::stoul((*next)["ID"].toString()))));
            }
        }
        for (const auto& cell : walkable)
            EXPECT_TRUE(std::any_of(sectors.begin(), sectors.end(), [&](const auto& s) {
                // End coordinates are exclusive: StartX 2 and EndX 5 cover x 2 to 4, and a cell at
                // x 5 lies outside.
                return s[1] <= cell.x && cell.x < s[3] && s[2] <= cell.y && cell.y < s[4];
            })) << "cell " << cell.x << "," << cell.y << " lies in no sector and would never be drawn";
    }
}
