#include "states/SettingsState.h"

#include "gui/MenuDrawing.h"
#include "gui/MenuSound.h"
#include "render/Program.h"
#include "text/Font.h"
#include "text/FontManager.h"

#include "core/StateContext.h"

#include <SDL3/SDL_mouse.h>
#include <glad/gl.h>

#include <stdexcept>

namespace Vellmarch
{
  const std::string SettingsState::MenuFile = "data/base/menus/settings_menu.json";

  SettingsState::SettingsState(StateManager* stateManager, StateContext* context) : State(stateManager, context)
  {
    mProgram = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    mQuadMesh.CreateQuadMesh(true);
    mGUI = std::make_unique<GUI>();
    if (!mGUI->Init(mContext, MenuFile))
      throw std::runtime_error("Settings menu definition file could not be loaded!");
    mNavigator = std::make_unique<MenuNavigator>(mContext, *mGUI);
    SDL_ShowCursor();
  }

  SettingsState::~SettingsState() = default;

  bool SettingsState::HandleEvents(const SDL_Event& event)
  {
    mNavigator->HandleNavigation(event);
    if (MenuNavigator::IsBack(event))
    {
      MenuSound::Play(mContext, MenuSound::Selected);
      RequestStateRemoval();
    }
    mNavigator->UpdateSelection();
    return false;
  }

  bool SettingsState::Update(const unsigned long long&)
  {
    SDL_ShowCursor();
    return true;
  }

  void SettingsState::Render()
  {
    if (!mIsVisible)
      return;
    Font& font = *mContext->fontManager->GetFont(MenuDrawing::FontSize);
    glDisable(GL_DEPTH_TEST);
    MenuDrawing::RenderButtonList(*mContext, *mGUI, font, "SettingsMenu");
    GUI::RenderScreenHelperText(mContext, mProgram.get(), &mQuadMesh, &font, "SettingsMenuScreenHelp", 1.5f);
    glEnable(GL_DEPTH_TEST);
  }

  void SettingsState::Enter(std::optional<kelJSON::kelJSONData>)
  {
    mIsVisible = true;
  }

  void SettingsState::Leave(bool)
  {
    mIsVisible = false;
  }
}
