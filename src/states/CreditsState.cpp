// The rising credits.
#include "states/CreditsState.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "gui/MenuDrawing.h"
#include "gui/MenuSound.h"
#include "render/Program.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "text/Font.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_timer.h>
#include <SDL3/SDL_version.h>
#include <glad/gl.h>

namespace Vellmarch
{
  namespace
  {
    const std::string Grey = "^C128,128,128^CE";
    const std::string Blue = "^C0,148,255^CE";
    const std::string Copyright = "Copyright \\u00a9 ";

    std::string VersionText(int version)
    {
      return std::to_string(SDL_VERSIONNUM_MAJOR(version)) + "." + std::to_string(SDL_VERSIONNUM_MINOR(version)) + "." +
             std::to_string(SDL_VERSIONNUM_MICRO(version));
    }

    std::vector<std::string> CreditLines(const std::string& createdBy)
    {
      return {
          "^C255,96,0^CEVellmarch",
          " ",
          Grey + createdBy,
          "Vellmarch team",
          " ",
          "This game uses the following open-source libraries:",
          " ",
          Grey + "Simple DirectMedia Layer (SDL) " + VersionText(SDL_GetVersion()),
          Copyright + "1997-2025 Sam Lantinga",
          Blue + "https://www.libsdl.org/",
          " ",
          Grey + "stb_image 2.27 and stb_vorbis 1.22 (Ogg Vorbis)",
          Copyright + "2014-2022 Sean Barrett",
          Blue + "https://github.com/nothings/stb",
          " ",
          Grey + "OpenGL Mathematics (GLM) 0.9.9.8",
          Copyright + "2005-2015 G-Truc Creation",
          Blue + "https://glm.g-truc.net/",
          " ",
          Grey + "glad",
          Copyright + "2013-2022 David Herberth",
          Blue + "https://github.com/Dav1dde/glad",
          " ",
          Grey + "Portions of this software are copyright",
          Grey + "\\u00a9 1996-2022 The FreeType Project (" + Blue + "https://freetype.org" + Grey + ").",
          Grey + "All rights reserved.",
      };
    }
  }

  CreditsState::CreditsState(StateManager* stateManager, StateContext* context) : MenuScreen(stateManager, context)
  {
    // The window is cleared before each frame, and the veil below is drawn over it, so none of the
    // previous screen shows through the credits.
    mClearBeforeRender = true;
    mBackgroundTexture = mContext->resourceManager->GetResource<TextureHandle>(ResourceType::Texture, "NoBackground");
    // The first line's baseline starts at the window's bottom edge, so the text begins just out of
    // sight and rises into view.
    mScrollPosition = static_cast<float>(mContext->framework->mWindowHeight);
    mLines = CreditLines(mContext->localizationManager->GetString("Credits", "CreatedBy"));
    const Font& font = *mContext->fontManager->GetFont(MenuDrawing::FontSize);
    // mEndPosition starts at zero and loses each line's own height, the same heights Render steps
    // by. If the lines add up to 1040 px, the scroll stops once the first baseline is 1040 px
    // above the window's top, when the last line has also gone past it.
    for (const auto& line : mLines)
      mEndPosition -= static_cast<float>(font.GetTextHeight(line));
    mProgram = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    mBackgroundMesh.CreateQuadMesh(false);
  }

  CreditsState::~CreditsState() = default;

  bool CreditsState::HandleInput(const SDL_Event& event)
  {
    // Only a fresh Escape press counts, so a held key that repeats from the previous screen does
    // not leave the credits at once. A gamepad's East button does the same.
    const bool back =
        (event.type == SDL_EVENT_KEY_DOWN && event.key.scancode == SDL_SCANCODE_ESCAPE && !event.key.repeat) ||
        (event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN && event.gbutton.button == SDL_GAMEPAD_BUTTON_EAST);
    if (back)
    {
      MenuSound::Play(mContext, MenuSound::Selected);
      RequestStateRemoval();
    }
    return false;
  }

  bool CreditsState::Update(const unsigned long long& delta)
  {
    // delta is in performance-counter ticks, and dividing by the counter's frequency turns it into
    // seconds. For example, a delta of one sixtieth of the frequency moves the text 50 / 60 ≈ 0.83
    // px up.
    mScrollPosition -= ScrollSpeed * static_cast<float>(static_cast<double>(delta) /
                                                        static_cast<double>(SDL_GetPerformanceFrequency()));
    // The position is clamped to the end, so the last frame drawn never goes past it, and the
    // state asks for its own removal.
    if (mScrollPosition < mEndPosition)
    {
      mScrollPosition = mEndPosition;
      RequestStateRemoval();
    }
    return false;
  }

  void CreditsState::Render()
  {
    MenuDrawing::RenderVeil(*mProgram, mBackgroundMesh, *mBackgroundTexture, 255.0f);
    Font& font = *mContext->fontManager->GetFont(MenuDrawing::FontSize);
    const float width = static_cast<float>(mContext->framework->mWindowWidth);
    const float height = static_cast<float>(mContext->framework->mWindowHeight);
    // The pointer areas are rebuilt each frame as a single dialog area covering the whole window
    // and tied to Escape. This is what makes a click anywhere act like Escape.
    mPointer.Clear();
    mPointer.AddDialog(width, height, SDL_SCANCODE_ESCAPE);
    // Each line is drawn one own height below the previous one, stepping down from the scroll
    // position. These are the same heights the constructor summed, so the end position matches
    // what is on screen.
    float y = mScrollPosition;
    for (const auto& line : mLines)
    {
      font.RenderText(line, Font::HorizontalAlignment::Center, Font::VerticalAlignment::None, glm::vec3(0.0f, y, 0.0f),
                      width, height, MenuDrawing::ActiveItemColor, true);
      y += static_cast<float>(font.GetTextHeight(line));
    }
    glEnable(GL_DEPTH_TEST);
  }
}
