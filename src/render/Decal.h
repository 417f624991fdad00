// A picture from a texture array laid over some faces of a shape: possibly animated
// through several layers, possibly with some of its colours replaced when drawn.
#pragma once

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  // The faces a decal is drawn on.
  enum class DecalDirection : std::uint8_t
  {
    Undefined = 0,
    All = 1,
    North = 2, // the face whose normal points to -z
    East = 3,  // +x
    South = 4, // +z
    West = 5   // -x
  };

  enum class DecalType : std::uint8_t
  {
    Generic = 0,
    Special = 1
  };

  // What the map update and the HUD need to know about a decal besides drawing it.
  struct IDecalAdditionalInformation
  {
    DecalType type = DecalType::Generic;
    // Localization id of the decal's display name.
    std::optional<std::string> displayNameID;
  };

  struct Decal
  {
    // Advances the animation by the elapsed time; a still decal keeps its first layer.
    void Animate(float elapsedSeconds);

    // Texture array layers of the animation frames, in order.
    std::vector<unsigned> frames;
    std::vector<DecalDirection> directions;
    // Colours with components 0 to 255; replaceable colour k is drawn as replacement colour k.
    std::optional<std::vector<glm::vec3>> replaceableColors;
    std::optional<std::vector<glm::vec3>> replacementColors;
    std::optional<unsigned> replacementDecalID;
    std::optional<unsigned> baseID;
    std::shared_ptr<IDecalAdditionalInformation> additionalInformation;
    // Tenths of a second per frame, and since the last frame change.
    float frameChangeTime = 0.0f;
    float frameTimer = 0.0f;
    GLuint textureArray = 0;
    std::size_t frameIndex = 0;
    unsigned currentLayer = 0;
    unsigned decalID = 0;
    bool isAnimated = false;
    bool isGlowingReplacementColor = false;
    bool renderInGameHelp = false;
  };
}
