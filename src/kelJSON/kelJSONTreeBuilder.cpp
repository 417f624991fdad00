// Building a value tree from JSON tokens.
#include "kelJSON/kelJSONTreeBuilder.h"

#include "kelJSON/kelJSONNumbers.h"

#include <stdexcept>

namespace kelJSON
{
  namespace
  {
    // Both helpers are noreturn, so a switch case that calls one never falls through to the next
    // case.
    [[noreturn]] void ThrowExpectedObject()
    {
      throw std::runtime_error("Invalid token! Expected object!");
    }

    [[noreturn]] void ThrowExpectedArray()
    {
      throw std::runtime_error("Invalid token! Expected array!");
    }

    bool IsContainerBegin(kelJSONToken token)
    {
      return token == kelJSONToken::ArrayBegin || token == kelJSONToken::ObjectBegin;
    }

    bool IsScalar(kelJSONToken token)
    {
      // Relies on Null through Double being consecutive in kelJSONToken. Key is left out, so a
      // member name cannot be used as a value.
      return (token >= kelJSONToken::Null && token <= kelJSONToken::Double) || token == kelJSONToken::String;
    }

    // Any token other than ArrayBegin makes an object; callers pass only container-begin tokens.
    std::shared_ptr<kelJSONData> MakeContainer(kelJSONToken token)
    {
      if (token == kelJSONToken::ArrayBegin)
        return std::make_shared<kelJSONData>(kelJSONDataType::Array,
                                             std::in_place_index<kelJSONValueIndex::Array>);
      return std::make_shared<kelJSONData>(kelJSONDataType::Object,
                                           std::in_place_index<kelJSONValueIndex::Object>);
    }

    bool IsContainer(const kelJSONData& data)
    {
      return data.mType == kelJSONDataType::Array || data.mType == kelJSONDataType::Object;
    }

    template <std::size_t Index, typename T>
    std::shared_ptr<kelJSONData> MakeValue(kelJSONDataType type, T value)
    {
      return std::make_shared<kelJSONData>(type, std::in_place_index<Index>, std::move(value));
    }

    std::shared_ptr<kelJSONData> MakeScalar(kelJSONTokenValue& token)
    {
      // Tokens without text, such as Null, get an empty string, so the switch below always has
      // text to read. The text is moved out of the token.
      if (!token.mValue)
        token.mValue.emplace();
      std::string& text = *token.mValue;
      using Index = kelJSONDataType;
      switch (token.mToken)
      {
      case kelJSONToken::String:
        return MakeValue<kelJSONValueIndex::Text>(Index::String, std::move(text));
      case kelJSONToken::Bool:
        // Any text other than "true" gives false.
        return MakeValue<kelJSONValueIndex::Bool>(Index::Bool, text == "true");
      case kelJSONToken::Int:
        return MakeValue<kelJSONValueIndex::Int>(Index::Int, ConvertInteger<std::int32_t>(text, "stol"));
      case kelJSONToken::Long:
        return MakeValue<kelJSONValueIndex::Long>(Index::Long, ConvertInteger<std::int32_t>(text, "stol"));
      case kelJSONToken::UInt:
        return MakeValue<kelJSONValueIndex::UInt>(Index::UInt, ConvertInteger<std::uint32_t>(text, "stoul"));
      case kelJSONToken::ULong:
        return MakeValue<kelJSONValueIndex::ULong>(Index::ULong,
                                                   ConvertInteger<std::uint32_t>(text, "stoul"));
      case kelJSONToken::LongLong:
        return MakeValue<kelJSONValueIndex::LongLong>(Index::LongLong,
                                                      ConvertInteger<std::int64_t>(text, "stoll"));
      case kelJSONToken::ULongLong:
        return MakeValue<kelJSONValueIndex::ULongLong>(Index::ULongLong,
                                                       ConvertInteger<std::uint64_t>(text, "stoull"));
      case kelJSONToken::Double:
        return MakeValue<kelJSONValueIndex::Double>(Index::Double, ConvertCanonicalDouble(text, "stod"));
      default:
        return std::make_shared<kelJSONData>(kelJSONDataType::Null);
      }
    }
  } // namespace

  // This is the innermost open container, or null before the root opens and after it closes.
  kelJSONData* kelJSONTreeBuilder::Current() const
  {
    return mOpen.empty() ? nullptr : mOpen.back();
  }

  // mOpen holds raw pointers. They stay valid because each container is owned either by its
  // parent, by mRoot or by mDiscarded.
  void kelJSONTreeBuilder::Take(kelJSONTokenValue& token)
  {
    switch (mState)
    {
    case State::Start:
      if (!IsContainerBegin(token.mToken))
      {
        // A first token that does not open a container means no document: every later token is
        // ignored, and Finish returns false.
        mState = State::NoDocument;
        return;
      }
      mRoot = MakeContainer(token.mToken);
      mOpen.push_back(mRoot.get());
      mState = State::Values;
      return;
    case State::NoDocument:
      return;
    case State::AfterKey:
      if (token.mToken == kelJSONToken::Colon)
      {
        if (!Current() || Current()->mType != kelJSONDataType::Object)
          ThrowExpectedObject();
        mState = State::AfterColon;
        return;
      }
      // A member name without a colon is dropped.
      mState = State::Values;
      TakeValue(token);
      return;
    case State::AfterColon:
      mState = State::Values;
      TakeMemberValue(token);
      return;
    case State::Values:
      TakeValue(token);
      return;
    }
  }

  // Reached for tokens inside arrays and for punctuation. Object member values arrive only through
  // TakeMemberValue after a name and a colon.
  void kelJSONTreeBuilder::TakeValue(kelJSONTokenValue& token)
  {
    kelJSONData* current = Current();
    switch (token.mToken)
    {
    case kelJSONToken::ArrayBegin:
    case kelJSONToken::ObjectBegin:
    {
      // A container here is an array element; in an object it would lack its name.
      if (!current || current->mType != kelJSONDataType::Array)
        ThrowExpectedArray();
      auto child = MakeContainer(token.mToken);
      std::get<kelJSONValueIndex::Array>(current->mValue).push_back(child);
      mOpen.push_back(child.get());
      return;
    }
    case kelJSONToken::ArrayEnd:
    case kelJSONToken::ObjectEnd:
      // Closing what was never opened (after the root) is no JSON.
      if (!current)
      {
        if (token.mToken == kelJSONToken::ArrayEnd)
          ThrowExpectedArray();
        ThrowExpectedObject();
      }
      // ']' and '}' both close whatever is innermost, without checking the kind. Once the root
      // closes, later values or closers throw because Current is null.
      mOpen.pop_back();
      return;
    case kelJSONToken::Comma:
      return;
    case kelJSONToken::Key:
      // The name is kept until the member's value arrives, after the colon.
      mPendingKey = token.mValue ? std::move(*token.mValue) : std::string();
      mState = State::AfterKey;
      return;
    case kelJSONToken::Colon:
      // A colon belongs after a member name.
      ThrowExpectedObject();
    default:
      if (!current || current->mType != kelJSONDataType::Array)
        ThrowExpectedArray();
      std::get<kelJSONValueIndex::Array>(current->mValue).push_back(MakeScalar(token));
      return;
    }
  }

  // Current is non-null and an object here, because Take enters AfterColon only after checking
  // this.
  void kelJSONTreeBuilder::TakeMemberValue(kelJSONTokenValue& token)
  {
    auto& members = std::get<kelJSONValueIndex::Object>(Current()->mValue);
    if (IsContainerBegin(token.mToken))
    {
      // try_emplace leaves mPendingKey untouched when the name already exists. Otherwise the name
      // is moved out, and the next Key overwrites it.
      auto [entry, inserted] = members.try_emplace(std::move(mPendingKey));
      if (inserted)
        entry->second = MakeContainer(token.mToken);
      // A repeated name whose first value was a container reopens that container. For example,
      // {"a":[1],"a":[2]} gives a = [1,2].
      if (IsContainer(*entry->second))
      {
        mOpen.push_back(entry->second.get());
        return;
      }
      // The first value was a scalar, so the new container's contents are read into a throwaway
      // container and never reach the tree.
      mDiscarded.push_back(MakeContainer(token.mToken));
      mOpen.push_back(mDiscarded.back().get());
      return;
    }
    if (!IsScalar(token.mToken))
    {
      // A name and colon with no value after them.
      ThrowExpectedObject();
    }
    // For scalars the first value of a repeated name is kept. For example, {"a":1,"a":2} gives a =
    // 1.
    const auto entry = members.lower_bound(mPendingKey);
    if (entry == members.end() || entry->first != mPendingKey)
      members.emplace_hint(entry, std::move(mPendingKey), MakeScalar(token));
  }

  bool kelJSONTreeBuilder::Finish(kelJSONData& target)
  {
    if (!mRoot)
      return false;
    // A name and a colon with nothing after them at the end of the tokens.
    if (mState == State::AfterColon)
      ThrowExpectedObject();
    // The root's contents are moved into the target.
    target = std::move(*mRoot);
    return true;
  }
} // namespace kelJSON
