// Saving the window's picture as a PNG file.
#include "world/view/Screenshot.h"

#include <glad/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Vellmarch::Screenshot
{
  namespace
  {
    // Year, month and day, a dash, then hour, minute and second: fifteen characters, so names
    // built from it sort by when they were taken.
    std::string TimeStamp()
    {
      const std::time_t now = std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      char text[32] = {};
      std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
      return text;
    }

    // The first name of the form vellmarch-<time>-<n>.png that is not taken yet.
    std::filesystem::path FreeName(const std::filesystem::path& folder)
    {
      const std::string stamp = TimeStamp();
      std::error_code error;
      // Two pictures saved in the same second get counters 1 and 2.
      for (int counter = 1;; ++counter)
      {
        std::filesystem::path candidate = folder / ("vellmarch-" + stamp + "-" + std::to_string(counter) + ".png");
        // On an error the non-throwing exists answers false, so the name is taken as free.
        if (!std::filesystem::exists(candidate, error))
          return candidate;
      }
    }
  }

  std::optional<std::string> SaveFrame(int width, int height, const std::string& folder)
  {
    if (width <= 0 || height <= 0)
      return std::nullopt;
    std::error_code error;
    // Its error is not checked: the directory test below alone decides.
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
      return std::nullopt;

    const auto rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height));
    // Rows must be packed with no padding to match rowBytes: with the default alignment of 4, a
    // width of 1001 gives rows of 3003 bytes padded to 3004, more than the buffer holds.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows start at the bottom, a picture's at the top.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(height) - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                       pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowBytes),
                       pixels.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes));
    const std::string path = FreeName(folder).string();
    if (stbi_write_png(path.c_str(), width, height, 3, pixels.data(), static_cast<int>(rowBytes)) == 0)
    {
      // A failed write may leave a partial file, so it is removed; a failure to remove it is
      // ignored.
      std::filesystem::remove(path, error);
      return std::nullopt;
    }
    return path;
  }
}
