// Keeping level text from the clipboard as a new level file.
#include "world/import/LevelPaste.h"

#include "core/FreeFileName.h"
#include "world/import/CustomLevelLibrary.h"
#include "world/level/LevelText.h"

#include <fstream>
#include <system_error>

namespace Vellmarch
{
  namespace LevelPaste
  {
    PastedLevels Store(const std::string& text, const std::filesystem::path& folder)
    {
      PastedLevels result;
      // Nothing copied: naming a file that was never written would only puzzle.
      if (text.find_first_not_of(" \t\r\n") == std::string::npos)
      {
        result.messages.push_back("The clipboard holds no text");
        return result;
      }
      // The name is chosen before the size check and the parse so that every message, including
      // the parser's own, names the file the text would become; nothing is created on disk until
      // the write below.
      const std::filesystem::path path = FreeFileName(folder, "pasted", ".txt");
      const std::string name = path.filename().string();
      if (text.size() > CustomLevelLibrary::MaxFileBytes)
      {
        // The limit is shown in whole megabytes by integer division, so a limit below 1 MB would
        // read as "0 MB".
        result.messages.push_back(name + ": the file is larger than " +
                                  std::to_string(CustomLevelLibrary::MaxFileBytes / (1024 * 1024)) + " MB");
        return result;
      }
      const LevelTextFile parsed = LevelText::Parse(text, name);
      result.messages = parsed.messages;
      // When the text holds no level, only the parser's messages are returned and no file or
      // folder is made.
      if (parsed.levels.empty())
        return result;

      std::error_code error;
      // The error_code overload keeps a failure here from throwing; a folder that cannot be made
      // shows up as a failed open below.
      std::filesystem::create_directories(folder, error);
      {
        // The inner scope closes the stream before the remove below, so the half-written file is
        // no longer held open when it is deleted.
        std::ofstream file(path, std::ios::binary);
        if (file && file.write(text.data(), static_cast<std::streamsize>(text.size())) && file.flush())
        {
          result.file = path;
          return result;
        }
      }
      // Removes whatever part of the file was written; the error_code overload means a missing
      // file or a failed removal does not throw.
      std::filesystem::remove(path, error);
      result.messages.push_back(name + ": the file cannot be written to the folder \"" + folder.string() + "\"");
      return result;
    }
  }
}
