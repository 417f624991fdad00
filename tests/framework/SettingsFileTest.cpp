/*
 * Tests how the framework reads and writes config.ini. The cases cover defaults when there is no
 * file, range checks that fall back to a default, load errors with their exact messages, the saved
 * file's CRLF layout, round trips through a second Framework, and a failed save that leaves the
 * old file as it was. Each test runs in a fresh temporary folder that is made the working
 * directory, so the default config.ini is created there. The fixture's Load and Save wrap
 * LoadGameSettings and SaveGameSettings, silence standard output and turn a thrown runtime_error
 * into its text, so most checks compare strings. Bindings travel through a seven-entry action map
 * from SevenActions: the loader updates it in place, and the saver writes it as the Controls
 * section.
 */
#include "framework/Framework.h"
#include "support/FileSizeLimit.h"
#include "support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Seven control rows in the form the loader accepts, numbered 1 to 7 with CRLF endings. Tests
  // prepend or append other sections to it; row 1 gives MoveForward key 26 and row 7 gives
  // RestartMap button 6.
  const char* const SevenControls = "[Controls]\r\n1=Key=26,Button=11\r\n2=Key=22,Button=12\r\n3=Key=20,Button=2\r\n"
                                    "4=Key=8,Button=3\r\n5=Key=4,Button=13\r\n6=Key=7,Button=14\r\n7=Key=21,Button=6\r\n";

  // Gives action i type i, key 100+i and button i, with defaults equal to the current values. So
  // MoveForward (i = 0) starts with key 100 and RestartMap with key 106 and button 6, and a loaded
  // row shows as a change from these.
  Utils::PlayerActionMap SevenActions()
  {
    Utils::PlayerActionMap actions;
    for (std::uint32_t i = 0; i < 7; ++i)
    {
      Utils::PlayerAction action;
      action.type = i;
      action.key = action.defaultKey = static_cast<int>(100 + i);
      action.button = action.defaultButton = static_cast<int>(i);
      actions[static_cast<Utils::PlayerActionType>(i)] = action;
    }
    return actions;
  }

  std::string ReadFile(const std::filesystem::path& path)
  {
    // Binary mode keeps the CR LF pairs, so the tests compare the exact bytes written. A file that
    // cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  // The "Controls" lines of a settings file as the game writes it.
  std::string ControlsOf(const std::string& file)
  {
    // Returns the text between the end of the Controls header and the start of "[Video]". The 12
    // skipped characters are the length of "[Controls]\r\n" (10 plus CR and LF). With the header
    // at 0 and "[Video]" at 100, the result is the 88 characters from 12 to 99. If either header
    // is missing, the result is an empty string.
    const std::size_t begin = file.find("[Controls]\r\n");
    const std::size_t end = file.find("[Video]");
    if (begin == std::string::npos || end == std::string::npos)
      return "";
    return file.substr(begin + 12, end - begin - 12);
  }

  class SettingsFileTest : public ::testing::Test
  {
  protected:
    // Loads config.ini with the given content (none: no file) and returns the error text, if any.
    std::string Load(const std::optional<std::string>& content)
    {
      // With no content nothing is written, so in a fresh folder the loader finds no file.
      if (content)
        folder.Write("config.ini", *content);
      // Whatever the loader prints is captured and dropped, keeping the test log quiet.
      testing::internal::CaptureStdout();
      std::string error;
      // Only runtime_error is caught, and every expected load error, including the stoi and stof
      // cases, arrives through here with the loader's prefix.
      try
      {
        framework.LoadGameSettings(actions);
      }
      catch (const std::runtime_error& thrown)
      {
        error = thrown.what();
      }
      testing::internal::GetCapturedStdout();
      return error;
    }

    // Saves and returns what the game said on standard output.
    std::string Save(bool expectedResult)
    {
      testing::internal::CaptureStdout();
      // The save's result is checked here, so a caller states the outcome it expects and gets back
      // only what was printed, such as a write error.
      EXPECT_EQ(framework.SaveGameSettings(actions), expectedResult);
      return testing::internal::GetCapturedStdout();
    }

    // Every use below comes after a Load in the same test.
    const GameSettings& Settings() const { return *framework.mGameSettings; }

    // Member order matters: the folder exists before inFolder makes it the working directory, and
    // framework is built after that. Destruction runs in reverse, so the old directory is restored
    // before the folder is removed.
    TempDirectory folder;
    ScopedWorkingDirectory inFolder{folder.Path()};
    Framework framework;
    // Reassigned in loops so that each case starts from the same bindings.
    Utils::PlayerActionMap actions = SevenActions();
  };
}

// With no file nothing is thrown, every setting takes its default, and the map keeps the bindings
// it was given.
TEST_F(SettingsFileTest, NoFileGivesEveryDefaultAndKeepsTheBindings)
{
  EXPECT_EQ(Load(std::nullopt), "");
  EXPECT_EQ(Settings().languageID, "english");
  EXPECT_FLOAT_EQ(Settings().musicVolume, 0.75f);
  EXPECT_FLOAT_EQ(Settings().sfxVolume, 1.0f);
  EXPECT_TRUE(Settings().musicEnabled);
  EXPECT_TRUE(Settings().sfxEnabled);
  EXPECT_EQ(Settings().width, 1280);
  EXPECT_EQ(Settings().height, 768);
  EXPECT_EQ(Settings().refreshRate, 60);
  EXPECT_EQ(Settings().fov, 60);
  EXPECT_FALSE(Settings().windowedMode);
  EXPECT_FALSE(Settings().vSync);
  EXPECT_FALSE(Settings().showFPS);
  EXPECT_EQ(actions.at(Utils::PlayerActionType::MoveForward).key, 100);
}

TEST_F(SettingsFileTest, ValuesOutsideTheirRangeFallBackToDefaults)
{
  // Out-of-range values sit beside kept ones. MusicVolume 1.5 and SFXVolume -0.1 leave [0, 1], FOV
  // 130 is above 120 and Width 0 is below 1, while Height 600 and any language name are kept.
  // MusicEnabled=yes reads as false because audio switches accept only the word true.
  const std::string file = std::string("[Audio]\r\nMusicVolume=1.5\r\nSFXVolume=-0.1\r\nMusicEnabled=yes\r\n"
                                       "LanguageID=deutsch\r\n") +
                           SevenControls + "[Video]\r\nFOV=130\r\nWidth=0\r\nHeight=600\r\nWindowedMode=true\r\n";
  ASSERT_EQ(Load(file), "");
  EXPECT_FLOAT_EQ(Settings().musicVolume, 0.75f);
  EXPECT_FLOAT_EQ(Settings().sfxVolume, 1.0f);
  EXPECT_FALSE(Settings().musicEnabled);
  EXPECT_TRUE(Settings().sfxEnabled);
  EXPECT_EQ(Settings().languageID, "deutsch");
  EXPECT_EQ(Settings().fov, 60);
  EXPECT_EQ(Settings().width, 1280);
  EXPECT_EQ(Settings().height, 600);
  EXPECT_TRUE(Settings().windowedMode);
  EXPECT_EQ(actions.at(Utils::PlayerActionType::MoveForward).key, 26);
  EXPECT_EQ(actions.at(Utils::PlayerActionType::RestartMap).button, 6);
}

TEST_F(SettingsFileTest, ValuesOnTheirLimitsAreKept)
{
  // Every limit in one file: key 512 and button 26 are the highest, -1 is the unbound value for
  // both, 0 is the lowest volume, and 1 is the smallest width, height and refresh rate.
  const std::string file = std::string("[Audio]\r\nMusicVolume=0\r\nSFXVolume=0\r\n") +
                           "[Controls]\r\n1=Key=512,Button=26\r\n2=Key=-1,Button=-1\r\n3=Key=0,Button=0\r\n"
                           "4=Key=1,Button=1\r\n5=Key=2,Button=2\r\n6=Key=3,Button=3\r\n7=Key=4,Button=4\r\n"
                           "[Video]\r\nFOV=120\r\nWidth=1\r\nHeight=1\r\nRefreshRate=1\r\n";
  ASSERT_EQ(Load(file), "");
  EXPECT_EQ(Settings().fov, 120);
  EXPECT_FLOAT_EQ(Settings().musicVolume, 0.0f);
  EXPECT_FLOAT_EQ(Settings().sfxVolume, 0.0f);
  EXPECT_EQ(Settings().width, 1);
  EXPECT_EQ(Settings().height, 1);
  EXPECT_EQ(Settings().refreshRate, 1);
  EXPECT_EQ(actions.at(Utils::PlayerActionType::MoveForward).key, 512);
  EXPECT_EQ(actions.at(Utils::PlayerActionType::MoveForward).button, 26);
  EXPECT_EQ(actions.at(Utils::PlayerActionType::MoveBackward).key, -1);
  EXPECT_EQ(actions.at(Utils::PlayerActionType::MoveBackward).button, -1);

  // The second load rewrites the file with no Video section and checks the top volume, 1.
  ASSERT_EQ(Load(std::string("[Audio]\r\nMusicVolume=1\r\n") + SevenControls), "");
  EXPECT_FLOAT_EQ(Settings().musicVolume, 1.0f);

  // Both ends of each range, and just outside, against a default that is neither.
  const struct
  {
    const char* name;
    Framework::SettingValue value;
    bool kept;
  } limits[] = {
      {"FOV", 60, true},         {"FOV", 120, true},       {"FOV", 59, false},  {"FOV", 121, false},
      {"Width", 1, true},        {"Width", 0, false},      {"Height", 1, true}, {"RefreshRate", 0, false},
      {"MusicVolume", 0.0f, true}, {"MusicVolume", 1.0f, true}, {"SFXVolume", -0.0001f, false},
      {"SFXVolume", 1.0001f, false},
  };
  for (const auto& limit : limits)
  {
    SCOPED_TRACE(limit.name);
    // SettingValue is a variant. A float alternative marks a volume, which goes to the audio
    // check; an int goes to the video check.
    const bool isVolume = std::holds_alternative<float>(limit.value);
    // The fallback, 0.5 or 90, lies inside every tested range and equals no tested end, so a kept
    // value never looks like a replaced one. For example, FOV 59 becomes 90 while FOV 60 stays 60.
    const Framework::SettingValue fallback = isVolume ? Framework::SettingValue(0.5f) : Framework::SettingValue(90);
    std::optional<Framework::SettingValue> value = limit.value;
    if (isVolume)
      framework.DefaultAudioGameSettingValues(limit.name, fallback, value);
    else
      framework.DefaultVideoGameSettingValues(limit.name, fallback, value);
    // The check leaves value as it is when it is in range and otherwise overwrites it in place
    // with the fallback.
    EXPECT_EQ(*value, limit.kept ? limit.value : fallback);
  }
}

TEST_F(SettingsFileTest, BrokenFilesStopStartUpWithTheReason)
{
  // Every load error reaches the caller as a runtime_error whose text is this prefix followed by
  // the reason.
  const std::string prefix = "Error while loading game settings: ";
  // Rows 2 to 7 hold a filler "a" that could never load, yet every message is about row 1. So rows
  // are checked in order, and the first bad one stops the load. A file with no Controls section,
  // or with an extra comment line inside it, fails on the count of seven. The stoi and stof
  // reasons are the text of the standard conversion that failed.
  const struct
  {
    std::string file;
    std::string message;
  } cases[] = {
    {"[Audio]\r\nMusicVolume=0.5\r\n", "Controls array can only contain 7 entries!"},
    {std::string(SevenControls) + "; a comment\r\n", "Controls array can only contain 7 entries!"},
    {"[Controls]\r\n1=Key=-2,Button=0\r\n2=a\r\n3=a\r\n4=a\r\n5=a\r\n6=a\r\n7=a\r\n",
     "Key attribute of control cannot be smaller than -1!"},
    {"[Controls]\r\n1=Key=513,Button=0\r\n2=a\r\n3=a\r\n4=a\r\n5=a\r\n6=a\r\n7=a\r\n",
     "Key attribute of control cannot be greater than 512!"},
    {"[Controls]\r\n1=Key=10,Button=-3\r\n2=a\r\n3=a\r\n4=a\r\n5=a\r\n6=a\r\n7=a\r\n",
     "Button attribute of control cannot be smaller than -1!"},
    {"[Controls]\r\n1=Key=10,Button=27\r\n2=a\r\n3=a\r\n4=a\r\n5=a\r\n6=a\r\n7=a\r\n",
     "Button attribute of control cannot be greater than 26!"},
    {"[Controls]\r\n1=0\r\n2=a\r\n3=a\r\n4=a\r\n5=a\r\n6=a\r\n7=a\r\n", "Control with key \"1\" not found!"},
    {"[Controls]\r\n1=Key=x,Button=1\r\n2=a\r\n3=a\r\n4=a\r\n5=a\r\n6=a\r\n7=a\r\n", "stoi"},
    {"[Controls]\r\n1=Key10\r\n2=a\r\n3=a\r\n4=a\r\n5=a\r\n6=a\r\n7=a\r\n",
     "Control with key \"1\" must have the form Key=<key>,Button=<button>!"},
    {std::string("[Audio]\r\nSFXVolume=loud\r\n") + SevenControls, "stof"},
    {std::string(SevenControls) + "[Video]\r\nWidth=wide\r\n", "stoi"},
  };
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(entry.file);
    // Each case rewrites the same config.ini before loading it.
    EXPECT_EQ(Load(entry.file), prefix + entry.message);
  }
}

TEST_F(SettingsFileTest, SavedFileHasTheGamesExactLayoutAndLoadsBack)
{
  // Starts from defaults so the saved file is fully predictable. TurnLeft, written as row 3, is
  // unbound on both key and button to show that -1 survives the round trip.
  Load(std::nullopt);
  actions.at(Utils::PlayerActionType::TurnLeft).key = -1;
  actions.at(Utils::PlayerActionType::TurnLeft).button = -1;
  ASSERT_TRUE(framework.SaveGameSettings(actions));

  // The bytes are compared exactly. Every line ends in CRLF except the last, and the sections come
  // in the order Audio, Controls, Video, Gameplay. Floats are printed with six decimals, so 0.75
  // becomes 0.750000.
  EXPECT_EQ(ReadFile(folder.Path() / "config.ini"),
            "[Audio]\r\nLanguageID=english\r\nMusicEnabled=true\r\nSFXEnabled=true\r\nMusicVolume=0.750000\r\n"
            "SFXVolume=1.000000\r\n"
            "[Controls]\r\n1=Key=100,Button=0\r\n2=Key=101,Button=1\r\n3=Key=-1,Button=-1\r\n4=Key=103,Button=3\r\n"
            "5=Key=104,Button=4\r\n6=Key=105,Button=5\r\n7=Key=106,Button=6\r\n"
            "[Video]\r\nWidth=1280\r\nHeight=768\r\nRefreshRate=60\r\nFOV=60\r\nWindowedMode=false\r\n"
            "VSync=false\r\nShowFPS=false\r\nMenuBackdrop=true\r\n"
            "[Gameplay]\r\nStepSpeed=Normal\r\nHoldToWalk=false\r\nRememberPress=false\r\nDeadBlockWarning=true\r\n"
            "PointedWalk=AtStepSpeed\r\nMapHeading=NorthUp");

  // A second Framework reads the file back from the working directory. Row 5, key 104, must come
  // back as StrafeLeft, and the missing DeadBlockWarning word would still leave the warning on.
  Utils::PlayerActionMap reloaded = SevenActions();
  Framework again;
  again.LoadGameSettings(reloaded);
  EXPECT_EQ(reloaded.at(Utils::PlayerActionType::TurnLeft).key, -1);
  EXPECT_EQ(reloaded.at(Utils::PlayerActionType::StrafeLeft).key, 104);
  EXPECT_FLOAT_EQ(again.mGameSettings->musicVolume, 0.75f);
  EXPECT_TRUE(again.mGameSettings->deadBlockWarning) << "on unless turned off";
}

TEST_F(SettingsFileTest, TheDeadBlockWarningTurnedOffIsKeptInItsOwnSection)
{
  Load(std::nullopt);
  // Turning the warning off must be written right after RememberPress in the Gameplay section, and
  // a new Framework must read it back as off.
  framework.mGameSettings->deadBlockWarning = false;
  ASSERT_TRUE(framework.SaveGameSettings(actions));
  const std::string saved = ReadFile(folder.Path() / "config.ini");
  EXPECT_NE(saved.find("RememberPress=false\r\nDeadBlockWarning=false"), std::string::npos) << saved;

  Utils::PlayerActionMap reloaded = SevenActions();
  Framework again;
  again.LoadGameSettings(reloaded);
  EXPECT_FALSE(again.mGameSettings->deadBlockWarning);
}

TEST_F(SettingsFileTest, ValidationChecksRejectUnknownNames)
{
  // Both checks take the setting's name, its default and the value read. An unknown name throws in
  // either check, and for audio the exact text is checked. Among known names, FOV 90 is kept while
  // 121 is replaced by the given default, 60.
  std::optional<Framework::SettingValue> value = 5;
  EXPECT_THROW(framework.DefaultVideoGameSettingValues("Depth", 1, value), std::runtime_error);
  try
  {
    framework.DefaultAudioGameSettingValues("Loudness", 1.0f, value);
  }
  catch (const std::runtime_error& error)
  {
    EXPECT_STREQ(error.what(), "Unrecognized game setting name: Loudness");
  }
  value = 90;
  framework.DefaultVideoGameSettingValues("FOV", 60, value);
  EXPECT_EQ(std::get<int>(*value), 90);
  value = 121;
  framework.DefaultVideoGameSettingValues("FOV", 60, value);
  EXPECT_EQ(std::get<int>(*value), 60);
}

TEST_F(SettingsFileTest, EveryActionMapSavesTheSevenControlsAndTheFileLoadsBack)
{
  // builtIn is the Controls text saved when the map is empty, with buttons unlike those of
  // SevenControls. seven is rows 1 to 6 of SevenActions, and each case supplies its own row 7.
  const std::string builtIn = "1=Key=26,Button=11\r\n2=Key=22,Button=12\r\n3=Key=20,Button=13\r\n"
                              "4=Key=8,Button=14\r\n5=Key=4,Button=9\r\n6=Key=7,Button=10\r\n7=Key=21,Button=3\r\n";
  const std::string seven = "1=Key=100,Button=0\r\n2=Key=101,Button=1\r\n3=Key=102,Button=2\r\n"
                            "4=Key=103,Button=3\r\n5=Key=104,Button=4\r\n6=Key=105,Button=5\r\n";
  // An action with type 0xFFFFFFFF, called the ID 0 entry below. id257 is MoveForward's action
  // with its type set to 256.
  Utils::PlayerAction idZero;
  idZero.type = 0xFFFFFFFFu;
  idZero.key = 50;
  idZero.button = 1;
  Utils::PlayerAction id257 = SevenActions().at(Utils::PlayerActionType::MoveForward);
  id257.type = 256;
  // outOfRange lies one past both limits and onTheLimits exactly on them. Row 7 of the saved file
  // shows the first written unbound and the second unchanged.
  Utils::PlayerAction outOfRange = SevenActions().at(Utils::PlayerActionType::RestartMap);
  outOfRange.key = 513;
  outOfRange.button = -2;
  Utils::PlayerAction onTheLimits = SevenActions().at(Utils::PlayerActionType::RestartMap);
  onTheLimits.key = 512;
  onTheLimits.button = 26;

  // Each case changes a fresh map and gives the Controls text the save must produce. An extra
  // entry leaves the seven rows untouched, and a missing RestartMap takes builtIn's row 7. A
  // changed type under MoveForward does not shift any row, and bindings out of range are written
  // as -1.
  const struct
  {
    const char* name;
    std::function<void(Utils::PlayerActionMap&)> change;
    std::string controls;
  } cases[] = {
    {"no actions at all", [](Utils::PlayerActionMap& map) { map.clear(); }, builtIn},
    {"an ID 0 entry besides the seven",
     [&](Utils::PlayerActionMap& map) { map[static_cast<Utils::PlayerActionType>(255)] = idZero; },
     seven + "7=Key=106,Button=6\r\n"},
    {"an ID 0 entry instead of the last",
     [&](Utils::PlayerActionMap& map) {
       map.erase(Utils::PlayerActionType::RestartMap);
       map[static_cast<Utils::PlayerActionType>(255)] = idZero;
     },
     seven + "7=Key=21,Button=3\r\n"},
    {"ID 257 under the first action",
     [&](Utils::PlayerActionMap& map) { map[Utils::PlayerActionType::MoveForward] = id257; },
     seven + "7=Key=106,Button=6\r\n"},
    {"a key and a button outside what loads",
     [&](Utils::PlayerActionMap& map) { map[Utils::PlayerActionType::RestartMap] = outOfRange; },
     seven + "7=Key=-1,Button=-1\r\n"},
    {"a key and a button on the limits",
     [&](Utils::PlayerActionMap& map) { map[Utils::PlayerActionType::RestartMap] = onTheLimits; },
     seven + "7=Key=512,Button=26\r\n"},
  };
  // Defaults are loaded once; after that, each save rewrites the same config.ini.
  Load(std::nullopt);
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(entry.name);
    actions = SevenActions();
    entry.change(actions);
    Save(true);
    const std::string file = ReadFile(folder.Path() / "config.ini");
    EXPECT_EQ(ControlsOf(file), entry.controls);

    Framework again;
    Utils::PlayerActionMap reloaded = SevenActions();
    // Whatever the map held, the saved file must load again without an error.
    EXPECT_NO_THROW(again.LoadGameSettings(reloaded));
  }
}

TEST_F(SettingsFileTest, AFailedSaveKeepsThePreviousFileByteForByte)
{
  // previous holds MusicVolume 0.5 and the volume is then set to 0.25, so any write that got
  // through would show in the bytes.
  const std::string previous = std::string("[Audio]\r\nMusicVolume=0.5\r\n") + SevenControls;
  Load(previous);
  framework.mGameSettings->musicVolume = 0.25f;

  {
    SCOPED_TRACE("a folder in the way of the copy");
    // A directory with the copy's name keeps the save from writing config.ini.tmp. The save then
    // returns false and names that file, while config.ini keeps its earlier bytes.
    std::filesystem::create_directory(folder.Path() / "config.ini.tmp");
    EXPECT_EQ(Save(false), "Unable to write INI file: config.ini.tmp");
    EXPECT_EQ(ReadFile(folder.Path() / "config.ini"), previous);
    // Removing the directory lets the next case reach the copy again.
    std::filesystem::remove(folder.Path() / "config.ini.tmp");
  }
  {
    SCOPED_TRACE("a disk that fills while the copy is written");
    std::string said;
    {
      // The limit lives only in this inner block, so it is gone before the file is read back. A
      // full settings file is far longer than 100 bytes.
      FileSizeLimit fullAfter(100);
      said = Save(false);
    }
    EXPECT_EQ(said, "Unable to write INI file: config.ini\n");
    EXPECT_EQ(ReadFile(folder.Path() / "config.ini"), previous);
    // The partly written copy must not be left behind.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "config.ini.tmp"));
  }

  // With nothing in the way, the same save succeeds, prints nothing and leaves no copy.
  EXPECT_EQ(Save(true), "");
  EXPECT_NE(ReadFile(folder.Path() / "config.ini").find("MusicVolume=0.250000"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "config.ini.tmp"));
}

TEST_F(SettingsFileTest, BoundKeysAndButtonsOnTheirLimitsLoadAndOnePastIsRefusedEachOnItsOwn)
{
  // Rows 2 to 7 are all valid, so whether a load passes depends on row 1 alone.
  const std::string otherSix = "2=Key=1,Button=1\r\n3=Key=2,Button=2\r\n4=Key=3,Button=3\r\n5=Key=4,Button=4\r\n"
                               "6=Key=5,Button=5\r\n7=Key=6,Button=6\r\n";
  const std::string prefix = "Error while loading game settings: ";
  const struct
  {
    const char* control;
    int key;
    int button;
    const char* refusal;
  } cases[] = {
      {"Key=512,Button=0", 512, 0, nullptr},
      {"Key=0,Button=26", 0, 26, nullptr},
      {"Key=-1,Button=0", -1, 0, nullptr},
      {"Key=0,Button=-1", 0, -1, nullptr},
      {"Key=513,Button=0", 0, 0, "Key attribute of control cannot be greater than 512!"},
      {"Key=0,Button=27", 0, 0, "Button attribute of control cannot be greater than 26!"},
      {"Key=-2,Button=0", 0, 0, "Key attribute of control cannot be smaller than -1!"},
      {"Key=0,Button=-2", 0, 0, "Button attribute of control cannot be smaller than -1!"},
  };
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(entry.control);
    // Resetting the map stops a binding kept by one case from making the next case pass.
    actions = SevenActions();
    const std::string error = Load("[Controls]\r\n1=" + std::string(entry.control) + "\r\n" + otherSix);
    if (entry.refusal)
    {
      EXPECT_EQ(error, prefix + entry.refusal);
      continue;
    }
    ASSERT_EQ(error, "");
    EXPECT_EQ(actions.at(Utils::PlayerActionType::MoveForward).key, entry.key);
    EXPECT_EQ(actions.at(Utils::PlayerActionType::MoveForward).button, entry.button);
  }
}

TEST_F(SettingsFileTest, BoundKeysAndButtonsPastTheirLimitsAreWrittenUnboundEachOnItsOwn)
{
  // Each case moves only MoveForward's key or only its button. Keys 513 and -2 lie just past -1 to
  // 512, and buttons 27 and -2 just past -1 to 26. Each such value is written as -1 while the
  // other stays as set.
  const struct
  {
    int key;
    int button;
    const char* written;
  } cases[] = {
      {512, 0, "1=Key=512,Button=0"}, {513, 0, "1=Key=-1,Button=0"}, {-2, 0, "1=Key=-1,Button=0"},
      {0, 26, "1=Key=0,Button=26"},   {0, 27, "1=Key=0,Button=-1"},  {0, -2, "1=Key=0,Button=-1"},
  };
  Load(std::nullopt);
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(entry.written);
    actions = SevenActions();
    actions.at(Utils::PlayerActionType::MoveForward).key = entry.key;
    actions.at(Utils::PlayerActionType::MoveForward).button = entry.button;
    Save(true);
    const std::string controls = ControlsOf(ReadFile(folder.Path() / "config.ini"));
    // Only row 1 is compared, cut off at its CRLF.
    EXPECT_EQ(controls.substr(0, controls.find("\r\n")), entry.written);
  }
}

TEST_F(SettingsFileTest, GameplaySettingsSurviveARestartAndAnOldFileReadsAsTheDefaults)
{
  // The file has no Gameplay section, so every gameplay setting takes its default while FOV 90 is
  // still read.
  ASSERT_EQ(Load(std::string(SevenControls) + "[Video]\r\nFOV=90\r\n"), "");
  EXPECT_EQ(Settings().stepSpeed, StepSpeed::Normal);
  EXPECT_FALSE(Settings().holdToWalk);
  EXPECT_FALSE(Settings().rememberPress);
  EXPECT_EQ(Settings().pointedWalkSpeed, PointedWalkSpeed::AtStepSpeed);
  EXPECT_EQ(Settings().mapHeading, MapHeading::NorthUp);

  // Each heading is saved and read back by a new Framework, and MapHeadingName gives the exact
  // word the file must contain.
  for (const MapHeading heading : MapHeadings)
  {
    SCOPED_TRACE(MapHeadingName(heading));
    framework.mGameSettings->mapHeading = heading;
    Save(true);
    EXPECT_NE(ReadFile(folder.Path() / "config.ini").find(std::string("\r\nMapHeading=") + MapHeadingName(heading)),
              std::string::npos);
    Framework again;
    Utils::PlayerActionMap reloaded = SevenActions();
    again.LoadGameSettings(reloaded);
    EXPECT_EQ(again.mGameSettings->mapHeading, heading);
  }

  for (const PointedWalkSpeed pointed : PointedWalkSpeeds)
  {
    SCOPED_TRACE(PointedWalkSpeedName(pointed));
    framework.mGameSettings->pointedWalkSpeed = pointed;
    Save(true);
    EXPECT_NE(ReadFile(folder.Path() / "config.ini").find(std::string("PointedWalk=") + PointedWalkSpeedName(pointed)),
              std::string::npos);
    Framework again;
    Utils::PlayerActionMap reloaded = SevenActions();
    again.LoadGameSettings(reloaded);
    EXPECT_EQ(again.mGameSettings->pointedWalkSpeed, pointed);
  }

  for (const StepSpeed speed : StepSpeeds)
  {
    SCOPED_TRACE(StepSpeedName(speed));
    framework.mGameSettings->stepSpeed = speed;
    // The two switches are set differently for each speed: Fast turns HoldToWalk off and Normal
    // turns RememberPress off. So no round trip can pass on values left by the previous one.
    framework.mGameSettings->holdToWalk = speed != StepSpeed::Fast;
    framework.mGameSettings->rememberPress = speed != StepSpeed::Normal;
    Save(true);
    Framework again;
    Utils::PlayerActionMap reloaded = SevenActions();
    again.LoadGameSettings(reloaded);
    EXPECT_EQ(again.mGameSettings->stepSpeed, speed);
    EXPECT_EQ(again.mGameSettings->holdToWalk, speed != StepSpeed::Fast);
    EXPECT_EQ(again.mGameSettings->rememberPress, speed != StepSpeed::Normal);
    // The FOV of 90 from the first load is written by every save and must come back each time.
    EXPECT_EQ(again.mGameSettings->fov, 90) << "the other sections are kept";
  }

  // Words the game does not know fall back to the defaults, as other settings do.
  ASSERT_EQ(Load(std::string(SevenControls) + "[Gameplay]\r\nStepSpeed=Warp\r\nHoldToWalk=maybe\r\nPointedWalk=Teleport\r\n"
                 "MapHeading=SouthUp\r\n"), "");
  EXPECT_EQ(Settings().stepSpeed, StepSpeed::Normal);
  EXPECT_EQ(Settings().pointedWalkSpeed, PointedWalkSpeed::AtStepSpeed);
  EXPECT_EQ(Settings().mapHeading, MapHeading::NorthUp);
  EXPECT_FALSE(Settings().holdToWalk);
  // The names are matched exactly, as the game writes them; an empty value is no name.
  for (const char* unknown : {"headingup", "Heading_Up", "", "1"})
  {
    SCOPED_TRACE(unknown);
    ASSERT_EQ(Load(std::string(SevenControls) + "[Gameplay]\r\nMapHeading=" + unknown + "\r\n"), "");
    EXPECT_EQ(Settings().mapHeading, MapHeading::NorthUp);
  }
}

TEST_F(SettingsFileTest, GameplaySwitchesReadEveryCommonWordAndOtherTextTakesTheirDefaults)
{
  const struct
  {
    const char* text;
    bool on;
  } words[] = {
      {"true", true}, {"TRUE", true},  {"True", true},  {"yes", true},   {"YES", true},  {"on", true},
      {"On", true},   {"1", true},     {"false", false}, {"FALSE", false}, {"No", false}, {"no", false},
      {"off", false}, {"OFF", false},  {"0", false},
  };
  // Gameplay switches read true, yes, on and 1 as on, and false, no, off and 0 as off, in every
  // case shown. The same word is given to all three switches.
  for (const auto& word : words)
  {
    SCOPED_TRACE(word.text);
    const std::string text = word.text;
    ASSERT_EQ(Load(std::string(SevenControls) + "[Gameplay]\r\nHoldToWalk=" + text + "\r\nRememberPress=" + text +
                   "\r\nDeadBlockWarning=" + text + "\r\n"),
              "");
    EXPECT_EQ(Settings().holdToWalk, word.on);
    EXPECT_EQ(Settings().rememberPress, word.on);
    EXPECT_EQ(Settings().deadBlockWarning, word.on);
  }

  // The warning is on unless turned off, so a word the game does not know leaves it on;
  // the walking switches are off by default.
  for (const char* unknown : {"maybe", "2", "-1", "truth", "yes please", "o"})
  {
    SCOPED_TRACE(unknown);
    const std::string text = unknown;
    ASSERT_EQ(Load(std::string(SevenControls) + "[Gameplay]\r\nHoldToWalk=" + text + "\r\nRememberPress=" + text +
                   "\r\nDeadBlockWarning=" + text + "\r\n"),
              "");
    // DeadBlockWarning defaults to on while the other two default to off, so each unknown word
    // lands on a different value per switch.
    EXPECT_TRUE(Settings().deadBlockWarning);
    EXPECT_FALSE(Settings().holdToWalk);
    EXPECT_FALSE(Settings().rememberPress);
  }
  ASSERT_EQ(Load(std::string(SevenControls) + "[Gameplay]\r\nDeadBlockWarning=\r\n"), "");
  EXPECT_TRUE(Settings().deadBlockWarning) << "an empty value is no word either";

  // Each switch against a default of the other kind, through the check the loader uses.
  for (const char* name : {"HoldToWalk", "RememberPress", "DeadBlockWarning"})
  {
    SCOPED_TRACE(name);
    for (const bool fallback : {false, true})
    {
      // The check replaces a string with the default and keeps a bool. Trying both defaults shows
      // that the result follows the default passed in.
      std::optional<Framework::SettingValue> value = Framework::SettingValue(std::string("maybe"));
      framework.DefaultVariousGameSettingValues(name, fallback, value);
      EXPECT_EQ(*value, Framework::SettingValue(fallback));
      value = !fallback;
      framework.DefaultVariousGameSettingValues(name, fallback, value);
      EXPECT_EQ(*value, Framework::SettingValue(!fallback));
    }
  }
}

TEST_F(SettingsFileTest, TheMenuBackdropIsOnUnlessTurnedOffAndKeptInTheVideoSection)
{
  const struct
  {
    const char* file;
    bool on;
  } cases[] = {
      {"", true},
      {"[Video]\r\nFOV=90\r\n", true},
      {"[Video]\r\nMenuBackdrop=false\r\n", false},
      {"[Video]\r\nMenuBackdrop=OFF\r\n", false},
      {"[Video]\r\nMenuBackdrop=no\r\n", false},
      {"[Video]\r\nMenuBackdrop=0\r\n", false},
      {"[Video]\r\nMenuBackdrop=yes\r\n", true},
      {"[Video]\r\nMenuBackdrop=maybe\r\n", true},
      {"[Video]\r\nMenuBackdrop=\r\n", true},
      {"[Gameplay]\r\nMenuBackdrop=false\r\n", true},
  };
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(entry.file);
    ASSERT_EQ(Load(std::string(SevenControls) + entry.file), "");
    EXPECT_EQ(Settings().menuBackdrop, entry.on);
  }

  for (const bool on : {false, true})
  {
    framework.mGameSettings->menuBackdrop = on;
    Save(true);
    // The expected text places MenuBackdrop as the last Video line, just before the Gameplay
    // header.
    EXPECT_NE(ReadFile(folder.Path() / "config.ini").find(std::string("ShowFPS=false\r\nMenuBackdrop=") +
                                                          (on ? "true" : "false") + "\r\n[Gameplay]"),
              std::string::npos);
    Framework again;
    Utils::PlayerActionMap reloaded = SevenActions();
    again.LoadGameSettings(reloaded);
    EXPECT_EQ(again.mGameSettings->menuBackdrop, on);
  }
}

TEST_F(SettingsFileTest, AudioAndVideoSwitchesAreOnOnlyForTheWordTrue)
{
  const struct
  {
    const char* text;
    bool on;
  } words[] = {{"true", true}, {"TRUE", false}, {"yes", false}, {"1", false}, {"on", false}, {"maybe", false}};
  for (const auto& word : words)
  {
    SCOPED_TRACE(word.text);
    const std::string text = word.text;
    ASSERT_EQ(Load("[Audio]\r\nMusicEnabled=" + text + "\r\nSFXEnabled=" + text + "\r\n" + SevenControls +
                   "[Video]\r\nWindowedMode=" + text + "\r\nVSync=" + text + "\r\nShowFPS=" + text + "\r\n"),
              "");
    EXPECT_EQ(Settings().musicEnabled, word.on);
    EXPECT_EQ(Settings().sfxEnabled, word.on);
    EXPECT_EQ(Settings().windowedMode, word.on);
    EXPECT_EQ(Settings().vSync, word.on);
    EXPECT_EQ(Settings().showFPS, word.on);
  }
}

TEST_F(SettingsFileTest, TheFileLivesWhereTheFrameworkIsTold)
{
  // A Framework given a path reads and writes that file, here in a subfolder.
  const std::filesystem::path elsewhere = folder.Path() / "player" / "config.ini";
  std::filesystem::create_directories(elsewhere.parent_path());
  // The temporary ofstream is destroyed at the end of the statement, so the text is flushed and
  // closed before the Framework reads it. DeadBlockWarning=off shows that this file was the one
  // read.
  std::ofstream(elsewhere) << "[Gameplay]\r\nDeadBlockWarning=off\r\n" << SevenControls;
  Framework placed(elsewhere);
  placed.LoadGameSettings(actions);
  EXPECT_FALSE(placed.mGameSettings->deadBlockWarning);

  placed.mGameSettings->deadBlockWarning = true;
  // The save's output is captured only to keep the log quiet.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(placed.SaveGameSettings(actions));
  testing::internal::GetCapturedStdout();
  EXPECT_NE(ReadFile(elsewhere).find("DeadBlockWarning=true"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "config.ini")) << "nothing is written in the working directory";
}
