// Reads INI text through a real file, capturing what the reader prints.
#pragma once

#include "kelINI/kelINIStream.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <string>

// Test fixture with a temporary folder and one document per test. Read may be called several times
// and adds to the same document each time.
class kelINITestFile : public testing::Test
{
protected:
  bool Read(const std::string& bytes)
  {
    const auto path = mFolder.Write("settings.ini", bytes);
    // Capture ends on both the normal and the throwing path, so mOutput holds what was printed
    // even when ParseFile throws, before the exception is passed on.
    testing::internal::CaptureStdout();
    try
    {
      const bool read = mDocument.ParseFile(path.string());
      mOutput = testing::internal::GetCapturedStdout();
      return read;
    }
    catch (...)
    {
      mOutput = testing::internal::GetCapturedStdout();
      throw;
    }
  }

  const kelINI::kelINIData& Entry(const std::string& section, std::size_t index)
  {
    return mDocument.GetSection(section).mEntries.at(index);
  }

  Vellmarch::Test::TempDirectory mFolder;
  kelINI::kelINIStream mDocument;
  std::string mOutput;
};
