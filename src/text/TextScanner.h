// Walks a display text the way the font reads it: Latin-9 bytes (164 is the euro
// sign), \u escapes, line feeds and colour tags "^C" r,g,b[,a] "^CE".
#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vellmarch
{
  struct TextToken
  {
    enum class Kind : std::uint8_t
    {
      Character = 0,
      LineFeed = 1,
      Color = 2
    };

    Kind kind = Kind::Character;
    // Character code of a Character token.
    unsigned code = 0;
    // Components 0 to 255 of a Color token.
    glm::vec4 color{0.0f};
  };

  class TextScanner
  {
  public:
    // The text must outlive the scanner.
    explicit TextScanner(const std::string& text) : mText(text) {}

    // Reads the next token; false at the end of the text. Throws on a broken colour tag
    // or an escape cut off by the end of the text.
    bool Next(TextToken& token);

  private:
    TextToken ReadColorTag();
    // Reads the escape at the current position, or answers false if it is not one.
    bool ReadEscape(TextToken& token);

    const std::string& mText;
    std::size_t mPosition = 0;
  };
}
