// Compiled into every test program: runs the tests headless and sets the
// sanitizer defaults, so a test program behaves the same under CTest and
// when started by hand.
#include <cstdlib>
#include <dlfcn.h>
#include <initializer_list>

#if defined(__SANITIZE_ADDRESS__)
#define VELLMARCH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLMARCH_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELLMARCH_THREAD_SANITIZER 1
#endif
#endif

namespace
{
  // Before main: SDL reads these when a test first starts a subsystem. A value
  // set outside (for example SDL_VIDEO_DRIVER=x11 under Xvfb) wins.
  const bool headless = [] {
    setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
    setenv("SDL_AUDIO_DRIVER", "dummy", 0);
#ifdef VELLMARCH_ADDRESS_SANITIZER
    // The default software driver compiles shaders to machine code at run
    // time, and the sanitizer's full stack walks deadlock against that; the
    // plain software rasterizer draws the same pictures without it.
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    // The driver unloads itself when the last context goes, which leaves its
    // leaks without names; pinned, they can be told apart and suppressed.
    for (const char* library : {"libEGL_mesa.so.0", "libgbm.so.1", "libglapi.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(library, RTLD_LAZY | RTLD_NODELETE);
#endif
#ifdef VELLMARCH_THREAD_SANITIZER
    // The default software driver runs its own threads, which the thread checker cannot
    // see into; the plain rasterizer draws on the calling thread.
    setenv("GALLIUM_DRIVER", "softpipe", 0);
#endif
    return true;
  }();
}

extern "C"
{
  // SDL and the system OpenGL driver are built without frame pointers; full
  // stacks are needed to tell the driver's leaks from ours.
  const char* __asan_default_options()
  {
    return "fast_unwind_on_malloc=0";
  }

  const char* __ubsan_default_options()
  {
    return "print_stacktrace=1:halt_on_error=1";
  }

  // Leaks inside the system OpenGL driver and its loader, which unloads
  // before its frames can be named.
  const char* __lsan_default_suppressions()
  {
    return "leak:SDL_EGL_InitializeOffscreen\n"
           "leak:SDL_EGL_CreateContext\n"
           "leak:SDL_EGL_LoadLibraryOnly\n"
           "leak:__glDispatchMakeCurrent\n"
           "leak:libGLX_mesa\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libgallium\n"
           "leak:libEGL_mesa\n"
           "leak:libgbm\n"
           "leak:libglapi\n";
  }
}
