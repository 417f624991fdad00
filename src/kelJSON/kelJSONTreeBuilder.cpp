#include "kelJSON/kelJSONNumbers.h"
#include "kelJSON/kelJSONStream.h"

#include <stdexcept>

namespace kelJSON
{
namespace
{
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
    return (token >= kelJSONToken::Null && token <= kelJSONToken::Double) || token == kelJSONToken::String;
}

kelJSONDataType ContainerType(kelJSONToken token)
{
    return token == kelJSONToken::ArrayBegin ? kelJSONDataType::Array : kelJSONDataType::Object;
}

bool IsContainer(const kelJSONData& data)
{
    return data.mType == kelJSONDataType::Array || data.mType == kelJSONDataType::Object;
}

std::shared_ptr<kelJSONData> MakeScalar(kelJSONTokenValue& token)
{
    std::string text = token.mValue ? std::move(*token.mValue) : std::string();
    if (token.mToken == kelJSONToken::String)
    {
        auto data = std::make_shared<kelJSONData>(kelJSONDataType::String);
        data->mValue.emplace<kelJSONValueIndex::Text>(std::move(text));
        return data;
    }
    const auto type = static_cast<kelJSONDataType>(static_cast<std::uint8_t>(token.mToken) - kelJSONScalarTokenOffset);
    auto data = std::make_shared<kelJSONData>(type);
    switch (type)
    {
    case kelJSONDataType::Bool:
        data->mValue.emplace<kelJSONValueIndex::Bool>(text == "true");
        break;
    case kelJSONDataType::Int:
        data->mValue.emplace<kelJSONValueIndex::Int>(ConvertInteger<std::int32_t>(text, "stol"));
        break;
    case kelJSONDataType::Long:
        data->mValue.emplace<kelJSONValueIndex::Long>(ConvertInteger<std::int32_t>(text, "stol"));
        break;
    case kelJSONDataType::UInt:
        data->mValue.emplace<kelJSONValueIndex::UInt>(ConvertInteger<std::uint32_t>(text, "stoul"));
        break;
    case kelJSONDataType::ULong:
        data->mValue.emplace<kelJSONValueIndex::ULong>(ConvertInteger<std::uint32_t>(text, "stoul"));
        break;
    case kelJSONDataType::LongLong:
        data->mValue.emplace<kelJSONValueIndex::LongLong>(ConvertInteger<std::int64_t>(text, "stoll"));
        break;
    case kelJSONDataType::ULongLong:
        data->mValue.emplace<kelJSONValueIndex::ULongLong>(ConvertInteger<std::uint64_t>(text, "stoull"));
        break;
    case kelJSONDataType::Double:
        data->mValue.emplace<kelJSONValueIndex::Double>(ConvertCanonicalDouble(text, "stod"));
        break;
    default:
        break;
    }
    return data;
}
} // namespace

bool kelJSONStream::ParseJSONContents(kelJSONData& target)
{
    if (mTokens.empty() || !IsContainerBegin(mTokens.front().mToken))
        return false;

    auto root = std::make_shared<kelJSONData>(ContainerType(mTokens.front().mToken));
    std::vector<kelJSONData*> open{root.get()};
    // Containers of a repeated member name whose first value was a scalar: read, then dropped.
    std::vector<std::shared_ptr<kelJSONData>> discarded;

    const std::size_t count = mTokens.size();
    for (std::size_t i = 1; i < count; ++i)
    {
        kelJSONTokenValue& token = mTokens[i];
        switch (token.mToken)
        {
        case kelJSONToken::ArrayBegin:
        case kelJSONToken::ObjectBegin:
        {
            // A container here is an array element; in an object it would lack its name.
            if (open.empty() || open.back()->mType != kelJSONDataType::Array)
                ThrowExpectedArray();
            auto child = std::make_shared<kelJSONData>(ContainerType(token.mToken));
            std::get<kelJSONValueIndex::Array>(open.back()->mValue).push_back(child);
            open.push_back(child.get());
            break;
        }
        case kelJSONToken::ArrayEnd:
        case kelJSONToken::ObjectEnd:
            // Closing what was never opened (after the root) is no JSON.
            if (open.empty())
            {
                if (token.mToken == kelJSONToken::ArrayEnd)
                    ThrowExpectedArray();
                ThrowExpectedObject();
            }
            open.pop_back();
            break;
        case kelJSONToken::Comma:
            break;
        case kelJSONToken::Key:
        {
            if (i + 1 == count || mTokens[i + 1].mToken != kelJSONToken::Colon)
                break;
            if (open.empty() || open.back()->mType != kelJSONDataType::Object)
                ThrowExpectedObject();
            if (i + 2 == count)
                ThrowExpectedObject();
            auto& members = std::get<kelJSONValueIndex::Object>(open.back()->mValue);
            kelJSONTokenValue& memberValue = mTokens[i + 2];
            std::string& name = *token.mValue;
            if (IsContainerBegin(memberValue.mToken))
            {
                auto [entry, inserted] = members.try_emplace(std::move(name));
                if (inserted)
                    entry->second = std::make_shared<kelJSONData>(ContainerType(memberValue.mToken));
                if (IsContainer(*entry->second))
                {
                    open.push_back(entry->second.get());
                }
                else
                {
                    discarded.push_back(std::make_shared<kelJSONData>(ContainerType(memberValue.mToken)));
                    open.push_back(discarded.back().get());
                }
            }
            else if (IsScalar(memberValue.mToken))
            {
                const auto entry = members.lower_bound(name);
                if (entry == members.end() || entry->first != name)
                    members.emplace_hint(entry, std::move(name), MakeScalar(memberValue));
            }
            else
            {
                // A name and colon with no value after them.
                ThrowExpectedObject();
            }
            i += 2;
            break;
        }
        case kelJSONToken::Colon:
            // A colon belongs after a member name.
            ThrowExpectedObject();
        default:
            if (open.empty() || open.back()->mType != kelJSONDataType::Array)
                ThrowExpectedArray();
            std::get<kelJSONValueIndex::Array>(open.back()->mValue).push_back(MakeScalar(token));
            break;
        }
    }

    mTokens.clear();
    target = std::move(*root);
    return true;
}
} // namespace kelJSON
