// Writes an INI document over a file so that the file is always either the old
// one or the whole new one, even if the game dies or the disk fills meanwhile.
#pragma once

#include "kelINI/kelINIStream.h"

#include <string>

namespace Vellmarch
{
  // Writes beside the file first (UTF-8, no spaces around "=") and replaces the
  // file only with a copy that reads back as the document. False, with a message
  // on standard output, when the file was left as it was.
  bool ReplaceIniFile(kelINI::kelINIStream& document, const std::string& path);
}
