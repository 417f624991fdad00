// Turns the plain-text levels into map documents and writes the map list:
//
//     vellmarch_maptool [--levels DIR] [--out DATA_DIR] [--chapters FILE | --style FILE]
//
// Levels are the files NN_short_name.txt, played in the order of NN, which must run 01, 02,
// ... without gaps across the chapters. The chapter list (default data/base/chapters.json)
// names each chapter's number and look ("Style"); chapter 1's levels are in the levels folder
// (default tools/levels), chapter N's in its subfolder chapterN. With --style the levels
// folder alone is one chapter in that look. The maps go to DATA_DIR/maps/NN_short_name.json
// and the list, each map with its chapter, to DATA_DIR/base/maplist.json (default DATA_DIR:
// data). Paths are taken from the working directory, the repository's root.
#include "kelJSON/kelJSONStream.h"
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
    fs::path chapters = "data/base/chapters.json";
    // Set: the levels folder is the one chapter, in this look.
    fs::path style;
  };

  struct Chapter
  {
    std::uint32_t number = 1;
    fs::path folder;
    fs::path style;
  };

  // One shipped level: its chapter and its file.
  struct LevelFile
  {
    std::uint32_t chapter = 1;
    fs::path path;
  };

  std::vector<Chapter> Chapters(const Options& options)
  {
    if (!options.style.empty())
      return {{1, options.levels, options.style}};
    kelJSON::kelJSONData root;
    if (!kelJSON::kelJSONStream().ParseFile(options.chapters.string(), root, kelJSON::kelJSONType::JSON) ||
        root.mType != kelJSON::kelJSONDataType::Array || root.arraySize() == 0)
      throw std::runtime_error(options.chapters.string() + ": no list of chapters");
    std::vector<Chapter> chapters;
    for (std::size_t i = 0; i < root.arraySize(); ++i)
    {
      const auto number = static_cast<std::uint32_t>(std::stoi(root[i]["Chapter"].toString()));
      if (number != i + 1)
        throw std::runtime_error(options.chapters.string() + ": chapters must be numbered 1, 2, ... in order");
      chapters.push_back({number, number == 1 ? options.levels : options.levels / ("chapter" + std::to_string(number)),
                          root[i]["Style"].toString()});
    }
    return chapters;
  }

  // Every chapter's levels in play order; their numbers run on from chapter to chapter.
  std::vector<LevelFile> LevelFiles(const std::vector<Chapter>& chapters)
  {
    static const std::regex LevelName(R"(^(\d\d)_[a-z0-9_]+\.txt$)");
    std::vector<LevelFile> levels;
    for (const Chapter& chapter : chapters)
    {
      std::vector<std::string> names;
      if (fs::is_directory(chapter.folder))
        for (const fs::directory_entry& entry : fs::directory_iterator(chapter.folder))
          if (std::regex_match(entry.path().filename().string(), LevelName))
            names.push_back(entry.path().filename().string());
      if (names.empty())
        throw std::runtime_error("no levels NN_name.txt in " + chapter.folder.string());
      std::sort(names.begin(), names.end());
      for (const std::string& name : names)
      {
        const int expected = static_cast<int>(levels.size()) + 1;
        if (std::stoi(name.substr(0, 2)) != expected)
        {
          char number[16];
          std::snprintf(number, sizeof number, "%02d", expected);
          throw std::runtime_error((chapter.folder / name).string() +
                                   ": levels must be numbered 01, 02, ... without gaps (expected " + number + ")");
        }
        levels.push_back({chapter.number, chapter.folder / name});
      }
    }
    return levels;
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

  std::string MapList(const std::vector<LevelFile>& levels)
  {
    std::string list = "[\n";
    for (std::size_t i = 0; i < levels.size(); ++i)
      list += "  {\"ID\": " + std::to_string(i + 1) + R"(, "FilePath": "data/maps/", "FileName": ")" +
              levels[i].path.stem().string() + R"(.json", "SourceFilePath": "data/base/", "Chapter": )" +
              std::to_string(levels[i].chapter) + "}" + (i + 1 < levels.size() ? ",\n" : "\n");
    return list + "]\n";
  }

  int Run(const Options& options)
  {
    const std::vector<Chapter> chapters = Chapters(options);
    std::vector<LevelStyle> styles;
    for (const Chapter& chapter : chapters)
      styles.push_back(LevelStyle::Load(chapter.style.string()));
    const std::vector<LevelFile> levels = LevelFiles(chapters);
    fs::create_directories(options.out / "maps");
    fs::create_directories(options.out / "base");
    for (const LevelFile& level : levels)
      WriteFile(options.out / "maps" / (level.path.stem().string() + ".json"),
                ConvertLevelFile(level.path, styles[level.chapter - 1]));
    WriteFile(options.out / "base" / "maplist.json", MapList(levels));
    std::cout << "maptool: " << levels.size() << " maps in " << chapters.size() << " chapters written\n";
    return 0;
  }
}

int main(int argc, char** argv)
{
  Options options;
  for (int i = 1; i < argc; ++i)
  {
    const std::string argument = argv[i];
    if (i + 1 < argc && (argument == "--levels" || argument == "--out" || argument == "--style" || argument == "--chapters"))
    {
      fs::path& target = argument == "--levels"  ? options.levels
                         : argument == "--out"   ? options.out
                         : argument == "--style" ? options.style
                                                 : options.chapters;
      target = argv[++i];
      continue;
    }
    std::cerr << "usage: vellmarch_maptool [--levels DIR] [--out DATA_DIR] [--chapters FILE | --style FILE]\n";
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
