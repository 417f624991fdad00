// Turns the plain-text levels into map documents and writes the map list:
//
//     vellmarch_maptool [--levels DIR] [--out DATA_DIR] [--style FILE]
//
// Levels are the files NN_short_name.txt of the levels folder (default tools/levels), played
// in the order of NN, which must run 01, 02, ... without gaps. The maps go to
// DATA_DIR/maps/NN_short_name.json and the list to DATA_DIR/base/maplist.json (default
// DATA_DIR: data). Paths are taken from the working directory, the repository's root.
#include "world/import/LevelConverter.h"
#include "world/import/LevelStyle.h"
#include "world/level/LevelText.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace Vellmarch;

namespace
{
  struct Options
  {
    fs::path levels = "tools/levels";
    fs::path out = "data";
    fs::path style = LevelStyle::DefaultPath;
  };

  std::vector<std::string> LevelFiles(const fs::path& folder)
  {
    static const std::regex LevelName(R"(^(\d\d)_[a-z0-9_]+\.txt$)");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      if (std::regex_match(entry.path().filename().string(), LevelName))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (std::size_t i = 0; i < names.size(); ++i)
      if (std::stoi(names[i].substr(0, 2)) != static_cast<int>(i) + 1)
      {
        char expected[16];
        std::snprintf(expected, sizeof expected, "%02d", static_cast<int>(i) + 1);
        throw std::runtime_error(names[i] + ": levels must be numbered 01, 02, ... without gaps (expected " +
                                 expected + ")");
      }
    if (names.empty())
      throw std::runtime_error("no levels NN_name.txt in " + folder.string());
    return names;
  }

  std::string ReadFile(const fs::path& path)
  {
    std::ifstream file(path, std::ios::binary);
    if (!file)
      throw std::runtime_error(path.string() + ": the file cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  void WriteFile(const fs::path& path, const std::string& text)
  {
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file)
      throw std::runtime_error(path.string() + ": the file cannot be written");
  }

  // A shipped level file holds exactly one level, and it must be sound.
  std::string ConvertLevelFile(const fs::path& path, const LevelStyle& style)
  {
    const std::string name = path.filename().string();
    const LevelTextFile parsed = LevelText::Parse(ReadFile(path), name);
    if (!parsed.messages.empty())
      throw std::runtime_error(parsed.messages.front());
    if (parsed.levels.size() != 1)
      throw std::runtime_error(name + ": holds " + std::to_string(parsed.levels.size()) + " levels, not one");
    try
    {
      return LevelConverter::Convert(parsed.levels.front(), style);
    }
    catch (const LevelProblem& problem)
    {
      throw std::runtime_error(name + ", line " + std::to_string(problem.line) + ": " + problem.reason);
    }
  }

  std::string MapList(const std::vector<std::string>& names)
  {
    std::string list = "[\n";
    for (std::size_t i = 0; i < names.size(); ++i)
      list += "  {\"ID\": " + std::to_string(i + 1) + R"(, "FilePath": "data/maps/", "FileName": ")" +
              names[i].substr(0, names[i].size() - 4) + R"(.json", "SourceFilePath": "data/base/"})" +
              (i + 1 < names.size() ? ",\n" : "\n");
    return list + "]\n";
  }

  int Run(const Options& options)
  {
    const LevelStyle style = LevelStyle::Load(options.style.string());
    const std::vector<std::string> names = LevelFiles(options.levels);
    fs::create_directories(options.out / "maps");
    fs::create_directories(options.out / "base");
    for (const std::string& name : names)
      WriteFile(options.out / "maps" / (name.substr(0, name.size() - 4) + ".json"),
                ConvertLevelFile(options.levels / name, style));
    WriteFile(options.out / "base" / "maplist.json", MapList(names));
    std::cout << "maptool: " << names.size() << " maps written\n";
    return 0;
  }
}

int main(int argc, char** argv)
{
  Options options;
  for (int i = 1; i < argc; ++i)
  {
    const std::string argument = argv[i];
    if (i + 1 < argc && (argument == "--levels" || argument == "--out" || argument == "--style"))
    {
      fs::path& target = argument == "--levels" ? options.levels : argument == "--out" ? options.out : options.style;
      target = argv[++i];
      continue;
    }
    std::cerr << "usage: vellmarch_maptool [--levels DIR] [--out DATA_DIR] [--style FILE]\n";
    return 2;
  }
  try
  {
    return Run(options);
  }
  catch (const std::exception& error)
  {
    std::cerr << "maptool: " << error.what() << "\n";
    return 1;
  }
}
