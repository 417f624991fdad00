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
