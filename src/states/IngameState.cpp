// The pause menu over the map.
#include "states/IngameState.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "gui/MenuDrawing.h"
#include "gui/MenuSound.h"
#include "kelJSON/kelJSONStream.h"
#include "render/Program.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "text/Font.h"
#include "text/FontManager.h"

#include <glad/gl.h>

#include <stdexcept>

namespace Vellmarch
{
  const std::string IngameState::MenuFile = "data/base/menus/ingame_menu.json";
  const std::string IngameState::ModalDialogFile = "data/base/menus/ingame_menu_modal_dialogs.json";

  namespace
  {
    const std::string Section = "IngameMenu";
    constexpr float VeilAlpha = 204.0f;
  }

  IngameState::IngameState(StateManager* stateManager, StateContext* context) : MenuScreen(stateManager, context)
  {
    ResourceManager& resources = *mContext->resourceManager;
    mModalDialogTexture = resources.GetResource<TextureHandle>(ResourceType::Texture, "MenuModalDialog");
    mBackgroundTexture = resources.GetResource<TextureHandle>(ResourceType::Texture, "NoBackground");
    mProgram = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    mQuadMesh.CreateQuadMesh(true);
    mBackgroundMesh.CreateQuadMesh(false);

    mGUI = std::make_unique<GUI>();
    // A missing or unreadable menu file stops construction.
    if (!mGUI->Init(MenuFile))
      throw std::runtime_error("Ingame menu definition file could not be loaded!");
    mNavigator = std::make_unique<MenuNavigator>(mContext, *mGUI);
    // The dialogs come from their own file and are later found by id.
    mNavigator->SetModalDialogs(GUI::LoadModalDialogs(ModalDialogFile));
  }

  IngameState::~IngameState() = default;

  bool IngameState::HandleInput(const SDL_Event& event)
  {
    // While a dialog is open, events reach only the dialog and never the menu navigator.
    if (mNavigator->IsModalDialogShown())
    {
      UpdateModalDialog(event);
      return false;
    }

    switch (mNavigator->HandleMenuEvent(event))
    {
    case MenuNavigator::Request::Back:
      RequestStateRemoval();
      break;
    case MenuNavigator::Request::Activate:
      MenuSound::Play(mContext, MenuSound::Selected);
      ActivateSelectedItem();
      break;
    case MenuNavigator::Request::None:
      break;
    }
    return false;
  }

  bool IngameState::UpdateModalDialog(const SDL_Event& event)
  {
    // Only the How to play dialog answers input here. Any other open dialog swallows every event.
    if (mNavigator->GetCurrentModalDialog()->id != HowToPlayDialogID)
      return false;
    // Back closes without a sound. Any other key or button press closes with the Selected sound.
    if (MenuNavigator::IsBack(event))
    {
      mNavigator->CloseModalDialog();
      return true;
    }
    if (!MenuNavigator::IsKeyOrButtonDown(event))
      return false;
    MenuSound::Play(mContext, MenuSound::Selected);
    mNavigator->CloseModalDialog();
    return true;
  }

  void IngameState::ActivateSelectedItem()
  {
    // The meaning of an item is its position in the menu file.
    int position = -1;
    // Scanning from last to first leaves the lowest matching position. With no match it stays -1,
    // which no case handles.
    for (int index = NumberOfItems - 1; index >= 0; --index)
      if (mGUI->mWidgets.at(static_cast<std::size_t>(index))->id == mGUI->mSelectedWidgetID)
        position = index;

    switch (static_cast<Item>(position))
    {
    case Item::Resume:
      RequestStateRemoval();
      break;
    case Item::Settings:
    {
      kelJSON::kelJSONData data;
      // The settings menu is told which music file to play.
      kelJSON::kelJSONStream().ParseContent(R"({"MusicFileName": "ingame.ogg"})", data);
      RequestStateCreation(StateTypes::Settings, data);
      break;
    }
    case Item::HowToPlay:
      // A disabled item, or a dialog file lacking id 1, makes this item do nothing.
      if (!mGUI->mWidgets[static_cast<std::size_t>(position)]->isDisabled)
        if (const GUI::ModalDialog* dialog = mNavigator->FindModalDialog(HowToPlayDialogID))
          mNavigator->ShowModalDialog(dialog);
      break;
    case Item::MainMenu:
      // Two removals pop this menu and then the play state.
      if (mReturnsToCustomLevels)
      {
        // This menu, then the play state: the picker below them shows again.
        RequestStateRemoval();
        RequestStateRemoval();
        break;
      }
      // Every state is purged before a fresh main menu is created.
      RequestStatePurge();
      RequestStateCreation(StateTypes::MainMenu);
      break;
    }
  }

  bool IngameState::Update(const unsigned long long&)
  {
    return false;
  }

  void IngameState::Render()
  {
    // The veil is drawn even while hidden, so the map stays darkened under a state opened from
    // here.
    MenuDrawing::RenderVeil(*mProgram, mBackgroundMesh, *mBackgroundTexture, VeilAlpha);
    // Leave clears this and Enter sets it again, so the items vanish while another state covers
    // the menu.
    if (mIsVisible)
    {
      Font& font = *mContext->fontManager->GetFont(MenuDrawing::FontSize);
      mPointer.Clear();
      MenuDrawing::RenderButtonList(*mContext, *mGUI, font, Section, MenuDrawing::ButtonListSpacing, &mPointer);
      const GUI::ModalDialog* dialog = mNavigator->GetCurrentModalDialog();
      // While a dialog is open only the dialog answers the mouse.
      GUI::RenderScreenHelperText(mContext, mProgram.get(), &mQuadMesh, &font, "IngameScreenHelp", 1.5f,
                                  dialog ? nullptr : &mPointer);
      if (dialog)
        MenuDrawing::RenderDialog(*mContext, mProgram.get(), &mQuadMesh, font, mModalDialogTexture, *dialog, {},
                                  &mPointer);
    }
    // Depth testing is switched back on after every render, whether or not the menu was shown.
    glEnable(GL_DEPTH_TEST);
  }

  void IngameState::Enter(std::optional<kelJSON::kelJSONData> data)
  {
    mIsVisible = true;
    // Only data with ReturnTo set to CustomLevels relabels the last item. The flag is never
    // cleared, so later Enter calls without data keep it.
    if (data && data->contains("ReturnTo") && (*data)["ReturnTo"].toString() == "CustomLevels")
    {
      mReturnsToCustomLevels = true;
      mGUI->mWidgets.at(static_cast<std::size_t>(Item::MainMenu))->labelID = "BackToLevels";
    }
  }

  void IngameState::Leave(bool)
  {
    // Only the veil is drawn until Enter runs again.
    mIsVisible = false;
  }
}
