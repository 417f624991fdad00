// The frame of the settings pages.
#include "states/SettingsPage.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "gui/MenuDrawing.h"
#include "render/Program.h"
#include "text/Font.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"

#include <glad/gl.h>

#include <stdexcept>

namespace Vellmarch
{
  // The constructor leaves mNavigator null, and GetNavigator and PointedMenu read it, so a derived
  // page must create the navigator in its own constructor before either is used.
  SettingsPage::SettingsPage(StateManager* stateManager, StateContext* context, const std::string& menuFile,
                             const std::string& pageName, std::string helperID,
                             const GUI::EnableConditions& conditions)
    : MenuScreen(stateManager, context), mHelperID(std::move(helperID))
  {
    mProgram = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    mQuadMesh.CreateQuadMesh(true);
    mGUI = std::make_unique<GUI>();
    // A failed Init throws out of the constructor, so no page is left with unloaded widgets;
    // pageName is used only in this message.
    if (!mGUI->Init(menuFile, conditions))
      throw std::runtime_error(pageName + " menu definition file could not be loaded!");
  }

  SettingsPage::~SettingsPage() = default;

  bool SettingsPage::Update(const unsigned long long&)
  {
    return true;
  }

  SettingsPage::Frame SettingsPage::BeginFrame()
  {
    // The font is fetched again on every frame, and the Frame keeps only a reference to it.
    Font& font = *mContext->fontManager->GetFont(MenuDrawing::FontSize);
    glDisable(GL_DEPTH_TEST);
    // Every drawing call that is handed &mPointer during this frame registers its clickable areas
    // again.
    mPointer.Clear();
    // The line height is measured from a single space; the painter bundles the context, program,
    // quad and font that the SettingsRows drawing uses.
    return {font,
            *mContext->localizationManager,
            static_cast<float>(mContext->framework->mWindowWidth),
            static_cast<float>(mContext->framework->mWindowHeight),
            static_cast<float>(font.GetTextHeight(" ")),
            {*mContext, *mProgram, mQuadMesh, font}};
  }

  void SettingsPage::RenderTitle(const Frame& frame, const std::string& section, float baseline)
  {
    // The x position is 0, and the centred alignment across frame.width places the title.
    frame.font.RenderText(frame.texts.GetString(section, "Title"), Font::HorizontalAlignment::Center,
                          Font::VerticalAlignment::None, glm::vec3(0.0f, baseline, 0.0f), frame.width, frame.height,
                          MenuDrawing::TitleColor, true);
  }

  void SettingsPage::RenderHints(const Frame& frame, bool clickable)
  {
    // Passing nullptr draws the hints without registering any click areas.
    GUI::RenderScreenHelperText(mContext, mProgram.get(), &mQuadMesh, &frame.font, mHelperID, 1.5f,
                                clickable ? &mPointer : nullptr);
  }

  void SettingsPage::EndFrame(const Frame& frame)
  {
    // EndFrame always draws the hints as clickable.
    RenderHints(frame, true);
    // This turns the depth test back on after BeginFrame turned it off, so each BeginFrame needs a
    // matching EndFrame, or later drawing runs without depth testing.
    glEnable(GL_DEPTH_TEST);
  }
}
