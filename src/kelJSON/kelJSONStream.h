// Reads JSON text (any UTF encoding) and BSON files into a kelJSONData tree, and
// writes trees as BSON. Text is split into tokens, from which the tree is built.
#pragma once

#include "kelJSON/kelJSONData.h"
#include "kelJSON/kelJSONToken.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelJSON
{
  enum class kelJSONType : std::uint8_t
  {
    JSON = 0,
    BSON = 1
  };

  using kelJSONBytes = std::vector<std::uint8_t>;

  class kelJSONTokenSink;

  class kelJSONStream
  {
  public:
    // Deeper documents are refused, so that no reader, writer or destructor
    // of the tree can run out of call stack.
    static constexpr std::size_t mMaxNestingDepth = 512;

    bool ParseFile(const std::string& path, kelJSONData& target, kelJSONType type);
    bool ParseContent(std::string_view content, kelJSONData& target);

    bool Tokenization(std::string_view text);
    bool ParseJSONContents(kelJSONData& target);
    const std::vector<kelJSONTokenValue>& Tokens() const { return mTokens; }

    void WriteBSONFile(const std::string& path, const kelJSONData& root, kelJSONBytes& buffer);
    bool ConvertJSONToBSON(const kelJSONData& root, kelJSONBytes& buffer);
    std::string ConvertBSONToJSON(const kelJSONBytes& bytes);

    static std::string ConvertToEscapedString(std::string_view text);
    static void CodePointToString(std::uint32_t codePoint, std::string& out);

  private:
    // Hands every token of the text to the sink; true if there was at least one.
    bool Tokenize(std::string_view text, kelJSONTokenSink& sink);
    // Reads the token at the position (filling value for texts, literals and numbers)
    // or skips one byte and answers None.
    kelJSONToken CheckTypeToken(std::string_view text, std::size_t& position, bool expectKey,
                                std::string& value);
    std::string CheckForString(std::string_view text, std::size_t& position);
    std::string CheckForNumber(std::string_view text, std::size_t& position, kelJSONToken& kind);
    std::string CheckForLiteral(std::string_view text, std::size_t& position);
    void AppendUnicodeEscape(std::string_view text, std::size_t& position, std::string& out);

    std::string GetBSONKey(const kelJSONBytes& bytes, std::size_t& position);
    void TokenizeArray(const kelJSONArray& elements, std::vector<kelJSONTokenValue>& tokens);
    void TokenizeObject(const kelJSONObject& members, std::vector<kelJSONTokenValue>& tokens);
    void TokenizeValue(const kelJSONData& value, std::vector<kelJSONTokenValue>& tokens);

    // A first-in first-out queue: filled by Tokenization, consumed from the front.
    // ParseContent builds while it tokenizes and leaves the queue empty.
    std::vector<kelJSONTokenValue> mTokens;
  };
} // namespace kelJSON
