// Kills a stand-in for the game that writes the save game, the highscore and config.ini
// through the game's own code, a few hundred times at random moments, and checks after
// each kill that every file is a whole version that reads back: the one written before,
// or the one that was being written.
#include "framework/Framework.h"
#include "support/TempDirectory.h"
#include "world/records/SaveGameFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

using namespace Vellmarch;
using namespace Vellmarch::Test;
namespace fs = std::filesystem;

namespace
{
  // The stand-in, started in a folder with its standard output on a pipe.
  class Rewriter
  {
  public:
    Rewriter(const fs::path& folder, unsigned firstRound)
    {
      int ends[2];
      if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
      const std::string path = folder.string();
      const std::string first = std::to_string(firstRound);
      mProcess = fork();
      if (mProcess == 0)
      {
        // Only calls that are safe between fork and exec.
        if (chdir(path.c_str()) != 0 || dup2(ends[1], STDOUT_FILENO) < 0)
          _exit(127);
        execl(VELLMARCH_FILE_REWRITER, "file_rewriter", first.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
      close(ends[1]);
      mOutput = ends[0];
      if (mProcess < 0)
        throw std::runtime_error("no process");
    }

    ~Rewriter()
    {
      if (mProcess > 0)
      {
        kill(mProcess, SIGKILL);
        waitpid(mProcess, nullptr, 0);
      }
      close(mOutput);
    }

    Rewriter(const Rewriter&) = delete;
    Rewriter& operator=(const Rewriter&) = delete;

    // Until it has read its settings and starts writing; false if that takes too long.
    bool WaitUntilReady()
    {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (mText.find("ready\n") == std::string::npos)
      {
        if (std::chrono::steady_clock::now() > deadline || ReadSome(100) == Read::End)
          return false;
      }
      return true;
    }

    // True if it was still running, so the kill is what ended it.
    bool Kill()
    {
      kill(mProcess, SIGKILL);
      int status = 0;
      waitpid(mProcess, &status, 0);
      mProcess = -1;
      while (ReadSome(1000) == Read::Some)
      {
      }
      return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // The last round it finished writing, if any.
    std::optional<unsigned> LastRound() const
    {
      std::optional<unsigned> last;
      std::size_t start = mText.find("ready\n") + 6;
      for (std::size_t end; (end = mText.find('\n', start)) != std::string::npos; start = end + 1)
        last = static_cast<unsigned>(std::stoul(mText.substr(start, end - start)));
      return last;
    }

    const std::string& Output() const { return mText; }

  private:
    enum class Read
    {
      Some,
      Nothing,
      End,
    };

    // What came within the time.
    Read ReadSome(int milliseconds)
    {
      pollfd waiting{mOutput, POLLIN, 0};
      if (poll(&waiting, 1, milliseconds) <= 0)
        return Read::Nothing;
      char buffer[4096];
      const ssize_t count = ::read(mOutput, buffer, sizeof(buffer));
      if (count <= 0)
        return Read::End;
      mText.append(buffer, static_cast<std::size_t>(count));
      return Read::Some;
    }

    pid_t mProcess = -1;
    int mOutput = -1;
    std::string mText;
  };

  void Expect(bool condition, const std::string& file, const std::string& problem)
  {
    if (!condition)
      throw std::runtime_error(file + ": " + problem);
  }

  // Each reader answers the round a file was written in, none if the file does not exist,
  // and throws when the file cannot be read or mixes rounds.
  std::optional<unsigned> SaveGameRound()
  {
    if (!fs::exists(SaveGameFiles::SaveGamePath()))
      return std::nullopt;
    const kelJSON::kelJSONData save = SaveGameFiles::ReadSaveGame();
    const unsigned round = static_cast<unsigned>(std::stoul(save["MapID"].toString()));
    Expect(save["State"].toString() == "ContinueGame" && save["TotalMoves"].toString() == std::to_string(round + 1) &&
               save["TotalPushes"].toString() == std::to_string(round + 2),
           "save game", "not the document of round " + std::to_string(round));
    return round;
  }

  std::optional<unsigned> HighscoreRound()
  {
    if (!fs::exists(SaveGameFiles::HighscorePath()))
      return std::nullopt;
    const HighscoreTexts highscore = SaveGameFiles::ReadHighscore();
    const unsigned round = static_cast<unsigned>(std::stoul(highscore.mapID));
    Expect(highscore.totalMoves == std::to_string(round + 1) && highscore.totalPushes == std::to_string(round + 2),
           "highscore", "not the document of round " + std::to_string(round));
    return round;
  }

  std::optional<unsigned> SettingsRound()
  {
    if (!fs::exists("config.ini"))
      return std::nullopt;
    Framework framework;
    Utils::PlayerActionMap actions;
    for (std::uint32_t i = 0; i < 7; ++i)
      actions[static_cast<Utils::PlayerActionType>(i)].type = i;
    framework.LoadGameSettings(actions);
    const GameSettings& settings = *framework.mGameSettings;
    const unsigned round = static_cast<unsigned>(settings.width - 1000);
    Expect(settings.height == static_cast<int>(2000 + round) && settings.refreshRate == static_cast<int>(3000 + round),
           "config.ini", "not the file of round " + std::to_string(round));
    Expect(actions.at(Utils::PlayerActionType::RestartMap).key == 10, "config.ini", "bindings lost");
    return round;
  }

  std::string Shown(const std::optional<unsigned>& round)
  {
    return round ? std::to_string(*round) : "none";
  }
}

TEST(KillWhileWriting, EveryFileIsAlwaysAWholeVersionThatReadsBack)
{
  constexpr int Kills = 300;
  TempDirectory folder;
  fs::create_directory(folder.Path() / "save");
  fs::create_directory(folder.Path() / "high");
  ScopedWorkingDirectory inFolder(folder.Path());

  const char* const names[] = {"save game", "highscore", "config.ini"};
  std::optional<unsigned> (*const readers[])() = {SaveGameRound, HighscoreRound, SettingsRound};
  std::array<std::optional<unsigned>, 3> before;
  std::mt19937 random(20261214);
  std::uniform_int_distribution<int> delay(0, 15000);
  unsigned firstRound = 0;
  int killsDuringAWrite = 0;
  for (int kill = 0; kill < Kills; ++kill)
  {
    SCOPED_TRACE("kill " + std::to_string(kill));
    Rewriter writer(folder.Path(), firstRound);
    ASSERT_TRUE(writer.WaitUntilReady()) << writer.Output();
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ASSERT_TRUE(writer.Kill()) << "it stopped by itself: " << writer.Output();
    if (fs::exists("save/game.vlms.tmp") || fs::exists("high/score.vlmhs.tmp") || fs::exists("config.ini.tmp"))
      ++killsDuringAWrite;

    // Each file is the version of the last whole round, or of the round under way; before
    // the first whole round of this run, the file of the previous run may still stand.
    const std::optional<unsigned> done = writer.LastRound();
    const unsigned underWay = done ? *done + 1 : firstRound;
    for (std::size_t file = 0; file < 3; ++file)
    {
      std::optional<unsigned> now;
      try
      {
        now = readers[file]();
      }
      catch (const std::exception& error)
      {
        FAIL() << names[file] << " cannot be used after the kill: " << error.what();
      }
      const bool whole = now == underWay || (done ? now == *done : now == before[file]);
      EXPECT_TRUE(whole) << names[file] << " holds round " << Shown(now) << "; last whole round "
                         << Shown(done) << ", before this run " << Shown(before[file]);
      before[file] = now;
    }
    firstRound = underWay + 1;
  }
  // The kills must have met writes, or the test proves nothing.
  EXPECT_GT(killsDuringAWrite, Kills / 10);
  std::cout << killsDuringAWrite << " of " << Kills << " kills met a write under way, after " << firstRound
            << " rounds\n";
}
