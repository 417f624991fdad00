// The map's decals: placing decal pictures from the layers' decal definitions on shapes.
#include "world/map/Map.h"

#include "text/Utils.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace Vellmarch
{
  using kelJSON::kelJSONData;

  namespace
  {
    // Name of the Stack parameter read once per direction "1" to "5" to learn where a decal is
    // placed.
    const std::string DecalPlacement = "Decal Placement";

    bool ReadBool(const kelJSONData& value)
    {
      return value.convertTo<bool>(false, false);
    }

    unsigned ReadUnsigned(const kelJSONData& value)
    {
      return value.convertTo<unsigned>(false, 0);
    }

    // Throws out_of_range naming the index when it is past the end: with three definitions, number
    // 3 fails.
    const kelJSONData& DecalEntry(const kelJSONData& decals, unsigned number)
    {
      if (number >= decals.arraySize())
        throw std::out_of_range("Decal " + std::to_string(number) + " is beyond the decal definitions!");
      return decals[number];
    }

    // Reads "r,g,b" text such as "255,128,0" as (255, 128, 0), kept on the 0 to 255 scale. Any
    // other count of parts throws the given message, and a non-number part makes std::stoi throw.
    glm::vec3 ParseColor(const kelJSONData& value, const char* wrongCountError)
    {
      const std::vector<std::string> parts = Utils::Split(value.toString(), ",");
      if (parts.size() != 3)
        throw std::runtime_error(wrongCountError);
      return {static_cast<float>(std::stoi(parts[0])), static_cast<float>(std::stoi(parts[1])),
              static_cast<float>(std::stoi(parts[2]))};
    }

    // The list stays empty (nullopt) until its first colour, so a decal without colours passes
    // nullopt rather than an empty vector.
    void AppendColor(std::optional<std::vector<glm::vec3>>& colors, const glm::vec3& color)
    {
      if (!colors)
        colors.emplace();
      colors->push_back(color);
    }

    // The colours of one frame; frame k's replaceable colour pairs with its replacement colour.
    struct FrameColors
    {
      // Called once per frame of the chain, appending that frame's colours. The glowing flag is
      // read only beside a replaceable colour, and a later frame's flag overwrites an earlier one.
      void Read(const kelJSONData& entry)
      {
        if (entry.contains("ReplaceableColor"))
        {
          AppendColor(replaceable, ParseColor(entry["ReplaceableColor"], "Replaceable color must have 3 color values!"));
          if (entry.contains("IsGlowingReplacementColor"))
            isGlowing = ReadBool(entry["IsGlowingReplacementColor"]);
        }
        if (entry.contains("ReplacementColor"))
          AppendColor(replacement, ParseColor(entry["ReplacementColor"], "Replacement color must have 3 color values!"));
      }

      std::optional<std::vector<glm::vec3>> replaceable;
      std::optional<std::vector<glm::vec3>> replacement;
      bool isGlowing = false;
    };
  }

  // Marks the shape as carrying decal number decal, reads its definition and its chain of
  // animation frames, and hands them to Shape::CreateDecal. It returns the directions the tile
  // places the decal in, for the caller to decide which faces show it. Decal 0 means none: an
  // empty list is returned and the shape is left untouched.
  std::vector<DecalDirection> Map::AddDecal(const TileParamTable& params,
                                            const std::vector<std::vector<std::shared_ptr<Tile>>>& tiles,
                                            const kelJSONData& decals, Shape& shape, GLuint textureArray,
                                            unsigned decalID, std::uint8_t decal, std::int32_t x, std::int32_t y,
                                            unsigned layer, bool renderInGameHelp) const
  {
    std::vector<DecalDirection> directions;
    if (decal == 0)
      return directions;
    shape.mHasDecal = true;

    // Tiles of a layer are stored row by row, so cell (x, y) sits at x + y * width.
    const Tile& tile = *tiles.at(layer).at(static_cast<std::size_t>(x + y * mMapHandler->mWidth));
    // Each direction value 1 to 5 is kept when the tile's Stack parameter of that number is true.
    for (unsigned direction = 1; direction <= 5; ++direction)
      if (tile.GetParam<bool>(params, DecalPlacement, TParamType::Stack, std::to_string(direction)))
        directions.push_back(static_cast<DecalDirection>(direction));

    const kelJSONData& entry = DecalEntry(decals, decal);
    std::optional<unsigned> baseID;
    if (entry.contains("BaseID"))
      baseID = ReadUnsigned(entry["BaseID"]);

    bool isAnimated = false;
    float frameChangeTime = 0.0f;
    // The key's presence alone requires BaseID, even when its value is false.
    if (entry.contains("IsAnimated"))
    {
      const bool animated = ReadBool(entry["IsAnimated"]);
      if (!baseID)
        throw std::runtime_error("No base ID set for animated decal!");
      if (animated)
      {
        if (!entry.contains("FrameChangeTime"))
          throw std::runtime_error(
            "No \"FrameChangeTime\" has been set, even though \"IsAnimated\" has been set to \"true\"!");
        // The frame time is read from the value's text with std::stod.
        frameChangeTime = static_cast<float>(std::stod(entry["FrameChangeTime"].toString()));
        isAnimated = true;
      }
    }

    FrameColors colors;
    colors.Read(entry);
    DecalType type = DecalType::Generic;
    // Any type other than "Generic" is Special; a missing type stays Generic.
    if (entry.contains("Type") && entry["Type"].toString() != "Generic")
      type = DecalType::Special;

    // An animation is a chain of entries that ends by pointing back at the first one (or at
    // an entry without a successor); a chain that loops elsewhere would never end.
    std::vector<unsigned> frames{decal};
    // Example: decal 4 → 5 → 6 → 4 gives frames {4, 5, 6} and stops on returning to 4. Decal 4 → 4
    // stops at once with {4}. Decal 4 → 5 → 5 throws, because 5 is already a frame.
    for (unsigned current = decal;;)
    {
      const kelJSONData& frame = DecalEntry(decals, current);
      if (!frame.contains("NextFrameID"))
        break;
      const unsigned next = ReadUnsigned(frame["NextFrameID"]);
      if (next == decal)
        break;
      if (std::find(frames.begin(), frames.end(), next) != frames.end())
        throw std::runtime_error("The \"NextFrameID\" chain of decal " + std::to_string(decal) + " loops at decal " +
                                 std::to_string(next) + " without returning to it!");
      frames.push_back(next);
      colors.Read(DecalEntry(decals, next));
      current = next;
    }

    std::optional<unsigned> replacementDecalID;
    if (entry.contains("ReplacementDecalID"))
      replacementDecalID = ReadUnsigned(entry["ReplacementDecalID"]);
    std::optional<std::string> displayNameID;
    if (entry.contains("DisplayNameID"))
      displayNameID = entry["DisplayNameID"].toString();
    // The definition overrides the caller's value.
    if (entry.contains("RenderInGameHelp"))
      renderInGameHelp = ReadBool(entry["RenderInGameHelp"]);

    shape.CreateDecal(decalID, baseID, textureArray, std::move(frames), type, directions, isAnimated, colors.isGlowing,
                      renderInGameHelp, frameChangeTime, std::move(colors.replaceable), std::move(colors.replacement),
                      replacementDecalID, std::move(displayNameID));
    return directions;
  }
}
