// Builds a kelJSONData tree from JSON tokens handed over one at a time, so a text can
// be built while it is being tokenized or from a queue of tokens.
#pragma once

#include "kelJSON/kelJSONData.h"
#include "kelJSON/kelJSONToken.h"

#include <memory>
#include <vector>

namespace kelJSON
{
  // Receives the tokens of a text in order.
  class kelJSONTokenSink
  {
  public:
    virtual ~kelJSONTokenSink() = default;
    virtual void Take(kelJSONTokenValue& token) = 0;
  };

  class kelJSONTreeBuilder : public kelJSONTokenSink
  {
  public:
    // Throws the builder's errors; the token's text may be moved from.
    void Take(kelJSONTokenValue& token) override;
    // False when the tokens do not start with a container (no document).
    bool Finish(kelJSONData& target);

  private:
    enum class State
    {
      Start,
      NoDocument,
      Values,
      AfterKey,
      AfterColon
    };

    void TakeValue(kelJSONTokenValue& token);
    void TakeMemberValue(kelJSONTokenValue& token);
    kelJSONData* Current() const;

    State mState = State::Start;
    std::shared_ptr<kelJSONData> mRoot;
    std::vector<kelJSONData*> mOpen;
    std::string mPendingKey;
    // Containers of a repeated member name whose first value was a scalar: read, then dropped.
    std::vector<std::shared_ptr<kelJSONData>> mDiscarded;
  };
} // namespace kelJSON
