// F12 in play saves the window as a PNG in "screenshots", never over an earlier one, and a
// failure to save is told on screen without stopping the game.
#include "world/GameSession.h"

#include "framework/Framework.h"
#include "states/PlayState.h"
#include "world/view/HUD.h"
#include "world/map/Map.h"

#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

using namespace Vellmarch;
using namespace Vellmarch::Test;
namespace fs = std::filesystem;

namespace
{
  std::vector<fs::path> Pictures()
  {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("screenshots", error))
      found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
  }

  class ScreenshotTest : public GameSession
  {
  protected:
    // Takes the key through a whole frame, an update and then a render, before the test looks at
    // the folder or the HUD message.
    void PressF12AndDraw()
    {
      services.KeyDown(SDL_SCANCODE_F12);
      services.Update();
      services.Render();
    }
  };

  TEST_F(ScreenshotTest, F12SavesTheWindowAsAPictureAndNeverOverwritesOne)
  {
    StartNewGame({"Shot"});
    services.Update();
    // The folder must not exist yet, so the first press has to create it.
    ASSERT_FALSE(fs::exists("screenshots"));
    PressF12AndDraw();
    // What the window showed when the picture was taken, top row first.
    const std::vector<std::uint8_t> shown = services.ReadFrame();
    PressF12AndDraw();
    const std::vector<fs::path> pictures = Pictures();
    // Two presses give two different files, so the second picture did not replace the first.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[0].extension(), ".png");
    // The HUD message names the newest file, which is the second entry in the sorted list.
    EXPECT_NE(services.Context().hud->GetMessage().find(pictures[1].filename().string()), std::string::npos)
      << services.Context().hud->GetMessage();

    int width = 0, height = 0, channels = 0;
    // The game loads its textures bottom row first and sets that before each load.
    stbi_set_flip_vertically_on_load(0);
    // Asking for 3 channels gives packed RGB rows whatever the file holds, while the frame read
    // back has 4 bytes per pixel.
    stbi_uc* pixels = stbi_load(pictures[0].string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, services.GetFramework().mWindowWidth);
    EXPECT_EQ(height, services.GetFramework().mWindowHeight);
    std::set<std::uint32_t> colours;
    // Each pixel's channels are packed into one 24-bit value so distinct colours can be counted in
    // a set.
    for (int pixel = 0; pixel < width * height; ++pixel)
      colours.insert(static_cast<std::uint32_t>(pixels[pixel * 3]) << 16 | pixels[pixel * 3 + 1] << 8 | pixels[pixel * 3 + 2]);
    int differing = 0;
    // Only the first three bytes of each frame pixel are compared, so the fourth is ignored.
    for (std::size_t pixel = 0; pixel < static_cast<std::size_t>(width * height); ++pixel)
      for (std::size_t channel = 0; channel < 3; ++channel)
        differing += pixels[pixel * 3 + channel] != shown[pixel * 4 + channel] ? 1 : 0;
    EXPECT_EQ(differing, 0) << "the picture is the window, top side up";
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 50u) << "the picture shows the map, not one flat colour";
  }

  TEST_F(ScreenshotTest, AFolderThatCannotBeMadeIsToldOnScreenAndPlayGoesOn)
  {
    StartNewGame({"Shot"});
    // A plain file named "screenshots" stands where the folder would be created, so saving must
    // fail.
    std::ofstream("screenshots") << "a file where the folder should be";
    testing::internal::CaptureStderr();
    PressF12AndDraw();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be saved"), std::string::npos);
    services.Render();
    EXPECT_EQ(services.Context().hud->GetMessage(), "The screenshot could not be saved.");
    // One move both shows that play goes on and clears the failure message.
    Act(Utils::PlayerActionType::MoveForward);
    EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 1u);
    EXPECT_EQ(services.Context().hud->GetMessage(), "");
  }
}
