// Saving the window's picture as a PNG file.
#include "world/view/Screenshot.h"

#include "core/FreeFileName.h"

#include <glad/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Vellmarch::Screenshot
{
  std::optional<std::string> SaveFrame(int width, int height, const std::string& folder)
  {
    if (width <= 0 || height <= 0)
      return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
      return std::nullopt;

    const auto rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows start at the bottom, a picture's at the top.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(height) - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                       pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowBytes),
                       pixels.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes));
    const std::string path = FreeFileName(folder, "vellmarch", ".png").string();
    if (stbi_write_png(path.c_str(), width, height, 3, pixels.data(), static_cast<int>(rowBytes)) == 0)
    {
      std::filesystem::remove(path, error);
      return std::nullopt;
    }
    return path;
  }
}
