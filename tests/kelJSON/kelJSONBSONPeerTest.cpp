// Our BSON against a second implementation (Debian's python3-bson): what we write it
// must decode, and what it writes we must read, value for value.
#include "kelJSON/kelJSONStream.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace kelJSON;
using Vellmarch::Test::TempDirectory;

namespace
{
  // The script path is built from a test data directory given at compile time.
  const std::string PeerScript = std::string(VELLMARCH_TEST_DATA_DIR) + "/formats/bson_peer.py";

  // Runs the peer and returns what it printed (without the final line feed).
  std::string RunPeer(const std::string& command, const std::string& path)
  {
    // Single quotes protect the script path and file path from the shell. 2>&1 merges the peer's
    // error output into the returned text, so a failing run shows up in the assertion.
    const std::string commandLine =
        "/usr/bin/python3 '" + PeerScript + "' " + command + " '" + path + "' 2>&1";
    // With pclose as the deleter, the pipe is closed and the child waited for on every return
    // path.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(commandLine.c_str(), "r"), pclose);
    if (!pipe)
      return "could not start the peer";
    std::string output;
    char buffer[4096];
    // Reads in chunks of up to 4096 bytes until fread returns zero at the end of the output.
    while (const std::size_t read = std::fread(buffer, 1, sizeof(buffer), pipe.get()))
      output.append(buffer, read);
    // Only one trailing line feed is removed, so expectations can be written without it.
    if (!output.empty() && output.back() == '\n')
      output.pop_back();
    return output;
  }

  // Wraps the value in a new child of the given type and inserts it under key.
  void Add(kelJSONData& document, const std::string& key, kelJSONDataType type, kelJSONValue value)
  {
    auto child = std::make_shared<kelJSONData>(type);
    child->mValue = std::move(value);
    document.insert(key, child);
  }

  // in_place_index picks the UInt alternative by position instead of leaving the choice to the
  // variant's conversion from a 32-bit unsigned value.
  kelJSONValue UInt(std::uint32_t value)
  {
    return kelJSONValue(std::in_place_index<kelJSONValueIndex::UInt>, value);
  }

  const std::string PlayerName = "Zo\xC3\xAB \xF0\x9F\x98\x80";
  const std::string PlayerNameAsPeerPrintsIt = R"("Zo\u00eb \ud83d\ude00")";

  class kelJSONBSONPeer : public testing::Test
  {
  protected:
    // Writes the document as a BSON file in the fixture's folder and returns the peer's decoding,
    // which shows each member as a pair of type name and value.
    std::string WriteAndDecode(const kelJSONData& document)
    {
      const std::string path = (mFolder.Path() / "document.bson").string();
      kelJSONBytes buffer;
      mStream.WriteBSONFile(path, document, buffer);
      return RunPeer("decode", path);
    }

    TempDirectory mFolder;
    kelJSONStream mStream;
  };
} // namespace

TEST_F(kelJSONBSONPeer, PeerDecodesOurSaveGame)
{
  kelJSONData save(kelJSONDataType::Object);
  Add(save, "MapID", kelJSONDataType::LongLong, std::int64_t{3});
  Add(save, "PlayerName", kelJSONDataType::String, PlayerName);
  Add(save, "State", kelJSONDataType::String, std::string("ContinueGame"));
  Add(save, "TotalMoves", kelJSONDataType::LongLong, std::int64_t{40});
  Add(save, "TotalPushes", kelJSONDataType::LongLong, std::int64_t{12});

  // LongLong members decode as int64 and strings arrive unchanged.
  EXPECT_EQ(WriteAndDecode(save),
            R"({"MapID": ["int64", 3], "PlayerName": ["string", )" + PlayerNameAsPeerPrintsIt +
                R"(], "State": ["string", "ContinueGame"], "TotalMoves": ["int64", 40], )"
                R"("TotalPushes": ["int64", 12]})");
}

TEST_F(kelJSONBSONPeer, PeerDecodesOurHighscore)
{
  kelJSONData highscore(kelJSONDataType::Object);
  Add(highscore, "Highscore", kelJSONDataType::ULongLong, std::uint64_t{55});
  Add(highscore, "MapID", kelJSONDataType::ULongLong, std::uint64_t{3});
  Add(highscore, "PlayerName", kelJSONDataType::String, PlayerName);
  Add(highscore, "TotalMoves", kelJSONDataType::ULongLong, std::uint64_t{40});
  // 1 << 40 is 1099511627776, which needs more than 32 bits, so it shows the full unsigned 64-bit
  // value arrives.
  Add(highscore, "TotalPushes", kelJSONDataType::ULongLong, std::uint64_t{1} << 40);

  EXPECT_EQ(WriteAndDecode(highscore),
            R"({"Highscore": ["uint64", 55], "MapID": ["uint64", 3], "PlayerName": )"
            R"(["string", )" +
                PlayerNameAsPeerPrintsIt +
                R"(], "TotalMoves": ["uint64", 40], "TotalPushes": ["uint64", 1099511627776]})");
}

TEST_F(kelJSONBSONPeer, PeerDecodesEveryKindWeWrite)
{
  kelJSONData document(kelJSONDataType::Object);
  auto array = std::make_shared<kelJSONData>(kelJSONDataType::Array);
  std::string expectedArray;
  for (std::uint32_t i = 0; i < 20; ++i)
  {
    auto element = std::make_shared<kelJSONData>(kelJSONDataType::UInt);
    element->mValue = UInt(i * 7);
    std::get<kelJSONValueIndex::Array>(array->mValue).push_back(element);
    // Each UInt element i * 7 is expected as int32, with a comma before every element after the
    // first: 0, 7, and so on up to 133.
    expectedArray += (i ? ", " : "") + std::string("[\"int32\", ") + std::to_string(i * 7) + "]";
  }
  document.insert("array", array);
  Add(document, "double", kelJSONDataType::Double, -2.5);
  Add(document, "flag", kelJSONDataType::Bool, true);
  Add(document, "int", kelJSONDataType::Int, kelJSONValue(std::in_place_index<kelJSONValueIndex::Int>, -7));
  Add(document, "long", kelJSONDataType::Long,
      kelJSONValue(std::in_place_index<kelJSONValueIndex::Long>, -8));
  document.insert("none", std::make_shared<kelJSONData>(kelJSONDataType::Null));
  Add(document, "text", kelJSONDataType::String, std::string("tab\tquote\""));
  // 2147483647 is the largest int32, which is the highest UInt the writer accepts; the BSON tests
  // show one more is refused.
  Add(document, "uint", kelJSONDataType::UInt, UInt(2147483647));

  EXPECT_EQ(WriteAndDecode(document),
            R"({"array": ["array", [)" + expectedArray +
                R"(]], "double": ["double", -2.5], "flag": ["bool", true], )"
                R"("int": ["int32", -7], "long": ["int64", -8], "none": ["null", null], )"
                R"("text": ["string", "tab\tquote\""], "uint": ["int32", 2147483647]})");
}

TEST_F(kelJSONBSONPeer, WeReadWhatThePeerEncodes)
{
  const std::string path = (mFolder.Path() / "peer.bson").string();
  // The peer writes its own sample file and prints nothing on success.
  ASSERT_EQ(RunPeer("encode", path), "");
  kelJSONData read;
  ASSERT_TRUE(mStream.ParseFile(path, read, kelJSONType::BSON));

  EXPECT_EQ(std::get<kelJSONValueIndex::Double>(read["double"].mValue), 2.5);
  EXPECT_EQ(std::get<kelJSONValueIndex::Double>(read["negativeDouble"].mValue), -1234.0625);
  EXPECT_EQ(read["string"].toString(), "h\xC3\xA9llo \xF0\x9F\x98\x80 \"quoted\" back\\slash\ttab");
  EXPECT_EQ(read["true"].toString(), "true");
  EXPECT_EQ(read["false"].toString(), "false");
  EXPECT_EQ(read["null"].mType, kelJSONDataType::Null);

  // Integers are retyped by sign and size on reading. Non-negative values that fit 32 bits become
  // UInt, so the int64 42 comes back as UInt, while a negative 32-bit value becomes Int. Larger
  // values become ULongLong or LongLong by sign.
  const std::tuple<const char*, kelJSONDataType, const char*> integers[] = {
      {"int32", kelJSONDataType::Int, "-7"},
      {"int32Max", kelJSONDataType::UInt, "2147483647"},
      {"int64", kelJSONDataType::ULongLong, "1099511627776"},
      {"negativeInt64", kelJSONDataType::LongLong, "-1099511627776"},
      {"smallInt64", kelJSONDataType::UInt, "42"},
      // UTC date-time: milliseconds since 1970.
      {"date", kelJSONDataType::ULongLong, "1577923200000"},
  };
  for (const auto& [key, type, text] : integers)
  {
    EXPECT_EQ(read[key].mType, type) << key;
    EXPECT_EQ(read[key].toString(), text) << key;
  }

  ASSERT_EQ(read["twenty"].arraySize(), 20u);
  for (std::uint32_t i = 0; i < 20; ++i)
    EXPECT_EQ(read["twenty"][i].toString(), std::to_string(100 + i));

  kelJSONData& mixed = read["mixed"];
  ASSERT_EQ(mixed.arraySize(), 6u);
  EXPECT_EQ(mixed[0].toString(), "1");
  EXPECT_EQ(mixed[1].toString(), "two");
  EXPECT_EQ(mixed[2].toString(), "3.5");
  EXPECT_EQ(mixed[3].toString(), "true");
  EXPECT_EQ(mixed[4].mType, kelJSONDataType::Null);
  // Index 5 holds nested arrays, and [1][0] reaches the value 5 two levels down.
  EXPECT_EQ(mixed[5][1][0].toString(), "5");
}
