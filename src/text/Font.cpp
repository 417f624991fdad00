// Drawing text with a font's glyph atlas.
#include "text/Font.h"

#include "framework/Framework.h"
#include "render/Program.h"
#include "text/GlyphAtlasLayout.h"
#include "text/GlyphRasterizer.h"
#include "text/TextScanner.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    constexpr unsigned FirstCode = 32;
    constexpr unsigned LastCode = 382;
    constexpr unsigned EuroSign = 8364;

    // Printable ASCII, Latin-1 and Latin Extended-A, and the euro sign of Latin-9.
    std::vector<unsigned> CharacterSet()
    {
      std::vector<unsigned> codes;
      // The range 32–382 is inclusive, so together with the euro sign the set holds 352 codes.
      for (unsigned code = FirstCode; code <= LastCode; ++code)
        codes.push_back(code);
      codes.push_back(EuroSign);
      return codes;
    }

    int LineCount(const std::string& text)
    {
      // Empty text has no lines. Otherwise each newline adds one: "a\nb" gives 2, and "a\n" also
      // gives 2.
      if (text.empty())
        return 0;
      return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    }
  }

  const std::string Font::FontPath = "data/pixilate.ttf";
  const std::string Font::VertexShaderPath = "data/shaders/font.vert";
  const std::string Font::FragmentShaderPath = "data/shaders/font.frag";

  Font::Font() = default;

  Font::~Font()
  {
    // An id of zero means that object was never created, so only what was actually made gets
    // deleted.
    if (mVertexBuffer != 0)
      glDeleteBuffers(1, &mVertexBuffer);
    if (mVertexArray != 0)
      glDeleteVertexArrays(1, &mVertexArray);
    if (mTexture != 0)
      glDeleteTextures(1, &mTexture);
  }

  // The glyphs come from the font file itself; the resource manager is not consulted.
  bool Font::Init(ResourceManager* /*resourceManager*/, Framework* framework, unsigned pixelSize)
  {
    mFramework = framework;
    // Any requested size below MinPixelSize is raised to MinPixelSize.
    mPixelSize = std::max(pixelSize, MinPixelSize);

    const RasterizedFont font = RasterizeFont(FontPath, mPixelSize, CharacterSet());
    mLineHeight = font.lineHeight;

    std::vector<GlyphAtlasLayout::Size> sizes;
    sizes.reserve(font.glyphs.size());
    for (const GlyphBitmap& glyph : font.glyphs)
      sizes.push_back({glyph.width, glyph.rows});
    // layout.places follows the same order as font.glyphs, which CreateAtlasTexture relies on when
    // it pairs them by index.
    const GlyphAtlasLayout layout = GlyphAtlasLayout::Arrange(sizes);

    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    // Failure is reported by throwing, before any texture is created. Init itself only ever
    // returns true.
    if (layout.width > static_cast<unsigned>(maxTextureSize) || layout.height > static_cast<unsigned>(maxTextureSize))
      throw std::runtime_error("The glyph atlas of font size " + std::to_string(mPixelSize) + " would be " +
                               std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                               " pixels, more than the largest OpenGL texture of " + std::to_string(maxTextureSize) +
                               " x " + std::to_string(maxTextureSize) + " pixels!");

    CreateAtlasTexture(font, layout);
    CreateVertexBuffer();
    // The shader program is loaded only once and reused if Init runs again.
    if (!mProgram)
      mProgram = Program::LoadFromFile(VertexShaderPath, FragmentShaderPath);
    return true;
  }

  void Font::CreateAtlasTexture(const RasterizedFont& font, const GlyphAtlasLayout& layout)
  {
    mAtlasWidth = layout.width;
    mAtlasHeight = layout.height;
    const glm::vec2 atlasSize(static_cast<float>(mAtlasWidth), static_cast<float>(mAtlasHeight));

    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    // The bitmaps hold one byte per pixel with rows of any width, so row alignment must be 1 for
    // the uploads to read them correctly.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Allocates the whole atlas empty. The glyphs are copied into their places one by one below.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, static_cast<GLsizei>(mAtlasWidth), static_cast<GLsizei>(mAtlasHeight), 0,
                 GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
    // Nearest filtering keeps the pixel font's edges hard.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    for (std::size_t index = 0; index < font.glyphs.size(); ++index)
    {
      const GlyphBitmap& glyph = font.glyphs[index];
      const GlyphAtlasLayout::Place& place = layout.places[index];
      // A glyph without pixels, such as the space, uploads nothing but is still recorded, so its
      // advance still moves the pen.
      if (!glyph.pixels.empty())
        glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(place.x), static_cast<GLint>(place.y),
                        static_cast<GLsizei>(glyph.width), static_cast<GLsizei>(glyph.rows), GL_RED, GL_UNSIGNED_BYTE,
                        glyph.pixels.data());

      Character character;
      character.bearing = glm::vec2(static_cast<float>(glyph.left), static_cast<float>(glyph.top));
      character.size = glm::ivec2(static_cast<int>(glyph.width), static_cast<int>(glyph.rows));
      character.advance = glm::ivec2(glyph.advanceX, glyph.advanceY);
      // The atlas position is stored as a fraction of the atlas size, ready for use as a texture
      // coordinate.
      character.textureOffset = glm::vec2(static_cast<float>(place.x), static_cast<float>(place.y)) / atlasSize;
      // If two glyphs share a code, the first one stays.
      mCharacters.try_emplace(glyph.code, character);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  void Font::CreateVertexBuffer()
  {
    glGenVertexArrays(1, &mVertexArray);
    glGenBuffers(1, &mVertexBuffer);
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    glEnableVertexAttribArray(0);
    // One attribute of four floats per vertex carries the screen x and y and the texture u and v.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(CharacterVertices), nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

  const Font::Character& Font::GetCharacter(unsigned code) const
  {
    // Every code missing from the atlas shares this single default-constructed Character.
    static const Character missing;
    const auto found = mCharacters.find(code);
    return found == mCharacters.end() ? missing : found->second;
  }

  int Font::GetTextWidth(const std::string& text) const
  {
    int widest = 0;
    int line = 0;
    TextScanner scanner(text);
    TextToken token;
    // Width is the widest line in summed advances; colour tokens add nothing. For example, "ab\nc"
    // with an advance of 8 for every glyph gives 16.
    while (scanner.Next(token))
    {
      if (token.kind == TextToken::Kind::LineFeed)
        line = 0;
      else if (token.kind == TextToken::Kind::Character)
        line += GetCharacter(token.code).advance.x;
      widest = std::max(widest, line);
    }
    return widest;
  }

  int Font::GetTextHeight(const std::string& text) const
  {
    return LineCount(text) * mLineHeight;
  }

  float Font::RenderText(const std::string& text, HorizontalAlignment horizontalAlignment,
                         VerticalAlignment verticalAlignment, const glm::vec3& position, float areaWidth,
                         float areaHeight, const glm::vec4& color, bool disableDepthTest)
  {
    // Measuring first also rejects a broken tag before any OpenGL state changes.
    const auto textWidth = static_cast<float>(GetTextWidth(text));
    const auto textHeight = static_cast<float>(GetTextHeight(text));
    const auto blankWidth = static_cast<float>(GetCharacter(' ').advance.x);

    float x = position.x;
    switch (horizontalAlignment)
    {
    case HorizontalAlignment::None:
      break;
    case HorizontalAlignment::Left:
      x += blankWidth;
      break;
    case HorizontalAlignment::Center:
      // position.x is added before halving, so it shifts the text by half its value. For example,
      // areaWidth 800, textWidth 200 and x 0 give 300.
      x = std::floor((areaWidth - textWidth + x) / 2.0f);
      break;
    case HorizontalAlignment::Right:
      // Here position.x acts as an extra margin from the right edge, on top of one blank's width.
      x = areaWidth - blankWidth - (textWidth + x);
      break;
    }

    float y = position.y;
    switch (verticalAlignment)
    {
    case VerticalAlignment::None:
      break;
    case VerticalAlignment::Top:
      // Glyphs are drawn above their baseline, so moving down one line height puts the first
      // line's top near position.y.
      y += static_cast<float>(mLineHeight);
      break;
    case VerticalAlignment::Center:
      y = std::floor((areaHeight - textHeight + y) / 2.0f);
      break;
    case VerticalAlignment::Bottom:
      y = areaHeight - (textHeight + y);
      break;
    }

    if (disableDepthTest)
      glDisable(GL_DEPTH_TEST);

    if (!mProgram->IsInUse())
      mProgram->Use();
    glActiveTexture(GL_TEXTURE0);
    // Unbinds any array texture on unit 0, so only the atlas is sampled there.
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);

    const auto windowWidth = static_cast<float>(mFramework->mWindowWidth);
    const auto windowHeight = static_cast<float>(mFramework->mWindowHeight);
    // Top 0 and bottom windowHeight give pixel coordinates with y growing downwards, matching the
    // window's pixel sizes.
    mProgram->SetUniform("transform", glm::ortho(0.0f, windowWidth, windowHeight, 0.0f, -1.0f, 1.0f));
    mProgram->SetUniform("tex0", 0);
    mProgram->SetUniform("color", color);

    // Each line feed returns to the aligned start, so every line begins at the first line's x;
    // lines are not centred or right-aligned one by one.
    const float lineStartX = x;
    glm::vec4 currentColor = color;
    mVertices.clear();
    TextScanner scanner(text);
    TextToken token;
    while (scanner.Next(token))
    {
      switch (token.kind)
      {
      case TextToken::Kind::Character:
      {
        const Character& character = GetCharacter(token.code);
        AddQuad(character, x, y);
        x += static_cast<float>(character.advance.x);
        break;
      }
      case TextToken::Kind::LineFeed:
        x = lineStartX;
        y += static_cast<float>(mLineHeight);
        break;
      case TextToken::Kind::Color:
        // A change of colour first draws the quads collected so far in the old colour. A repeat of
        // the current colour draws nothing extra.
        if (token.color != currentColor)
        {
          DrawQuads();
          currentColor = token.color;
          mProgram->SetUniform("color", currentColor);
        }
        break;
      }
    }
    DrawQuads();

    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    mProgram->StopUsing();
    if (disableDepthTest)
      glEnable(GL_DEPTH_TEST);
    // Returns the baseline of the last line drawn.
    return y;
  }

  // Whole-pixel corners and the bitmap's own size map each texel onto exactly one pixel.
  void Font::AddQuad(const Character& character, float x, float y)
  {
    if (character.size.x == 0 || character.size.y == 0)
      return;
    const float left = std::floor(x + character.bearing.x);
    // bearing.y is the glyph's height above the baseline, so the top edge lies that far above y.
    const float top = std::floor(y - character.bearing.y);
    const float right = left + static_cast<float>(character.size.x);
    const float bottom = top + static_cast<float>(character.size.y);
    const float u0 = character.textureOffset.x;
    const float v0 = character.textureOffset.y;
    const float u1 = u0 + static_cast<float>(character.size.x) / static_cast<float>(mAtlasWidth);
    const float v1 = v0 + static_cast<float>(character.size.y) / static_cast<float>(mAtlasHeight);

    // Counter-clockwise once the projection turns y upwards, so culling keeps them.
    mVertices.push_back({left, top, u0, v0});
    mVertices.push_back({left, bottom, u0, v1});
    mVertices.push_back({right, bottom, u1, v1});
    mVertices.push_back({left, top, u0, v0});
    mVertices.push_back({right, bottom, u1, v1});
    mVertices.push_back({right, top, u1, v0});
  }

  void Font::DrawQuads()
  {
    if (mVertices.empty())
      return;
    // The buffer's storage is replaced with each batch, sized to exactly the vertices collected.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(CharacterVertices)),
                 mVertices.data(), GL_DYNAMIC_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mVertices.size()));
    mVertices.clear();
  }
}
