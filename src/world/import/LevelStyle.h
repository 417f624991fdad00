// The look an imported level is dressed in: room and corridor themes, lights, decals and how
// densely they are spread; read from "data/base/level_style.json". The numbers are texture
// layers and decal numbers of the shipped art.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Vellmarch
{
  struct LevelTheme
  {
    int floor = 0;
    int ceiling = 0;
    int wall = 0;
    std::vector<int> wallAccents;
    std::string wallLight;
  };

  struct LevelLightLook
  {
    int decal = 0;
    std::array<int, 3> color{};
    int colorVariation = 0;
    double brightness = 0.0;
    double height = 0.0;
  };

  struct LevelStyle
  {
    // Throws a runtime error "Level style file could not be loaded: " and the path, one for a
    // theme whose wall light the file does not describe, or the lookup error of a missing key.
    static LevelStyle Load(const std::string& path);

    static constexpr const char* DefaultPath = "data/base/level_style.json";

    std::vector<LevelTheme> roomThemes;
    std::vector<LevelTheme> corridorThemes;
    int wallAccentPercent = 0;
    int blockTexture = 0;
    int blockOnGoalTexture = 0;

    // By the name the themes' "WallLight" gives.
    std::map<std::string, LevelLightLook> wallLights;
    int maxWallLights = 0;
    int cellsPerWallLight = 1;
    LevelLightLook lantern;
    LevelLightLook glow;
    int cellsPerGlow = 0;

    std::vector<int> banners;
    std::vector<int> wallDecor;
    int cellsPerBanner = 1;
    int wallDecorPercent = 0;
    int goalDecal = 0;
    int startDecal = 0;
    std::vector<int> floorDecor;
    int floorDecorPercent = 0;
    int cobwebDecal = 0;
    std::vector<int> ceilingDecor;
    int cobwebPercent = 0;
    int ceilingDecorPercent = 0;
  };
}
