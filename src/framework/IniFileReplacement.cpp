// Replacing an INI file whole or not at all.
#include "framework/IniFileReplacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    bool SameEntry(const kelINI::kelINIData& written, const kelINI::kelINIData& read)
    {
      if (written.mType != read.mType || written.mKey != read.mKey || written.mValue != read.mValue ||
          written.mQuoted != read.mQuoted || written.mInlineComment != read.mInlineComment ||
          written.mElements.size() != read.mElements.size())
        return false;
      for (std::size_t i = 0; i < written.mElements.size(); ++i)
      {
        if (!SameEntry(written.mElements[i], read.mElements[i]))
          return false;
      }
      return true;
    }

    bool SameSection(const kelINI::kelINISection& written, const kelINI::kelINISection& read)
    {
      if (written.mName != read.mName || written.mComment != read.mComment ||
          written.mEntries.size() != read.mEntries.size())
        return false;
      for (std::size_t i = 0; i < written.mEntries.size(); ++i)
      {
        if (!SameEntry(written.mEntries[i], read.mEntries[i]))
          return false;
      }
      return true;
    }

    // The INI writer does not notice a short write (a full disk), so the copy is
    // trusted only once it reads back whole.
    bool ReadsBackAs(const std::string& path, const kelINI::kelINIStream& document)
    {
      kelINI::kelINIStream copy;
      try
      {
        if (!copy.ParseFile(path))
          return false;
      }
      catch (const std::runtime_error&)
      {
        return false;
      }
      if (copy.mSections.size() != document.mSections.size())
        return false;
      for (std::size_t i = 0; i < document.mSections.size(); ++i)
      {
        if (!SameSection(document.mSections[i], copy.mSections[i]))
          return false;
      }
      return true;
    }

    // Without this a crash right after the rename could leave an empty file.
    bool FlushToDisk(const std::string& path)
    {
      const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (descriptor < 0)
        return false;
      const bool flushed = fsync(descriptor) == 0;
      return close(descriptor) == 0 && flushed;
    }
  }

  bool ReplaceIniFile(kelINI::kelINIStream& document, const std::string& path)
  {
    const std::string temporary = path + ".tmp";
    // The writer reports a file it cannot create itself.
    if (!document.WriteFile(temporary, false, kelINI::kelINIBOMType::None))
      return false;

    std::error_code error;
    if (ReadsBackAs(temporary, document) && FlushToDisk(temporary))
    {
      std::filesystem::rename(temporary, path, error);
      if (!error)
        return true;
    }
    std::filesystem::remove(temporary, error);
    std::cout << "Unable to write INI file: " << path << "\n";
    return false;
  }
}
