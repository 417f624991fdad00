// Splitting JSON text into tokens.
#include "kelJSON/kelJSONNumbers.h"
#include "kelJSON/kelJSONStream.h"
#include "kelJSON/kelJSONTreeBuilder.h"

#include <limits>
#include <stdexcept>

namespace kelJSON
{
  namespace
  {
    // Returns -1 for any byte that is not a hexadecimal digit, so callers can test for a negative
    // value.
    int HexDigitValue(char c)
    {
      if (c >= '0' && c <= '9')
        return c - '0';
      if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
      if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
      return -1;
    }

    // The bytes that end a bare number or literal run: blanks, separators, closing brackets, slash
    // and backslash.
    bool EndsNumber(char c)
    {
      switch (c)
      {
      case '\b':
      case '\t':
      case '\n':
      case '\v':
      case '\f':
      case '\r':
      case ' ':
      case ',':
      case ']':
      case '}':
      case '/':
      case '\\':
        return true;
      default:
        return false;
      }
    }

    // Every byte here would also be skipped one at a time by CheckTypeToken, so skipping them in
    // bulk changes no tokens.
    bool IsSkippedEverywhere(char c)
    {
      return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f' || c == '\b' ||
             c == '/' || c == '\\';
    }

    // A leading '.', 'e' or '+' also starts a number run; the run's text then decides between
    // Double and the integer kinds.
    bool StartsNumber(char c)
    {
      return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
    }

    // Twenty-four bytes hold any 64-bit integer: at most 20 digits plus a sign.
    template <typename T>
    std::string IntegerText(T value)
    {
      char buffer[24];
      const char* end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
      return std::string(buffer, static_cast<std::size_t>(end - buffer));
    }

    // Moves each token into the queue, so the caller's token is left moved-from and must be
    // refilled before it is used again.
    class QueueSink : public kelJSONTokenSink
    {
    public:
      explicit QueueSink(std::vector<kelJSONTokenValue>& queue) : mQueue(queue) {}
      void Take(kelJSONTokenValue& token) override { mQueue.push_back(std::move(token)); }

    private:
      std::vector<kelJSONTokenValue>& mQueue;
    };
  } // namespace

  // Clears the previous queue first, so the queue holds only this text's tokens.
  bool kelJSONStream::Tokenization(std::string_view text)
  {
    mTokens.clear();
    QueueSink queue(mTokens);
    return Tokenize(text, queue);
  }

  // The expectKey flag follows the innermost bracket. For {"a":[1,"b"]}: after '{' it is true, so
  // "a" is a Key; ':' clears it; inside '[' the comma keeps it false, so "b" is a String; ']' pops
  // back to '{' and sets it true again.
  bool kelJSONStream::Tokenize(std::string_view text, kelJSONTokenSink& sink)
  {
    // Brackets still open; their kind decides whether a member name or a value comes next.
    std::string openBrackets;
    bool expectKey = false;
    bool anyToken = false;
    std::size_t position = 0;
    kelJSONTokenValue token;
    std::string value;
    while (position < text.size())
    {
      // Blanks are skipped in every context; doing it here keeps long runs cheap.
      while (position < text.size() && IsSkippedEverywhere(text[position]))
        ++position;
      if (position == text.size())
        break;
      token.mToken = CheckTypeToken(text, position, expectKey, value);
      switch (token.mToken)
      {
      case kelJSONToken::None:
        // Skipped bytes are neither counted nor handed to the sink.
        continue;
      case kelJSONToken::ArrayBegin:
      case kelJSONToken::ObjectBegin:
        // The check runs before the push, so at most mMaxNestingDepth brackets are ever open.
        if (openBrackets.size() == mMaxNestingDepth)
          throw std::runtime_error("Maximum nesting depth exceeded!");
        openBrackets += token.mToken == kelJSONToken::ArrayBegin ? '[' : '{';
        expectKey = token.mToken == kelJSONToken::ObjectBegin;
        token.mValue.reset();
        break;
      case kelJSONToken::ArrayEnd:
      case kelJSONToken::ObjectEnd:
        // Closers are not matched against their opener. A closer with nothing open leaves the
        // stack empty, and the tree builder decides about it.
        if (!openBrackets.empty())
          openBrackets.pop_back();
        expectKey = !openBrackets.empty() && openBrackets.back() == '{';
        token.mValue.reset();
        break;
      case kelJSONToken::Colon:
        expectKey = false;
        token.mValue.reset();
        break;
      case kelJSONToken::Comma:
        expectKey = !openBrackets.empty() && openBrackets.back() == '{';
        token.mValue.reset();
        break;
      default:
        token.mValue = std::move(value);
        break;
      }
      anyToken = true;
      sink.Take(token);
    }
    // False for empty text and for text made only of skipped bytes.
    return anyToken;
  }

  kelJSONToken kelJSONStream::CheckTypeToken(std::string_view text, std::size_t& position, bool expectKey,
                                             std::string& value)
  {
    const char c = text[position];
    switch (c)
    {
    case '[':
      ++position;
      return kelJSONToken::ArrayBegin;
    case '{':
      ++position;
      return kelJSONToken::ObjectBegin;
    case ']':
      ++position;
      return kelJSONToken::ArrayEnd;
    case '}':
      ++position;
      return kelJSONToken::ObjectEnd;
    case ':':
      ++position;
      return kelJSONToken::Colon;
    case ',':
      ++position;
      return kelJSONToken::Comma;
    case '"':
      value = CheckForString(text, position);
      return expectKey ? kelJSONToken::Key : kelJSONToken::String;
    default:
      break;
    }
    // In member-name position only a quoted string makes a token; bare words and digits there are
    // skipped byte by byte.
    if (!expectKey)
    {
      if (c == 't' || c == 'f' || c == 'n')
      {
        value = CheckForLiteral(text, position);
        return c == 'n' ? kelJSONToken::Null : kelJSONToken::Bool;
      }
      if (StartsNumber(c))
      {
        kelJSONToken kind = kelJSONToken::None;
        value = CheckForNumber(text, position, kind);
        return kind;
      }
    }
    // Whitespace, stray slashes and backslashes and anything unrecognised are skipped.
    ++position;
    return kelJSONToken::None;
  }

  // Position enters on the opening quote and leaves just past the closing one. Text between
  // escapes is copied in runs.
  std::string kelJSONStream::CheckForString(std::string_view text, std::size_t& position)
  {
    std::string out;
    ++position;
    while (true)
    {
      std::size_t run = position;
      while (run < text.size() && text[run] != '"' && text[run] != '\\')
        ++run;
      out.append(text.data() + position, run - position);
      position = run;
      // The text ended before the closing quote.
      if (position >= text.size())
        throw std::runtime_error("Invalid string value!");
      if (text[position++] == '"')
        return out;
      if (position >= text.size())
        throw std::runtime_error("Read beyond end of file!");
      const char escaped = text[position++];
      switch (escaped)
      {
      case '"':
      case '/':
      case '\\':
        out += escaped;
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      // Besides the standard JSON escapes, \v is also accepted.
      case 'v':
        out += '\v';
        break;
      case 'u':
        AppendUnicodeEscape(text, position, out);
        break;
      default:
        throw std::runtime_error("Invalid escape character!");
      }
    }
  }

  // Position enters just past the 'u'.
  void kelJSONStream::AppendUnicodeEscape(std::string_view text, std::size_t& position, std::string& out)
  {
    std::uint32_t unit = 0;
    for (std::size_t digits = 0; digits < 4; ++digits)
    {
      if (position >= text.size())
        throw std::runtime_error("Read beyond end of file!");
      const int digit = HexDigitValue(text[position]);
      if (digit < 0)
      {
        // Not an escape after all: keep the letter and the digits, reread the byte.
        out += 'u';
        out.append(text.data() + position - digits, digits);
        return;
      }
      unit = unit << 4 | static_cast<std::uint32_t>(digit);
      ++position;
    }

    // The escape that follows is only peeked at; position moves past it only when it completes a
    // surrogate pair. Its four digits must be hexadecimal even when the first unit is not a high
    // surrogate.
    if (position + 1 < text.size() && text[position] == '\\' && text[position + 1] == 'u')
    {
      std::uint32_t low = 0;
      const std::size_t second = position + 2;
      for (std::size_t k = 0; k < 4; ++k)
      {
        if (second + k >= text.size())
          throw std::runtime_error("Read beyond end of file!");
        const int digit = HexDigitValue(text[second + k]);
        if (digit < 0)
          throw std::runtime_error("Invalid code point for UTF-16 low surrogate pair!");
        low = low << 4 | static_cast<std::uint32_t>(digit);
      }
      if (unit >= 0xD800 && unit <= 0xDBFF)
      {
        if (low < 0xDC00 || low > 0xDFFF)
          throw std::runtime_error("Invalid code point range for UTF-16 low surrogate pair!");
        CodePointToString(0x10000 + (unit - 0xD800) * 0x400 + (low - 0xDC00), out);
        position = second + 4;
        return;
      }
      // Not a pair: the second escape is read again on its own.
    }
    // When no pair is formed, position still points at the second backslash, so CheckForString's
    // next pass decodes that escape by itself.
    CodePointToString(unit, out);
  }

  void kelJSONStream::CodePointToString(std::uint32_t codePoint, std::string& out)
  {
    // Code point 0 and values above 0x10FFFF append nothing.
    if (codePoint == 0 || codePoint > 0x10FFFF)
      return;
    if (codePoint <= 0x7F)
    {
      out += static_cast<char>(codePoint);
    }
    else if (codePoint <= 0x7FF)
    {
      // Example: 0xE9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
      out += static_cast<char>(0xC0 | (codePoint >> 6));
      out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint <= 0xFFFF)
    {
      out += static_cast<char>(0xE0 | (codePoint >> 12));
      out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
      out += static_cast<char>(0xF0 | (codePoint >> 18));
      out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
  }

  std::string kelJSONStream::CheckForLiteral(std::string_view text, std::size_t& position)
  {
    // The word is picked by the first byte alone, and only the remaining bytes are compared.
    // Nothing after the word is checked, so in "nullx" the 'x' is later skipped as an unrecognised
    // byte.
    const char* word = text[position] == 't' ? "true" : text[position] == 'f' ? "false" : "null";
    const std::string_view expected(word);
    for (std::size_t k = 1; k < expected.size(); ++k)
    {
      if (position + k >= text.size())
        throw std::runtime_error("Invalid literal value!");
      if (text[position + k] != expected[k])
        throw std::runtime_error("Literal value invalid: " + std::string(expected));
    }
    position += expected.size();
    // The builder later compares this text with "true" to get a Bool.
    return std::string(expected);
  }

  std::string kelJSONStream::CheckForNumber(std::string_view text, std::size_t& position, kelJSONToken& kind)
  {
    const std::size_t start = position;
    // The run is at least one byte long, because its first byte passed StartsNumber and is not in
    // the EndsNumber set. This makes front() below valid.
    while (position < text.size() && !EndsNumber(text[position]))
      ++position;
    const std::string_view number = text.substr(start, position - start);

    // Any '.', 'e' or 'E' makes a Double, whose text is rewritten by FormatFixed instead of being
    // copied.
    if (number.find_first_of(".eE") != std::string_view::npos)
    {
      kind = kelJSONToken::Double;
      return FormatFixed(ConvertDouble(number, "stod"), 15);
    }
    if (number.front() == '-')
    {
      const auto value = ConvertInteger<std::int64_t>(number, "stoi", "stoll");
      // Example: -5 becomes Int, and -3000000000 becomes LongLong.
      const bool fits = value >= std::numeric_limits<std::int32_t>::min();
      kind = fits ? kelJSONToken::Int : kelJSONToken::LongLong;
      return IntegerText(value);
    }
    // A number with a leading '+' also lands here. Example: 4294967295 becomes UInt and 4294967296
    // becomes ULongLong.
    const auto value = ConvertInteger<std::uint64_t>(number, "stoul", "stoull");
    kind = value <= std::numeric_limits<std::uint32_t>::max() ? kelJSONToken::UInt : kelJSONToken::ULongLong;
    return IntegerText(value);
  }
} // namespace kelJSON
