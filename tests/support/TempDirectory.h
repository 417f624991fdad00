// A fresh folder for a test's files, removed afterwards; optionally the
// working directory while the test runs, for code that reads relative paths.
#pragma once

#include <filesystem>
#include <string>

namespace Vellmarch::Test
{
  class TempDirectory
  {
  public:
    TempDirectory();
    ~TempDirectory();

    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    // Writes a file below the folder, creating its parent folders.
    std::filesystem::path Write(const std::string& relativePath, const std::string& content) const;

  private:
    std::filesystem::path mPath;
  };

  class ScopedWorkingDirectory
  {
  public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& path);
    ~ScopedWorkingDirectory();

    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

  private:
    std::filesystem::path mPrevious;
  };
}
