/*
 * Creates a fresh folder under the system temporary directory and removes it with everything in it
 * on destruction. ScopedWorkingDirectory makes a folder the working directory and goes back to the
 * previous one when it leaves scope. Both destructors swallow filesystem errors, so cleanup never
 * throws.
 */
#include "support/TempDirectory.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace Vellmarch::Test
{
  TempDirectory::TempDirectory()
  {
    std::random_device device;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory returns false when the name already exists, so a clash just draws another
    // random number; after 100 clashes the constructor throws.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
      auto candidate = base / ("vellmarch-test-" + std::to_string(device()));
      if (std::filesystem::create_directory(candidate))
      {
        mPath = candidate;
        return;
      }
    }
    throw std::runtime_error("could not create a temporary folder");
  }

  TempDirectory::~TempDirectory()
  {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }

  std::filesystem::path TempDirectory::Write(const std::string& relativePath, const std::string& content) const
  {
    const auto path = mPath / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
    return path;
  }

  ScopedWorkingDirectory::ScopedWorkingDirectory(const std::filesystem::path& path)
    : mPrevious(std::filesystem::current_path())
  {
    std::filesystem::current_path(path);
  }

  ScopedWorkingDirectory::~ScopedWorkingDirectory()
  {
    std::error_code ignored;
    std::filesystem::current_path(mPrevious, ignored);
  }
}
