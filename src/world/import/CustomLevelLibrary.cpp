// Reading the players' level files from the "levels" folder.
#include "world/import/CustomLevelLibrary.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Vellmarch
{
  namespace
  {
    bool IsLevelFile(const std::filesystem::path& path)
    {
      std::string extension = path.extension().string();
      std::transform(extension.begin(), extension.end(), extension.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      return extension == ".txt" || extension == ".sok";
    }
  }

  CustomLevelLibrary CustomLevelLibrary::Read(const std::filesystem::path& folder)
  {
    CustomLevelLibrary library;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
      return library;
    std::vector<std::filesystem::path> paths;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
      if (IsLevelFile(it->path()))
        paths.push_back(it->path());
    std::sort(paths.begin(), paths.end());
    for (const std::filesystem::path& path : paths)
      library.ReadFile(path);
    return library;
  }

  void CustomLevelLibrary::ReadFile(const std::filesystem::path& path)
  {
    const std::string name = path.filename().string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
    {
      mMessages.push_back(name + ": the file cannot be read");
      return;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
    {
      mMessages.push_back(name + ": the file cannot be read");
      return;
    }
    if (size > MaxFileBytes)
    {
      mMessages.push_back(name + ": the file is larger than " + std::to_string(MaxFileBytes / (1024 * 1024)) + " MB");
      return;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (!file || !(text << file.rdbuf()))
    {
      // An empty file reads nothing, which is no failure.
      if (size != 0 || !file)
      {
        mMessages.push_back(name + ": the file cannot be read");
        return;
      }
    }
    LevelTextFile parsed = LevelText::Parse(text.str(), name);
    mMessages.insert(mMessages.end(), parsed.messages.begin(), parsed.messages.end());
    if (!parsed.levels.empty())
      mFiles.push_back({name, std::move(parsed.levels)});
  }
}
