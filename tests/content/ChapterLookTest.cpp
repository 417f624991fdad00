// Every chapter has a look of its own: the chapter list names a style and a music for each
// chapter of the map list, the music is a resource, and each map is built only from its
// chapter's wall, floor and ceiling textures (the blocks aside), none of which another
// chapter uses.
#include "ContentData.h"

#include "world/import/LevelStyle.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace ContentData;
using kelJSON::kelJSONData;

namespace
{
// The textures of each kind that a chapter may use or a map does use, kept as sorted sets for
// Within and Apart.
struct Look
{
    std::set<int> walls;
    std::set<int> floors;
    std::set<int> ceilings;
};

// What a chapter's style may put into its maps.
Look LookOf(const Vellmarch::LevelStyle& style)
{
    Look look;
    // Room and corridor themes both count, and a theme's accent walls join its main wall.
    for (const auto* themes : {&style.roomThemes, &style.corridorThemes})
        for (const Vellmarch::LevelTheme& theme : *themes)
        {
            look.walls.insert(theme.wall);
            look.walls.insert(theme.wallAccents.begin(), theme.wallAccents.end());
            look.floors.insert(theme.floor);
            look.ceilings.insert(theme.ceiling);
        }
    return look;
}

// What a map document uses.
Look LookOf(const kelJSONData& map, int blockTexture, int blockOnGoalTexture)
{
    Look look;
    // Floor and ceiling tiles name their texture by TypeID, which is read as text and converted
    // with stoi.
    for (const kelJSONData* tile : Items(map["Floor"]))
        look.floors.insert(std::stoi((*tile)["TypeID"].toString()));
    for (const kelJSONData* tile : Items(map["Ceiling"]))
        look.ceilings.insert(std::stoi((*tile)["TypeID"].toString()));
    // A wall names its texture in a parameter called Texture; walls with no parameters add
    // nothing.
    for (const kelJSONData* tile : Items(map["Walls"]))
        if (tile->contains("Parameters"))
            for (const kelJSONData* parameter : Items((*tile)["Parameters"]))
                if (Text(*parameter, "Name") == "Texture")
                {
                    const int texture = std::stoi((*parameter)["Value"].toString());
                    // Blocks sit in the wall list with the style's block textures; those textures
                    // are left out of the map's walls.
                    if (texture != blockTexture && texture != blockOnGoalTexture)
                        look.walls.insert(texture);
                }
    return look;
}

// std::includes needs both ranges sorted, which std::set gives; an empty used set is within
// anything.
bool Within(const std::set<int>& used, const std::set<int>& allowed)
{
    return std::includes(allowed.begin(), allowed.end(), used.begin(), used.end());
}

// True when no value is in both sets; an empty set is apart from every set.
bool Apart(const std::set<int>& a, const std::set<int>& b)
{
    for (const int n : a)
        if (b.contains(n))
            return false;
    return true;
}
} // namespace

TEST(ChapterLook, EachChapterHasItsStyleAndItsMusic)
{
    const auto chapters = ReadJSON("data/base/chapters.json");
    const auto maps = ReadJSON("data/base/maplist.json");
    ASSERT_TRUE(chapters && maps);
    std::set<std::string> listed;
    for (const kelJSONData* chapter : Items(*chapters))
        listed.insert((*chapter)["Chapter"].toString());
    // Chapters are matched as text, so a map's chapter must be spelled as in the chapter list.
    for (const kelJSONData* map : Items(*maps))
        EXPECT_TRUE(listed.contains((*map)["Chapter"].toString())) << (*map)["FileName"].toString();

    const auto resources = Resources();
    std::set<std::string> musics;
    for (const kelJSONData* chapter : Items(*chapters))
    {
        const std::string music = (*chapter)["Music"].toString();
        SCOPED_TRACE("chapter " + (*chapter)["Chapter"].toString());
        // Without the resource, at() below would throw, so a missing one ends the test here.
        ASSERT_TRUE(resources.contains(music));
        EXPECT_EQ(resources.at(music).type, "Music");
        // insert answers false for a music seen before.
        EXPECT_TRUE(musics.insert(music).second) << "each chapter has a music of its own";
        EXPECT_NO_THROW(Vellmarch::LevelStyle::Load(RepoPath((*chapter)["Style"].toString())));
    }
    // Exactly three different musics across all chapters.
    EXPECT_EQ(musics.size(), 3u);
}

TEST(ChapterLook, EveryMapWearsOnlyItsChaptersLookAndNoChapterSharesOne)
{
    const auto chapters = ReadJSON("data/base/chapters.json");
    const auto maps = ReadJSON("data/base/maplist.json");
    ASSERT_TRUE(chapters && maps);
    std::map<std::string, Vellmarch::LevelStyle> styles;
    std::map<std::string, Look> looks;
    for (const kelJSONData* chapter : Items(*chapters))
    {
        const std::string number = (*chapter)["Chapter"].toString();
        // Styles are kept for the block textures that each map check needs later.
        styles[number] = Vellmarch::LevelStyle::Load(RepoPath((*chapter)["Style"].toString()));
        looks[number] = LookOf(styles[number]);
    }
    // The a < b test visits each pair of chapters once and never sets a chapter against itself:
    // chapters 1, 2 and 3 give three pairs.
    for (const auto& [a, lookA] : looks)
        for (const auto& [b, lookB] : looks)
            if (a < b)
            {
                SCOPED_TRACE("chapters " + a + " and " + b);
                EXPECT_TRUE(Apart(lookA.walls, lookB.walls));
                EXPECT_TRUE(Apart(lookA.floors, lookB.floors));
                EXPECT_TRUE(Apart(lookA.ceilings, lookB.ceilings));
            }

    for (const kelJSONData* entry : Items(*maps))
    {
        const std::string file = (*entry)["FileName"].toString();
        const std::string chapter = (*entry)["Chapter"].toString();
        SCOPED_TRACE(file + " in chapter " + chapter);
        const auto map = ReadJSON("data/maps/" + file);
        ASSERT_TRUE(map);
        // An unknown chapter stops the test, as at() below would throw.
        ASSERT_TRUE(styles.contains(chapter));
        const Look used = LookOf(*map, styles.at(chapter).blockTexture, styles.at(chapter).blockOnGoalTexture);
        // A map with no wall texture would pass Within trivially, so it must name at least one.
        EXPECT_FALSE(used.walls.empty());
        EXPECT_TRUE(Within(used.walls, looks.at(chapter).walls));
        EXPECT_TRUE(Within(used.floors, looks.at(chapter).floors));
        EXPECT_TRUE(Within(used.ceilings, looks.at(chapter).ceilings));
    }
}
