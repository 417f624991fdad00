// The settings hub.
#include "states/SettingsState.h"

#include "core/StateContext.h"
#include "gui/MenuDrawing.h"
#include "gui/MenuSound.h"
#include "kelJSON/kelJSONData.h"
#include "render/Program.h"
#include "text/Font.h"
#include "text/FontManager.h"

#include <glad/gl.h>

#include <stdexcept>

namespace Vellmarch
{
  const std::string SettingsState::MenuFile = "data/base/menus/settings_menu.json";

  namespace
  {
    const std::string Section = "SettingsMenu";
    // The hub centres its short list on one blank line below it.
    const std::string Spacing = " ";

    // This builds the {"MusicFileName": name} object in the same shape that Enter reads, for
    // handing to the audio menu.
    kelJSON::kelJSONData MusicData(const std::string& musicFileName)
    {
      kelJSON::kelJSONData data(kelJSON::kelJSONDataType::Object);
      // The value is stored as a shared String node, built in place through the Text index of the
      // variant.
      data.insert("MusicFileName",
                  std::make_shared<kelJSON::kelJSONData>(kelJSON::kelJSONDataType::String,
                                                         std::in_place_index<kelJSON::kelJSONValueIndex::Text>,
                                                         musicFileName));
      return data;
    }
  }

  SettingsState::SettingsState(StateManager* stateManager, StateContext* context) : MenuScreen(stateManager, context)
  {
    mProgram = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    mQuadMesh.CreateQuadMesh(true);
    mGUI = std::make_unique<GUI>();
    if (!mGUI->Init(MenuFile))
      throw std::runtime_error("Settings menu definition file could not be loaded!");
    // The navigator is built only after Init succeeds, so it sees the loaded widgets.
    mNavigator = std::make_unique<MenuNavigator>(mContext, *mGUI);
  }

  SettingsState::~SettingsState() = default;

  bool SettingsState::HandleInput(const SDL_Event& event)
  {
    // A Back request removes this state and then reaches the next test, which returns false
    // because Back is not Activate.
    const MenuNavigator::Request request = mNavigator->HandleMenuEvent(event);
    if (request == MenuNavigator::Request::Back)
      RequestStateRemoval();
    // Every path through HandleInput returns false, so input is never reported as taken.
    if (request != MenuNavigator::Request::Activate)
      return false;

    // The items are known by their position in the menu file.
    const auto isSelected = [this](Item item) {
      // at() throws when an item's position lies past the widget list; only the fourth item is
      // guarded by the size test below.
      return mGUI->mWidgets.at(static_cast<std::size_t>(item))->id == mGUI->mSelectedWidgetID;
    };
    // An Activate whose selection matches none of the items plays no sound and opens nothing.
    if (isSelected(Item::Controls))
    {
      MenuSound::Play(mContext, MenuSound::Selected);
      RequestStateCreation(StateTypes::Controls);
    }
    else if (isSelected(Item::Video))
    {
      MenuSound::Play(mContext, MenuSound::Selected);
      RequestStateCreation(StateTypes::VideoSettings);
    }
    else if (isSelected(Item::Audio))
    {
      MenuSound::Play(mContext, MenuSound::Selected);
      // The audio menu receives the name most recently given through Enter.
      RequestStateCreation(StateTypes::AudioSettings, MusicData(mMusicFileName));
    }
    // Menu files from before the gameplay settings have no fourth item.
    else if (mGUI->mWidgets.size() > static_cast<std::size_t>(Item::Gameplay) && isSelected(Item::Gameplay))
    {
      MenuSound::Play(mContext, MenuSound::Selected);
      // Unlike the audio menu, the gameplay menu is opened without data.
      RequestStateCreation(StateTypes::GameplaySettings);
    }
    return false;
  }

  bool SettingsState::Update(const unsigned long long&)
  {
    // The hub has nothing to advance and always returns true.
    return true;
  }

  void SettingsState::Render()
  {
    // Leave hides the hub and Enter shows it again, so nothing is drawn while a sub-menu covers
    // it, not even the hints.
    if (!mIsVisible)
      return;
    Font& font = *mContext->fontManager->GetFont(MenuDrawing::FontSize);
    // The menu is drawn flat with the depth test off, and the test is turned on again at the end.
    glDisable(GL_DEPTH_TEST);
    // The pointer is cleared before the button list and the hints register their clickable areas
    // again.
    mPointer.Clear();
    MenuDrawing::RenderButtonList(*mContext, *mGUI, font, Section, Spacing, &mPointer);
    GUI::RenderScreenHelperText(mContext, mProgram.get(), &mQuadMesh, &font, "SettingsMenuScreenHelp", 1.5f, &mPointer);
    glEnable(GL_DEPTH_TEST);
  }

  void SettingsState::Enter(std::optional<kelJSON::kelJSONData> data)
  {
    // A sub-menu that closes enters this menu again without data: the name stays.
    if (data)
      mMusicFileName = (*data)["MusicFileName"].toString();
    // Entering shows the hub whether or not data came with it.
    mIsVisible = true;
  }

  void SettingsState::Leave(bool)
  {
    // The removed flag is ignored, so the hub only hides.
    mIsVisible = false;
  }
}
