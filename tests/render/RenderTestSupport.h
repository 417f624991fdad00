// Helpers for render tests: the game's real shader programs, simple quads and pictures
// made into texture arrays, and projecting world points to window pixels.
#pragma once

#include "render/Program.h"
#include "render/Vertex.h"
#include "resources/TestPictures.h"
#include "resources/TextureHandle.h"
#include "support/GLTestContext.h"

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vellmarch::Test
{
  inline std::string ShaderPath(const std::string& name)
  {
    return std::string(VELLMARCH_SOURCE_DIR) + "/data/shaders/" + name;
  }

  inline std::unique_ptr<Program> LoadMainProgram()
  {
    return Program::LoadFromFile(ShaderPath("main.vert"), ShaderPath("main.frag"));
  }

  inline std::unique_ptr<Program> LoadMapProgram()
  {
    return Program::LoadFromFile(ShaderPath("main.vert"), ShaderPath("color.frag"));
  }

  // Every uniform of the main interface set to "draw a plain picture unlit", as a
  // screen state would before drawing.
  inline void SetPlainPass(const Program& program)
  {
    program.Use();
    program.SetUniform("camera", glm::mat4(1.0f));
    program.SetUniform("transform", glm::mat4(1.0f));
    program.SetUniform("useLighting", 0);
    program.SetUniform("useTextureArray", 0);
    program.SetUniform("useSecondTexture", 0);
    program.SetUniform("useReplacementColor", 0);
    program.SetUniform("numberOfReplaceableColors", 0);
    program.SetUniform("isGlowingReplacementColor", 0);
    program.SetUniform("numberOfPointLights", 0);
    program.SetUniform("vlmTextureArray[0].textureArray", 0);
    program.SetUniform("vlmTextureArray[0].textureArrayLayer", -1);
    program.SetUniform("vlmTextureArray[0].color", glm::vec4(255.0f));
    program.SetUniform("vlmTextureArray[1].textureArray", 1);
    program.SetUniform("vlmTextureArray[1].textureArrayLayer", -1);
    program.SetUniform("vlmTextureArray[1].color", glm::vec4(255.0f));
    // Last, so the plain picture sampler holds unit 0 (see Program).
    program.SetUniform("vlmTexture[0].normalTexture", 0);
    program.SetUniform("vlmTexture[0].color", glm::vec4(255.0f));
  }

  // The quad (-1, -1) to (1, 1), counter-clockwise, texture and decal coordinates 0 to 1.
  inline std::vector<Vertex> ScreenQuad(float baseLayer, float decalWeight)
  {
    const glm::vec2 corners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    std::vector<Vertex> vertices(4);
    for (std::size_t i = 0; i < 4; ++i)
    {
      vertices[i].position = glm::vec3(corners[i] * 2.0f - 1.0f, 0.0f);
      vertices[i].texCoords = glm::vec3(corners[i], baseLayer);
      vertices[i].decalTexCoords = glm::vec3(corners[i], decalWeight);
    }
    return vertices;
  }

  inline const std::vector<GLushort> QuadIndices = {0, 1, 2, 0, 2, 3};

  // A texture array from pictures of equal size, one layer each, through the game's loader.
  inline TextureHandle MakeTextureArray(const std::filesystem::path& folder, const std::string& name,
                                        const std::vector<Picture>& layers)
  {
    const int size = layers.front().width;
    Picture sheet(size * static_cast<int>(layers.size()), size, {0, 0, 0, 0});
    for (std::size_t layer = 0; layer < layers.size(); ++layer)
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
          sheet.At(static_cast<int>(layer) * size + x, y) = layers[layer].pixels[static_cast<std::size_t>(y * size + x)];
    const auto path = folder / name;
    sheet.WritePng(path);
    TextureHandle handle(true);
    handle.Create(path.string(), static_cast<unsigned>(size));
    return handle;
  }

  // Window pixel (x from the left, y from the top) where a world point lands.
  inline glm::ivec2 ToPixel(const glm::mat4& camera, const glm::vec3& point, int width, int height)
  {
    const glm::vec4 clip = camera * glm::vec4(point, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(width)),
            static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(height))};
  }

  // Saves what a test drew when VELLMARCH_RENDER_SHOTS names a folder, for a person to look at.
  inline void SaveShotIfAsked(const GLTestContext& context, const std::string& name)
  {
    const char* folder = std::getenv("VELLMARCH_RENDER_SHOTS");
    if (!folder || !*folder)
      return;
    std::filesystem::create_directories(folder);
    context.SaveScreenshot((std::filesystem::path(folder) / (name + ".png")).string().c_str());
  }
}
