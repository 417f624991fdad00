// One INI entry: key and value, array, comment or empty line.
#include "kelINI/kelINIData.h"

namespace kelINI
{
  void kelINIData::SetInlineComment(const std::string& comment)
  {
    if (comment.empty())
      mInlineComment.reset();
    else
      mInlineComment = comment;
  }
} // namespace kelINI
