// The map's sectors and lights: which sectors the player sees, lights on and off.
#include "world/map/Map.h"

#include "world/play/Player.h"

#include <algorithm>

namespace Vellmarch
{
  namespace
  {
    // The walls-layer type of a see-through cell that widens the view.
    constexpr std::uint8_t PortalType = 2;
  }

  void Map::InitializePointLights()
  {
    mPointLights.clear();
    // Point lights follow the document's light order, one per light.
    for (const Light& light : mMapHandler->mLights)
    {
      PointLight point;
      // Map y becomes world z, and the light's height becomes world y.
      point.position = {light.x, light.height, light.y};
      // Byte channels scale to 0 to 1, so 255 gives 1.0.
      point.color = glm::vec3(light.color[0], light.color[1], light.color[2]) / 255.0f;
      point.id = light.id;
      // The centre coordinates truncate to the cell, so 3.5 gives 3.
      point.sectorID = FindSector(static_cast<std::int32_t>(light.x), static_cast<std::int32_t>(light.y));
      point.brightness = light.brightness;
      // Both values start equal, so every light begins switched on.
      point.baseBrightness = light.brightness;
      mPointLights.push_back(point);
    }
  }

  bool Map::IsObjectInSector(const Sector& sector, std::int32_t x, std::int32_t y)
  {
    // The bounds are half-open: startX 0 with endX 4 covers cells 0 to 3.
    return sector.startX <= x && x < sector.endX && sector.startY <= y && y < sector.endY;
  }

  std::uint32_t Map::FindSector(std::int32_t x, std::int32_t y) const
  {
    // The first sector in list order wins where rectangles overlap, and 0 means the cell lies in
    // no sector.
    for (const Sector& sector : mSectors)
      if (IsObjectInSector(sector, x, y))
        return sector.id;
    return 0;
  }

  bool Map::IsSectorVisible(std::uint32_t sectorID) const
  {
    return std::find(mVisibleSectors.begin(), mVisibleSectors.end(), sectorID) != mVisibleSectors.end();
  }

  void Map::DetermineVisibleSectors()
  {
    const std::uint32_t current = mPlayer->GetCurrentSectorID();
    const auto sector = std::find_if(mSectors.begin(), mSectors.end(),
                                     [current](const Sector& candidate) { return candidate.id == current; });
    // An unknown current sector leaves the visible list as it was.
    if (sector == mSectors.end())
      return;
    mVisibleSectors.clear();
    mVisibleSectors.push_back(sector->id);
    // The visible set is the current sector followed by its listed neighbours.
    mVisibleSectors.insert(mVisibleSectors.end(), sector->nextIDs.begin(), sector->nextIDs.end());
  }

  void Map::CheckForAdditionalVisibleSectors(std::int32_t x, std::int32_t y)
  {
    const Tile* tile = GetTile(1, x, y);
    // Only a walls-layer cell of the portal type can widen the view.
    if (!tile || tile->mTypeID != PortalType)
      return;
    const std::uint32_t portalSector = FindSector(x, y);
    if (portalSector == 0)
      return;
    const auto sector = std::find_if(mSectors.begin(), mSectors.end(),
                                     [portalSector](const Sector& candidate) { return candidate.id == portalSector; });
    // The sector always exists here because FindSector returned the ID of a listed sector. IDs of
    // 0 and duplicates are skipped.
    for (const std::uint32_t next : sector->nextIDs)
      if (next != 0 && !IsSectorVisible(next))
        mVisibleSectors.push_back(next);
  }

  void Map::CheckForAdditionalVisibleSectorsFromPlayersPOV()
  {
    const glm::vec3& position = mPlayer->GetPosition();
    const auto x = static_cast<std::int32_t>(position.x);
    const auto z = static_cast<std::int32_t>(position.z);
    // The four neighbouring cells, one step along x and one along z, are checked.
    CheckForAdditionalVisibleSectors(static_cast<std::int32_t>(position.x + 1.0f), z);
    CheckForAdditionalVisibleSectors(static_cast<std::int32_t>(position.x - 1.0f), z);
    CheckForAdditionalVisibleSectors(x, static_cast<std::int32_t>(position.z + 1.0f));
    CheckForAdditionalVisibleSectors(x, static_cast<std::int32_t>(position.z - 1.0f));
  }

  void Map::RefreshVisibleSectors()
  {
    const PlayerMovementState state = mPlayer->GetMovementState();
    // While the player walks or strafes, sectors are not re-evaluated; the change is picked up
    // once the player stops.
    if (state == PlayerMovementState::Walking || state == PlayerMovementState::Strafing)
      return;
    const glm::vec3& position = mPlayer->GetPosition();
    const auto x = static_cast<std::int32_t>(position.x);
    const auto z = static_cast<std::int32_t>(position.z);
    // The position truncates to its cell, so 2.7 gives 2.
    const auto sector = std::find_if(mSectors.begin(), mSectors.end(),
                                     [x, z](const Sector& candidate) { return IsObjectInSector(candidate, x, z); });
    // The visible list is rebuilt only when the player's sector changes, while the portal checks
    // below run on every call.
    if (sector != mSectors.end() && sector->id != mPlayer->GetCurrentSectorID())
    {
      mPlayer->SetCurrentSectorID(sector->id);
      DetermineVisibleSectors();
    }
    CheckForAdditionalVisibleSectorsFromPlayersPOV();
  }

  void Map::SetBrightnessOfPointLights(bool on, std::optional<std::uint32_t> id)
  {
    for (PointLight& light : mPointLights)
      if (!id || light.id == id)
        light.brightness = on ? light.baseBrightness : 0.0f;
  }
}
