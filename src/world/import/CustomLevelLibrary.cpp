// Reading the players' level files from the "levels" folder.
#include "world/import/CustomLevelLibrary.h"

#include "world/level/LevelIdentity.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Vellmarch
{
  namespace
  {
    // The extension is lower-cased first, so "LEVEL.SOK" or "a.Txt" also count as level files.
    bool IsLevelFile(const std::filesystem::path& path)
    {
      std::string extension = path.extension().string();
      std::transform(extension.begin(), extension.end(), extension.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      return extension == ".txt" || extension == ".sok";
    }
  }

  std::optional<std::string> CustomLevelLibrary::PackTitle(const std::string& text)
  {
    // Leading blank lines are skipped, the first non-blank line is the candidate, and the line
    // right after it must be blank or absent. Example: "Title: Castle\n\n####..." yields "Castle",
    // while "Castle\n####" yields none because the grid follows at once.
    std::istringstream lines(text);
    std::string line;
    const auto trimmed = [](const std::string& raw)
    {
      const std::size_t first = raw.find_first_not_of(" \t\r");
      return first == std::string::npos ? std::string() : raw.substr(first, raw.find_last_not_of(" \t\r") - first + 1);
    };
    std::string first;
    while (first.empty() && std::getline(lines, line))
      first = trimmed(line);
    if (std::getline(lines, line) && !trimmed(line).empty())
      return std::nullopt;
    const std::string prefix = "title:";
    // Only the text side is lower-cased before comparing with the lower-case prefix, so "Title:",
    // "TITLE:" and "title:" all match.
    if (first.size() >= prefix.size() &&
        std::equal(prefix.begin(), prefix.end(), first.begin(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
      first = trimmed(first.substr(prefix.size()));
    // A grid row or a comment names no pack.
    if (first.empty() || first.front() == ';' || first.find_first_not_of("#@$.*+-_ ") == std::string::npos ||
        std::none_of(first.begin(), first.end(), [](unsigned char c) { return std::isalnum(c); }))
      return std::nullopt;
    return first;
  }

  // Every filesystem call takes an error_code, so nothing throws; a path that is not a directory
  // gives an empty library, and a listing error stops the scan while the files found so far are
  // still read.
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
    // Sorting by path gives the name order in which packs and messages appear.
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
      // With the limit of 4 MiB the message reads "larger than 4 MB".
      mMessages.push_back(name + ": the file is larger than " + std::to_string(MaxFileBytes / (1024 * 1024)) + " MB");
      return;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // Inserting a stream buffer that yields no characters sets failbit, so an empty file lands
    // here even when it opened.
    if (!file || !(text << file.rdbuf()))
    {
      // An empty file reads nothing, which is no failure.
      if (size != 0 || !file)
      {
        mMessages.push_back(name + ": the file cannot be read");
        return;
      }
    }
    const std::string content = text.str();
    // Parse's messages are kept even when no playable level remains and the file adds no pack.
    LevelTextFile parsed = LevelText::Parse(content, name);
    mMessages.insert(mMessages.end(), parsed.messages.begin(), parsed.messages.end());
    if (parsed.levels.empty())
      return;
    std::optional<std::string> title = PackTitle(content);
    // A title the reader gave the first level is that level's, not the pack's.
    if (title && parsed.levels.front().ownTitle && parsed.levels.front().title == *title)
      title.reset();
    // Without a title of its own the pack is named after its file.
    CustomLevelFile pack{name, title.value_or(name), std::move(parsed.levels), {}, {}};
    pack.keys.reserve(pack.levels.size());
    pack.formerKeys.reserve(pack.levels.size());
    // keys and formerKeys stay parallel to levels, index for index.
    for (const TextLevel& level : pack.levels)
    {
      pack.keys.push_back(LevelIdentity::Of(level).key);
      pack.formerKeys.push_back(LevelText::ContentKey(level));
    }
    mFiles.push_back(std::move(pack));
  }
}
