#include "states/GameplaySettingsState.h"

#include "core/StateContext.h"
#include "core/StateManager.h"
#include "framework/Framework.h"
#include "gui/MenuDrawing.h"
#include "gui/MenuSound.h"
#include "gui/SettingsRows.h"
#include "render/Program.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "text/Font.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"

#include <SDL3/SDL_mouse.h>
#include <glad/gl.h>

#include <cmath>
#include <stdexcept>

namespace Vellmarch
{
  const std::string GameplaySettingsState::MenuFile = "data/base/menus/gameplay_settings_menu.json";

  namespace
  {
    const std::string Section = "GameplaySettingsMenu";
    const SettingsRows::Columns Columns{-420.0f, 60.0f, 280.0f, 167.0f, 171.0f};

    // Left (-1), Right (+1) or neither (0): a fresh arrow key press or the D-pad.
    int ChangeStep(const SDL_Event& event)
    {
      if (event.type == SDL_EVENT_KEY_DOWN && event.key.repeat)
        return 0;
      if (MenuNavigator::IsLeft(event))
        return -1;
      if (MenuNavigator::IsRight(event))
        return 1;
      return 0;
    }
  }

  GameplaySettingsState::GameplaySettingsState(StateManager* stateManager, StateContext* context)
    : State(stateManager, context)
  {
    ResourceManager& resources = *mContext->resourceManager;
    mCheckboxTexture = resources.GetResource<TextureHandle>(ResourceType::TextureArray, "MenuCheckbox");
    mArrowsTexture = resources.GetResource<TextureHandle>(ResourceType::TextureArray, "MenuArrows");
    mProgram = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    mQuadMesh.CreateQuadMesh(true);

    mGUI = std::make_unique<GUI>();
    if (!mGUI->Init(mContext, MenuFile))
      throw std::runtime_error("Gameplay settings menu definition file could not be loaded!");
    if (mGUI->mWidgets.size() < static_cast<std::size_t>(NumberOfItems))
      throw std::runtime_error("Gameplay settings menu definition file holds " +
                               std::to_string(mGUI->mWidgets.size()) + " widgets, but needs " +
                               std::to_string(NumberOfItems) + "!");
    mNavigator = std::make_unique<MenuNavigator>(mContext, *mGUI, MenuNavigator::Edges::Wrap, NumberOfItems);
    mNavigator->UpdateSelection();

    const GameSettings& settings = *mContext->framework->mGameSettings;
    mEditedStepSpeed = settings.stepSpeed;
    mEditedHoldToWalk = settings.holdToWalk;
    mEditedRememberPress = settings.rememberPress;
    mEditedDeadBlockWarning = settings.deadBlockWarning;
    SDL_ShowCursor();
  }

  GameplaySettingsState::~GameplaySettingsState() = default;

  bool GameplaySettingsState::HandleEvents(const SDL_Event& event)
  {
    if (MenuPointer::IsPointerEvent(event))
    {
      for (const SDL_Event& key : mPointer.Translate(event, *mNavigator).keys)
        HandleEvents(key);
      return false;
    }
    if (mNavigator->HandleMenuEvent(event) == MenuNavigator::Request::Back)
      RequestStateRemoval();
    // The items are known by their position in the menu file.
    for (int position = 0; position < NumberOfItems; ++position)
      if (mGUI->mWidgets[static_cast<std::size_t>(position)]->id == mGUI->mSelectedWidgetID)
        HandleItem(static_cast<Item>(position), event);
    return false;
  }

  void GameplaySettingsState::HandleItem(Item item, const SDL_Event& event)
  {
    const bool activated = MenuNavigator::IsActivation(event);
    switch (item)
    {
    case Item::StepSpeed:
      ChangeStepSpeed(ChangeStep(event));
      break;
    case Item::HoldToWalk:
    case Item::RememberPress:
    case Item::DeadBlockWarning:
    {
      if (!activated)
        break;
      MenuSound::Play(mContext, MenuSound::Selected);
      bool& flag = EditedFlag(item);
      flag = !flag;
      break;
    }
    case Item::OK:
      if (activated)
        Confirm();
      break;
    case Item::Cancel:
      if (!activated)
        break;
      MenuSound::Play(mContext, MenuSound::Selected);
      RequestStateRemoval();
      break;
    }
  }

  bool& GameplaySettingsState::EditedFlag(Item item)
  {
    switch (item)
    {
    case Item::HoldToWalk:
      return mEditedHoldToWalk;
    case Item::RememberPress:
      return mEditedRememberPress;
    default:
      return mEditedDeadBlockWarning;
    }
  }

  void GameplaySettingsState::ChangeStepSpeed(int step)
  {
    const int index = static_cast<int>(mEditedStepSpeed) + step;
    if (step == 0 || index < 0 || index >= static_cast<int>(StepSpeeds.size()))
      return;
    mEditedStepSpeed = StepSpeeds[static_cast<std::size_t>(index)];
    MenuSound::Play(mContext, MenuSound::Select);
  }

  void GameplaySettingsState::Confirm()
  {
    MenuSound::Play(mContext, MenuSound::Selected);
    GameSettings& settings = *mContext->framework->mGameSettings;
    settings.stepSpeed = mEditedStepSpeed;
    settings.holdToWalk = mEditedHoldToWalk;
    settings.rememberPress = mEditedRememberPress;
    settings.deadBlockWarning = mEditedDeadBlockWarning;
    mContext->framework->SaveGameSettings(StateManager::mPlayerActions);
    RequestStateRemoval();
  }

  bool GameplaySettingsState::Update(const unsigned long long&)
  {
    SDL_ShowCursor();
    return true;
  }

  void GameplaySettingsState::Render()
  {
    Font& font = *mContext->fontManager->GetFont(MenuDrawing::FontSize);
    const LocalizationManager& texts = *mContext->localizationManager;
    const float width = static_cast<float>(mContext->framework->mWindowWidth);
    const float height = static_cast<float>(mContext->framework->mWindowHeight);
    const float lineHeight = static_cast<float>(font.GetTextHeight(" "));
    const SettingsRows::Painter painter{*mContext, *mProgram, mQuadMesh, font};
    glDisable(GL_DEPTH_TEST);
    mPointer.Clear();

    // Four rows and the button line below a blank one, centred in the window.
    float y = std::floor((height - 6.0f * lineHeight) * 0.5f);
    font.RenderText(texts.GetString(Section, "Title"), Font::HorizontalAlignment::Center, Font::VerticalAlignment::None,
                    glm::vec3(0.0f, y - static_cast<float>(font.GetTextHeight("\n")), 0.0f), width, height,
                    MenuDrawing::TitleColor, true);

    const float textOffset = Utils::ScaleSize(7.0f, height);
    // Pictures sit on the middle of the letters, which stand above the baseline.
    const float pictureOffset = textOffset - static_cast<float>(font.GetPixelSize()) * 0.35f;
    for (int position = 0; position < NumberOfItems; ++position)
    {
      const GUI::Widget& widget = *mGUI->mWidgets[static_cast<std::size_t>(position)];
      const std::string label = texts.GetString(Section, widget.labelID);
      const glm::vec4 color = MenuDrawing::WidgetColor(widget);
      if (position == static_cast<int>(Item::OK))
        y += lineHeight;
      const float textY = y + textOffset;
      const float pictureY = y + pictureOffset;
      switch (static_cast<Item>(position))
      {
      case Item::StepSpeed:
        SettingsRows::RenderLabel(painter, Columns, label, color, textY);
        SettingsRows::RenderSelection(painter, Columns, *mArrowsTexture,
                                      texts.GetString(Section, StepSpeedName(mEditedStepSpeed)), color, pictureY,
                                      textY);
        SettingsRows::PointRow(mPointer, painter, Columns, position, textY, pictureY, mArrowsTexture);
        y += lineHeight;
        break;
      case Item::HoldToWalk:
      case Item::RememberPress:
      case Item::DeadBlockWarning:
        SettingsRows::RenderLabel(painter, Columns, label, color, textY);
        SettingsRows::RenderCheckbox(painter, Columns, *mCheckboxTexture, EditedFlag(static_cast<Item>(position)),
                                     color, pictureY);
        SettingsRows::PointRow(mPointer, painter, Columns, position, textY, pictureY, nullptr);
        y += lineHeight;
        break;
      case Item::OK:
      case Item::Cancel:
      {
        const float offset =
            position == static_cast<int>(Item::OK) ? SettingsRows::OKOffset : SettingsRows::CancelOffset;
        SettingsRows::RenderButton(painter, widget, label, offset, textY);
        SettingsRows::PointButton(mPointer, painter, widget, label, offset, textY, position);
        break;
      }
      }
    }

    GUI::RenderScreenHelperText(mContext, mProgram.get(), &mQuadMesh, &font, "GameplaySettingsMenuScreenHelp", 1.5f);
    glEnable(GL_DEPTH_TEST);
  }
}
