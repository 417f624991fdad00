/*
 * Edits copies of six gameplay settings through a menu whose eight widgets are known by their
 * order in the menu file. The constructor checks that the file holds enough widgets, builds the
 * navigator and copies the stored settings into the edited fields. HandleInput gives each event to
 * the navigator and then to the selected item: arrows step the three choice rows through their
 * lists, and activation toggles the three checkboxes or presses a button. Only Confirm writes the
 * copies back and saves them. Back or Cancel removes the state and drops the edits.
 */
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

#include <glad/gl.h>

#include <cmath>
#include <stdexcept>

namespace Vellmarch
{
  const std::string GameplaySettingsState::MenuFile = "data/base/menus/gameplay_settings_menu.json";

  namespace
  {
    const std::string Section = "GameplaySettingsMenu";
    // One column layout shared by every row that SettingsRows draws or points at.
    const SettingsRows::Columns Columns{-420.0f, 60.0f, 280.0f, 167.0f, 171.0f};

    // Left (-1), Right (+1) or neither (0): a fresh arrow key press or the D-pad.
    int ChangeStep(const SDL_Event& event)
    {
      // A held arrow key steps a choice once, not once per repeat.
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
    : SettingsPage(stateManager, context, MenuFile, "Gameplay settings", "GameplaySettingsMenuScreenHelp")
  {
    ResourceManager& resources = *mContext->resourceManager;
    mCheckboxTexture = resources.GetResource<TextureHandle>(ResourceType::TextureArray, "MenuCheckbox");
    mArrowsTexture = resources.GetResource<TextureHandle>(ResourceType::TextureArray, "MenuArrows");
    // HandleInput and Render index the widgets by position up to NumberOfItems, so a shorter file
    // would index past the vector.
    if (mGUI->mWidgets.size() < static_cast<std::size_t>(NumberOfItems))
      throw std::runtime_error("Gameplay settings menu definition file holds " +
                               std::to_string(mGUI->mWidgets.size()) + " widgets, but needs " +
                               std::to_string(NumberOfItems) + "!");
    mNavigator = std::make_unique<MenuNavigator>(mContext, *mGUI, MenuNavigator::Edges::Wrap, NumberOfItems);
    mNavigator->UpdateSelection();

    // These are copies, so leaving without OK leaves the stored settings unchanged.
    const GameSettings& settings = *mContext->framework->mGameSettings;
    mEditedStepSpeed = settings.stepSpeed;
    mEditedHoldToWalk = settings.holdToWalk;
    mEditedRememberPress = settings.rememberPress;
    mEditedDeadBlockWarning = settings.deadBlockWarning;
    mEditedPointedWalkSpeed = settings.pointedWalkSpeed;
    mEditedMapHeading = settings.mapHeading;
  }

  GameplaySettingsState::~GameplaySettingsState() = default;

  bool GameplaySettingsState::HandleInput(const SDL_Event& event)
  {
    // Removal is only requested here, and the same event still reaches the selected item below.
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
    // Checked once, because three checkbox rows and both buttons act only on activation.
    const bool activated = MenuNavigator::IsActivation(event);
    switch (item)
    {
    case Item::StepSpeed:
      // A step of 0 changes nothing, so other keys fall through silently.
      ChangeStepSpeed(ChangeStep(event));
      break;
    case Item::PointedWalk:
      ChangePointedWalkSpeed(ChangeStep(event));
      break;
    case Item::MapHeading:
      ChangeMapHeading(ChangeStep(event));
      break;
    case Item::HoldToWalk:
    case Item::RememberPress:
    case Item::DeadBlockWarning:
    {
      if (!activated)
        break;
      MenuSound::Play(mContext, MenuSound::Selected);
      // The reference points at the edited field for this row, so the toggle writes it in place.
      bool& flag = EditedFlag(item);
      flag = !flag;
      break;
    }
    case Item::OK:
      // Confirm plays its own sound.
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

  std::string GameplaySettingsState::ChoiceTextID(Item item) const
  {
    switch (item)
    {
    case Item::PointedWalk:
      // The text id is the prefix joined to the speed's name.
      return std::string("Pointed") + PointedWalkSpeedName(mEditedPointedWalkSpeed);
    case Item::MapHeading:
      return MapHeadingName(mEditedMapHeading);
    default:
      // Reached for StepSpeed, the only other selection row.
      return StepSpeedName(mEditedStepSpeed);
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
      // Reached for DeadBlockWarning, the only other checkbox row.
      return mEditedDeadBlockWarning;
    }
  }

  void GameplaySettingsState::ChangeStepSpeed(int step)
  {
    // The enum's value is used as its index in StepSpeeds. At either end the step is refused with
    // no sound rather than wrapping: from index 0, Left gives -1 and returns.
    const int index = static_cast<int>(mEditedStepSpeed) + step;
    if (step == 0 || index < 0 || index >= static_cast<int>(StepSpeeds.size()))
      return;
    mEditedStepSpeed = StepSpeeds[static_cast<std::size_t>(index)];
    MenuSound::Play(mContext, MenuSound::Select);
  }

  void GameplaySettingsState::ChangePointedWalkSpeed(int step)
  {
    // Clamped like the step speed, within PointedWalkSpeeds.
    const int index = static_cast<int>(mEditedPointedWalkSpeed) + step;
    if (step == 0 || index < 0 || index >= static_cast<int>(PointedWalkSpeeds.size()))
      return;
    mEditedPointedWalkSpeed = PointedWalkSpeeds[static_cast<std::size_t>(index)];
    MenuSound::Play(mContext, MenuSound::Select);
  }

  void GameplaySettingsState::ChangeMapHeading(int step)
  {
    // Clamped like the step speed, within MapHeadings.
    const int index = static_cast<int>(mEditedMapHeading) + step;
    if (step == 0 || index < 0 || index >= static_cast<int>(MapHeadings.size()))
      return;
    mEditedMapHeading = MapHeadings[static_cast<std::size_t>(index)];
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
    settings.pointedWalkSpeed = mEditedPointedWalkSpeed;
    settings.mapHeading = mEditedMapHeading;
    // Written to storage before the state is removed, so the new values are kept even if the game
    // ends next.
    mContext->framework->SaveGameSettings(StateManager::mPlayerActions);
    RequestStateRemoval();
  }

  void GameplaySettingsState::Render()
  {
    const Frame frame = BeginFrame();
    Font& font = frame.font;
    const LocalizationManager& texts = frame.texts;
    const float height = frame.height;
    const float lineHeight = frame.lineHeight;
    const SettingsRows::Painter& painter = frame.painter;

    // Six rows and the button line below a blank one, centred in the window.
    float y = std::floor((height - 8.0f * lineHeight) * 0.5f);
    // The title sits one text line above the first row.
    RenderTitle(frame, Section, y - static_cast<float>(font.GetTextHeight("\n")));

    const float textOffset = Utils::ScaleSize(7.0f, height);
    // Pictures sit on the middle of the letters, which stand above the baseline.
    const float pictureOffset = textOffset - static_cast<float>(font.GetPixelSize()) * 0.35f;
    for (int position = 0; position < NumberOfItems; ++position)
    {
      const GUI::Widget& widget = *mGUI->mWidgets[static_cast<std::size_t>(position)];
      const std::string label = texts.GetString(Section, widget.labelID);
      const glm::vec4 color = MenuDrawing::WidgetColor(widget);
      // Only OK adds the blank line. Button rows do not advance y, so Cancel is drawn on OK's
      // line.
      if (position == static_cast<int>(Item::OK))
        y += lineHeight;
      const float textY = y + textOffset;
      const float pictureY = y + pictureOffset;
      switch (static_cast<Item>(position))
      {
      case Item::StepSpeed:
      case Item::PointedWalk:
      case Item::MapHeading:
        SettingsRows::RenderLabel(painter, Columns, label, color, textY);
        SettingsRows::RenderSelection(painter, Columns, *mArrowsTexture,
                                      texts.GetString(Section, ChoiceTextID(static_cast<Item>(position))), color,
                                      pictureY, textY);
        // Selection rows pass the arrows texture to PointRow; checkbox rows pass nullptr.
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
        // OK and Cancel share one line and differ only by this horizontal offset.
        const float offset =
            position == static_cast<int>(Item::OK) ? SettingsRows::OKOffset : SettingsRows::CancelOffset;
        SettingsRows::RenderButton(painter, widget, label, offset, textY);
        SettingsRows::PointButton(mPointer, painter, widget, label, offset, textY, position);
        break;
      }
      }
    }

    // Closes the frame that BeginFrame opened.
    EndFrame(frame);
  }
}
