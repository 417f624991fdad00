/*
 * Tests loading sound effects and music from fixture files without opening an audio device. An
 * effect is converted at load to the device format, so its byte count and samples can be checked
 * directly. Music stays in its own format and is pulled out block by block with Decode, which
 * returns 0 at the end until Rewind starts it over. Broken or missing files must give a null
 * result with a non-empty SDL error.
 */
#include "framework/AudioChunk.h"
#include "framework/AudioFormat.h"
#include "framework/AudioMusic.h"
#include "support/TempDirectory.h"

#include <SDL3/SDL_error.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Vellmarch;

namespace
{
  const std::string FixtureDirectory = VELLMARCH_TEST_DATA_DIR "/audio/";

  // Reads the whole fixture as bytes, sized by file_size, so the failure test can cut valid files
  // short.
  std::string ReadFixture(const std::string& name)
  {
    const std::string path = FixtureDirectory + name;
    std::string content(std::filesystem::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(content.data(), static_cast<std::streamsize>(content.size()));
    return content;
  }
}

// Loading needs no audio device: resources load even when audio could not open.
TEST(AudioLoadTest, SoundIsConvertedOnceToTheDeviceFormat)
{
  const auto chunk = AudioChunk::Load(FixtureDirectory + "level.wav");
  ASSERT_TRUE(chunk) << SDL_GetError();

  // 0.1 s of mono 22050 Hz becomes 0.1 s of stereo 44100 Hz at the same level.
  constexpr int Frames = 4410;
  // With two 16-bit channels the frame size is 4, so 4410 frames are 17640 bytes.
  ASSERT_EQ(chunk->ByteCount(), Frames * SDL_AUDIO_FRAMESIZE(DeviceAudioSpec));
  const auto* samples = reinterpret_cast<const Sint16*>(chunk->Samples());
  // Only the middle frames are checked; the first and last 100 are left out.
  for (int frame = 100; frame < Frames - 100; ++frame)
  {
    ASSERT_NEAR(samples[2 * frame], 16000, 40) << "frame " << frame;
    // The mono source is copied to both channels, so left and right must match exactly.
    ASSERT_EQ(samples[2 * frame], samples[2 * frame + 1]) << "frame " << frame;
  }
}

TEST(AudioLoadTest, MusicDecodesWholeInItsOwnFormatAndRewinds)
{
  const auto music = AudioMusic::Load(FixtureDirectory + "tone.ogg");
  ASSERT_TRUE(music) << SDL_GetError();
  EXPECT_EQ(music->Spec().format, SDL_AUDIO_S16);
  EXPECT_EQ(music->Spec().channels, 1);
  EXPECT_EQ(music->Spec().freq, 22050);

  // Sums the frame counts of 1000-frame blocks until Decode returns 0 or less; 0.5 s at 22050 Hz
  // gives 11025.
  auto decodeAll = [&music] {
    std::array<Sint16, 1000> block{};
    int total = 0;
    for (int frames = 0; (frames = music->Decode(block.data(), 1000)) > 0;)
      total += frames;
    return total;
  };
  EXPECT_EQ(decodeAll(), 11025);
  // At the end Decode keeps returning 0 instead of looping.
  EXPECT_EQ(music->Decode(std::array<Sint16, 10>{}.data(), 10), 0);
  music->Rewind();
  EXPECT_EQ(decodeAll(), 11025);
}

TEST(AudioLoadTest, UnreadableOrUndecodableFilesGiveNullWithAReason)
{
  const Vellmarch::Test::TempDirectory directory;
  const std::string ogg = ReadFixture("tone.ogg");
  const std::string wav = ReadFixture("level.wav");
  // The first two pages hold the stream headers; audio starts on the third.
  const auto firstAudioPage = ogg.find("OggS", ogg.find("OggS", 1) + 1);
  const struct
  {
    const char* name;
    std::string content;
  } files[] = {
    {"empty", ""},
    {"text", "not audio at all\n"},
    {"truncated ogg", ogg.substr(0, 64)},
    {"ogg headers only", ogg.substr(0, firstAudioPage)},
    {"truncated wav", wav.substr(0, 30)},
  };

  const std::string missing = (directory.Path() / "missing.file").string();
  // Cleared before each load so a non-empty error can only come from that load.
  SDL_ClearError();
  EXPECT_FALSE(AudioChunk::Load(missing));
  EXPECT_STRNE(SDL_GetError(), "");
  SDL_ClearError();
  EXPECT_FALSE(AudioMusic::Load(missing));
  EXPECT_STRNE(SDL_GetError(), "");

  for (const auto& file : files)
  {
    const std::string path = directory.Write(std::string(file.name) + ".bin", file.content).string();
    SDL_ClearError();
    EXPECT_FALSE(AudioChunk::Load(path)) << file.name;
    EXPECT_STRNE(SDL_GetError(), "") << file.name;
    SDL_ClearError();
    EXPECT_FALSE(AudioMusic::Load(path)) << file.name;
    EXPECT_STRNE(SDL_GetError(), "") << file.name;
  }
}
