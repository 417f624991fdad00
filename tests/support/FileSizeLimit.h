// Makes writes beyond a size fail as on a full disk, for this process only. It works
// for root too, which folder permissions do not stop.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace Vellmarch::Test
{
  class FileSizeLimit
  {
  public:
    explicit FileSizeLimit(rlim_t bytes)
    {
      getrlimit(RLIMIT_FSIZE, &mPrevious);
      mPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{bytes, mPrevious.rlim_max};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
      setrlimit(RLIMIT_FSIZE, &mPrevious);
      std::signal(SIGXFSZ, mPreviousHandler);
    }

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit mPrevious{};
    void (*mPreviousHandler)(int) = nullptr;
  };
}
