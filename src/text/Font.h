// One TrueType face rasterized at one pixel size into a glyph atlas, drawing
// Latin-9 text with colour tags and \u escapes at window pixel positions.
#pragma once

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vellmarch
{
  class Framework;
  class Program;
  class ResourceManager;
  struct GlyphAtlasLayout;
  struct RasterizedFont;

  class Font
  {
  public:
    struct Character
    {
      // Pixels from the pen position to the bitmap's left edge and from the baseline up to its top.
      glm::vec2 bearing{0.0f};
      // Bitmap width and rows.
      glm::ivec2 size{0};
      // Whole pixels.
      glm::ivec2 advance{0};
      // The bitmap's place in the atlas, in texture coordinates.
      glm::vec2 textureOffset{0.0f};
    };

    // The text program's vertex: window pixels and atlas coordinates.
    struct CharacterVertices
    {
      float x = 0.0f;
      float y = 0.0f;
      float u = 0.0f;
      float v = 0.0f;
    };

    enum class HorizontalAlignment : std::uint8_t
    {
      None = 0,
      Left = 1,
      Center = 2,
      Right = 3
    };

    enum class VerticalAlignment : std::uint8_t
    {
      None = 0,
      Top = 1,
      Center = 2,
      Bottom = 3
    };

    static constexpr unsigned MinPixelSize = 16;
    static const std::string FontPath;
    static const std::string VertexShaderPath;
    static const std::string FragmentShaderPath;

    Font();
    ~Font();

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Needs a current OpenGL context. Throws when the font file, FreeType, the text
    // program or the texture size limit stands in the way.
    bool Init(ResourceManager* resourceManager, Framework* framework, unsigned pixelSize);
    // Every size draws with the same text program: a font handed one before Init compiles none.
    void ShareProgram(std::shared_ptr<Program> program) { mProgram = std::move(program); }
    const std::shared_ptr<Program>& GetProgram() const { return mProgram; }

    // Pixels of the widest line. Throws on a broken colour tag or escape.
    int GetTextWidth(const std::string& text) const;
    // Lines times the line height; 0 for an empty text.
    int GetTextHeight(const std::string& text) const;

    // Draws the text with its first baseline placed by the alignments inside the area;
    // returns the baseline of the last line. Colours are 0 to 255 per component.
    float RenderText(const std::string& text, HorizontalAlignment horizontalAlignment,
                     VerticalAlignment verticalAlignment, const glm::vec3& position, float areaWidth,
                     float areaHeight, const glm::vec4& color, bool disableDepthTest);

    // An empty record for codes the font does not have: invisible, no width.
    const Character& GetCharacter(unsigned code) const;
    unsigned GetPixelSize() const { return mPixelSize; }
    int GetLineHeight() const { return mLineHeight; }
    unsigned GetAtlasWidth() const { return mAtlasWidth; }
    unsigned GetAtlasHeight() const { return mAtlasHeight; }

  private:
    void CreateAtlasTexture(const RasterizedFont& font, const GlyphAtlasLayout& layout);
    void CreateVertexBuffer();
    void AddQuad(const Character& character, float x, float y);
    void DrawQuads();

    std::map<unsigned, Character> mCharacters;
    unsigned mPixelSize = MinPixelSize;
    int mLineHeight = 0;
    unsigned mAtlasWidth = 0;
    unsigned mAtlasHeight = 0;
    GLuint mTexture = 0;
    GLuint mVertexArray = 0;
    GLuint mVertexBuffer = 0;
    std::shared_ptr<Program> mProgram;
    Framework* mFramework = nullptr;
    // Quads collected since the last draw call; kept to reuse its memory.
    std::vector<CharacterVertices> mVertices;
  };
}
