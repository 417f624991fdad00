// Walking a display text as the font reads it.
#include "text/TextScanner.h"

#include "text/Utils.h"

#include <stdexcept>
#include <string_view>
#include <vector>

namespace Vellmarch
{
  namespace
  {
    constexpr std::string_view ColorStartTag = "^C";
    constexpr std::string_view ColorEndTag = "^CE";
    // The euro sign sits at byte 164 in Latin-9; the token carries its Unicode code 8364 instead
    // of the byte.
    constexpr unsigned char Latin9EuroByte = 164;
    constexpr unsigned EuroSign = 8364;

    int HexValue(char digit)
    {
      if (digit >= '0' && digit <= '9')
        return digit - '0';
      if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
      if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
      return -1;
    }
  }

  // Colour tags are checked before escapes and plain bytes, so "^C" always starts a tag, while a
  // "^" not followed by "C" is an ordinary character.
  bool TextScanner::Next(TextToken& token)
  {
    if (mPosition >= mText.size())
      return false;

    const std::string_view rest = std::string_view(mText).substr(mPosition);
    if (rest.starts_with(ColorStartTag))
    {
      token = ReadColorTag();
      return true;
    }
    if (rest.starts_with("\\u") && ReadEscape(token))
      return true;

    const auto byte = static_cast<unsigned char>(mText[mPosition++]);
    token = TextToken{};
    if (byte == '\n')
      token.kind = TextToken::Kind::LineFeed;
    else
      token.code = byte == Latin9EuroByte ? EuroSign : byte;
    return true;
  }

  TextToken TextScanner::ReadColorTag()
  {
    const std::size_t valuesStart = mPosition + ColorStartTag.size();
    // The search starts after "^C", so for "^C255,0,0^CE" the end tag is found at index 9 and the
    // values are 255, 0 and 0, with alpha 255.
    const std::size_t end = mText.find(ColorEndTag, valuesStart);
    if (end == std::string::npos)
      throw std::runtime_error("Could not find color end tag in text value!");

    // Split collapses adjacent commas, so "255,,0" gives only two values and throws; std::stoi
    // throws on a value that is not a number.
    const std::vector<std::string> values = Utils::Split(mText.substr(valuesStart, end - valuesStart), ",");
    if (values.size() != 3 && values.size() != 4)
      throw std::runtime_error("Not a valid color definition! Only " + std::to_string(values.size()) +
                               " values were found! There must be 3 or 4 values!");

    TextToken token;
    token.kind = TextToken::Kind::Color;
    token.color = glm::vec4(std::stoi(values[0]), std::stoi(values[1]), std::stoi(values[2]),
                            values.size() == 4 ? std::stoi(values[3]) : 255);
    mPosition = end + ColorEndTag.size();
    return token;
  }

  bool TextScanner::ReadEscape(TextToken& token)
  {
    const std::size_t digitsStart = mPosition + 2;
    unsigned code = 0;
    for (std::size_t index = digitsStart; index < digitsStart + 4; ++index)
    {
      if (index >= mText.size())
        throw std::runtime_error("Read beyond end of text!");
      const int digit = HexValue(mText[index]);
      if (digit < 0)
        return false;
      // Digits are taken most significant first, so "00e9" gives 233.
      code = code * 16 + static_cast<unsigned>(digit);
    }
    token = TextToken{};
    token.code = code;
    mPosition = digitsStart + 4;
    return true;
  }
}
