// The video settings menu.
#include "states/VideoSettingsState.h"

#include "core/StateContext.h"
#include "core/StateManager.h"
#include "framework/Framework.h"
#include "gui/MenuDrawing.h"
#include "gui/MenuSound.h"
#include "gui/SettingsRows.h"
#include "render/Program.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "states/DisplayModeChoice.h"
#include "text/Font.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"

#include <glad/gl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Vellmarch
{
  // HandleInput and Render address the widgets by their index in this file. The order of the
  // widgets in the file must therefore follow the Item enum: positions 0–2 are selections, 3–6 are
  // checkboxes, 7 is OK and 8 is Cancel.
  const std::string VideoSettingsState::MenuFile = "data/base/menus/video_settings_menu.json";

  namespace
  {
    const std::string Section = "VideoSettingsMenu";
    const SettingsRows::Columns Columns{-420.0f, 60.0f, 280.0f, 167.0f, 171.0f};
    // ChangeFieldOfView clamps the edited value to this inclusive range, so arrow presses cannot
    // move it outside.
    constexpr int MinimumFieldOfView = 60;
    constexpr int MaximumFieldOfView = 120;

    // Left (-1), Right (+1) or neither (0): a fresh arrow key press or the D-pad.
    int ChangeStep(const SDL_Event& event)
    {
      // A held arrow key's auto-repeat is ignored, so each physical press moves a setting by
      // exactly one step.
      if (event.type == SDL_EVENT_KEY_DOWN && event.key.repeat)
        return 0;
      if (MenuNavigator::IsLeft(event))
        return -1;
      if (MenuNavigator::IsRight(event))
        return 1;
      return 0;
    }

    // A step within a list of that size; the index stays put at either end.
    int Stepped(int index, int step, std::size_t size)
    {
      const int next = index + step;
      // The index stays put at either end. For example, with size 4, index 0 and step -1 give -1,
      // which is out of range, so 0 is returned; index 3 and step +1 also stay at 3. With size 0,
      // every index comes back unchanged.
      return next >= 0 && next < static_cast<int>(size) ? next : index;
    }
  }

  // Throws std::runtime_error when the menu file has no widget with the id "RefreshRate".
  VideoSettingsState::VideoSettingsState(StateManager* stateManager, StateContext* context,
                                         DisplayModeQuery displayModeQuery)
    : SettingsPage(stateManager, context, MenuFile, "Video settings", "VideoSettingsMenuScreenHelp"),
      mDisplayModeQuery(std::move(displayModeQuery))
  {
    ResourceManager& resources = *mContext->resourceManager;
    mCheckboxTexture = resources.GetResource<TextureHandle>(ResourceType::TextureArray, "MenuCheckbox");
    mArrowsTexture = resources.GetResource<TextureHandle>(ResourceType::TextureArray, "MenuArrows");
    const auto refreshRateWidget = std::find_if(mGUI->mWidgets.begin(), mGUI->mWidgets.end(),
                                                [](const auto& widget) { return widget->id == "RefreshRate"; });
    if (refreshRateWidget == mGUI->mWidgets.end())
      throw std::runtime_error("Could not find refresh rate widget!");

    // False loads the edited values from the stored settings. mEditedVSync must be set before it
    // decides whether the refresh rate row starts disabled.
    GetVideoSettingLists(false);
    (*refreshRateWidget)->isDisabled = mEditedVSync;
    // The first enabled widget is known only once vertical sync has greyed out its row.
    mNavigator = std::make_unique<MenuNavigator>(mContext, *mGUI);
  }

  VideoSettingsState::~VideoSettingsState() = default;

  void VideoSettingsState::GetVideoSettingLists(bool keepEdited)
  {
    // The query runs again on every rebuild, so the lists always describe the display the window
    // is on at that moment.
    const DisplayModes modes = mDisplayModeQuery(mContext->framework->mWindow.get());
    const int fallbackRefreshRate = FallbackRefreshRate(modes.current);

    if (!keepEdited)
    {
      const GameSettings& settings = *mContext->framework->mGameSettings;
      mEditedWidth = settings.width;
      mEditedHeight = settings.height;
      mEditedRefreshRate = settings.refreshRate;
      mEditedFOV = settings.fov;
      mEditedWindowedMode = settings.windowedMode;
      mEditedVSync = settings.vSync;
      mEditedShowFPS = settings.showFPS;
      mEditedMenuBackdrop = settings.menuBackdrop;
    }

    // The choice may settle on a different refresh rate than the edited one, and
    // mEditedRefreshRate is overwritten with it. The offered resolutions are those that go with
    // that rate.
    DisplayModeChoice choice = ChooseDisplayModes(modes.fullscreen, mEditedRefreshRate, fallbackRefreshRate);
    mDisplayModes = std::move(choice.displayModes);
    mRefreshRates = std::move(choice.refreshRates);
    mEditedRefreshRate = choice.refreshRate;

    const auto sameSize = std::find_if(mDisplayModes.begin(), mDisplayModes.end(), [this](const SDL_DisplayMode& mode) {
      return mode.w == mEditedWidth && mode.h == mEditedHeight;
    });
    // When the edited size is not offered, the first mode's size replaces it. For example, with a
    // stored size of 1920x1080 and modes starting at 2560x1440, the index becomes 0 and the edited
    // size becomes 2560x1440.
    if (sameSize != mDisplayModes.end())
    {
      mResolutionIndex = static_cast<int>(sameSize - mDisplayModes.begin());
    }
    else
    {
      mResolutionIndex = 0;
      // A display that offers no mode keeps the stored size.
      if (!mDisplayModes.empty())
      {
        mEditedWidth = mDisplayModes.front().w;
        mEditedHeight = mDisplayModes.front().h;
      }
    }
    UpdateResolutionText();

    const auto rate = std::find(mRefreshRates.begin(), mRefreshRates.end(), mEditedRefreshRate);
    // When the rate is not in the list, mRefreshRateIndex keeps whatever value it had before.
    if (rate != mRefreshRates.end())
      mRefreshRateIndex = static_cast<int>(rate - mRefreshRates.begin());
    mRefreshRateText = std::to_string(mEditedRefreshRate);
    mFieldOfViewText = std::to_string(mEditedFOV);
  }

  void VideoSettingsState::UpdateResolutionText()
  {
    // Without a mode to choose, the menu shows the size the window has now (full screen, that
    // may differ from the size the window was given).
    if (mDisplayModes.empty())
    {
      int width = 0;
      int height = 0;
      SDL_GetWindowSizeInPixels(mContext->framework->mWindow.get(), &width, &height);
      mResolutionText = std::to_string(width) + "x" + std::to_string(height);
    }
    else
    {
      mResolutionText = std::to_string(mEditedWidth) + "x" + std::to_string(mEditedHeight);
    }
  }

  bool VideoSettingsState::HandleInput(const SDL_Event& event)
  {
    // A Back request only asks for removal. The selected item below still gets to handle the same
    // event.
    if (mNavigator->HandleMenuEvent(event) == MenuNavigator::Request::Back)
      RequestStateRemoval();

    // The items are known by their position in the menu file.
    for (int position = 0; position < NumberOfItems; ++position)
      if (mGUI->mWidgets.at(static_cast<std::size_t>(position))->id == mGUI->mSelectedWidgetID)
        HandleItem(static_cast<Item>(position), event);
    // Always returns false, whatever the event did.
    return false;
  }

  void VideoSettingsState::HandleItem(Item item, const SDL_Event& event)
  {
    // Selection rows react only to left and right. Checkboxes and buttons react only to
    // activation, so an event that is neither leaves every item alone.
    const bool activated = MenuNavigator::IsActivation(event);
    const int step = ChangeStep(event);
    switch (item)
    {
    case Item::Resolution:
      ChangeResolution(step);
      break;
    case Item::RefreshRate:
      ChangeRefreshRate(step);
      break;
    case Item::FieldOfView:
      ChangeFieldOfView(step);
      break;
    case Item::WindowedMode:
      if (activated)
        ToggleWindowedMode();
      break;
    case Item::VSync:
      if (activated)
        ToggleVSync();
      break;
    case Item::ShowFPS:
      if (activated)
      {
        MenuSound::Play(mContext, MenuSound::Selected);
        mEditedShowFPS = !mEditedShowFPS;
      }
      break;
    case Item::MenuBackdrop:
      if (activated)
      {
        MenuSound::Play(mContext, MenuSound::Selected);
        mEditedMenuBackdrop = !mEditedMenuBackdrop;
      }
      break;
    case Item::OK:
      if (activated)
        Confirm();
      break;
    case Item::Cancel:
      if (activated)
        Discard();
      break;
    }
  }

  void VideoSettingsState::ChangeResolution(int step)
  {
    // Without any offered mode, the resolution cannot be changed and its text keeps showing the
    // window's size.
    if (step == 0 || mDisplayModes.empty())
      return;
    mResolutionIndex = Stepped(mResolutionIndex, step, mDisplayModes.size());
    const SDL_DisplayMode& mode = mDisplayModes[static_cast<std::size_t>(mResolutionIndex)];
    mEditedWidth = mode.w;
    mEditedHeight = mode.h;
    UpdateResolutionText();
  }

  void VideoSettingsState::ChangeRefreshRate(int step)
  {
    // Item::RefreshRate doubles as the widget's position. The row is disabled while vertical sync
    // is on, and edits are ignored then.
    const bool disabled = mGUI->mWidgets.at(static_cast<std::size_t>(Item::RefreshRate))->isDisabled;
    if (step == 0 || mRefreshRates.empty() || disabled)
      return;
    mRefreshRateIndex = Stepped(mRefreshRateIndex, step, mRefreshRates.size());
    mEditedRefreshRate = mRefreshRates[static_cast<std::size_t>(mRefreshRateIndex)];
    mRefreshRateText = std::to_string(mEditedRefreshRate);
    // The resolutions offered are those of the new rate.
    GetVideoSettingLists(true);
  }

  void VideoSettingsState::ChangeFieldOfView(int step)
  {
    if (step == 0)
      return;
    // For example, 120 plus a step of +1 stays 120, and 60 plus a step of -1 stays 60.
    mEditedFOV = std::clamp(mEditedFOV + step, MinimumFieldOfView, MaximumFieldOfView);
    mFieldOfViewText = std::to_string(mEditedFOV);
  }

  // This is a preview. The window is re-applied from the stored settings with only the windowed
  // flag taken from the edit, so the window switches at once while everything else stays as
  // stored.
  void VideoSettingsState::ToggleWindowedMode()
  {
    MenuSound::Play(mContext, MenuSound::Selected);
    mEditedWindowedMode = !mEditedWindowedMode;
    ApplyStoredVideoSettings(mEditedWindowedMode);
  }

  void VideoSettingsState::ToggleVSync()
  {
    MenuSound::Play(mContext, MenuSound::Selected);
    mEditedVSync = !mEditedVSync;
    // While vertical sync is on, the refresh rate row is greyed out and ignores arrows. The edited
    // rate is still written on OK.
    mGUI->mWidgets.at(static_cast<std::size_t>(Item::RefreshRate))->isDisabled = mEditedVSync;
  }

  // Every edit is copied into the settings before ApplyStoredVideoSettings runs, because that
  // method reads only the settings.
  void VideoSettingsState::Confirm()
  {
    MenuSound::Play(mContext, MenuSound::Selected);
    Framework& framework = *mContext->framework;
    GameSettings& settings = *framework.mGameSettings;
    // Without a mode to choose, the stored full-screen mode stays.
    if (!mDisplayModes.empty())
      settings.fullscreenMode = mDisplayModes[static_cast<std::size_t>(mResolutionIndex)];
    settings.width = mEditedWidth;
    settings.height = mEditedHeight;
    settings.refreshRate = mEditedRefreshRate;
    settings.fov = mEditedFOV;
    settings.windowedMode = mEditedWindowedMode;
    settings.vSync = mEditedVSync;
    settings.showFPS = mEditedShowFPS;
    // The main menu reads it when it is shown again.
    settings.menuBackdrop = mEditedMenuBackdrop;
    framework.SaveGameSettings(StateManager::mPlayerActions);
    ApplyStoredVideoSettings(settings.windowedMode);
    RequestStateRemoval();
  }

  void VideoSettingsState::Discard()
  {
    MenuSound::Play(mContext, MenuSound::Selected);
    // The settings were never touched, so every edit is dropped. Re-applying the stored windowed
    // flag undoes any windowed-mode preview.
    ApplyStoredVideoSettings(mContext->framework->mGameSettings->windowedMode);
    RequestStateRemoval();
  }

  void VideoSettingsState::ApplyStoredVideoSettings(bool windowed)
  {
    Framework& framework = *mContext->framework;
    const GameSettings& settings = *framework.mGameSettings;
    // Every value except the windowed flag comes from the stored settings.
    framework.ApplyVideoChanges(settings.vSync, windowed, settings.fov, settings.width, settings.height,
                                settings.refreshRate, settings.fullscreenMode);
  }

  void VideoSettingsState::Render()
  {
    const Frame frame = BeginFrame();
    Font& font = frame.font;
    const LocalizationManager& texts = frame.texts;
    const float height = frame.height;
    const float blankHeight = frame.lineHeight;
    const SettingsRows::Painter& painter = frame.painter;

    // Each widget counts one row: the scaled arrow texture height plus a blank line. This includes
    // the buttons, even though they share a single line.
    const float rowsHeight = static_cast<float>(mGUI->mWidgets.size()) *
                             (Utils::ScaleSize(static_cast<float>(mArrowsTexture->mHeight), height) + blankHeight);
    // Centres the rows with half a blank line of margin. For example, with a height of 1080,
    // rowsHeight 600 and blankHeight 40: (1080 − 320) × 0.5 = 380. The title sits one blank line
    // above.
    float y = std::floor((height - (rowsHeight + blankHeight) * 0.5f) * 0.5f);
    RenderTitle(frame, Section, y - blankHeight);

    const float textOffset = Utils::ScaleSize(7.0f, height);
    // Pictures sit on the middle of the letters, which stand above the baseline.
    const float pictureOffset = textOffset - static_cast<float>(font.GetPixelSize()) * 0.35f;
    // values covers positions 0–2 and flags covers positions 3–6, indexed by position − 3. The
    // position checks below keep any other position from indexing past these arrays.
    const std::string* values[] = {&mResolutionText, &mRefreshRateText, &mFieldOfViewText};
    const bool* flags[] = {&mEditedWindowedMode, &mEditedVSync, &mEditedShowFPS, &mEditedMenuBackdrop};
    for (std::size_t position = 0; position < mGUI->mWidgets.size(); ++position)
    {
      const GUI::Widget& widget = *mGUI->mWidgets[position];
      const std::string label = texts.GetString(Section, widget.labelID);
      const glm::vec4 color = MenuDrawing::WidgetColor(widget);
      const float textY = y + textOffset;
      const float pictureY = y + pictureOffset;
      switch (widget.type)
      {
      case GUI::WidgetType::Selection:
        SettingsRows::RenderLabel(painter, Columns, label, color, textY);
        if (position < 3)
          SettingsRows::RenderSelection(painter, Columns, *mArrowsTexture, *values[position], color, pictureY, textY);
        SettingsRows::PointRow(mPointer, painter, Columns, static_cast<int>(position), textY, pictureY,
                               mArrowsTexture);
        // Selection and checkbox rows move y down by their label's height. Buttons do not, so OK
        // and Cancel share one line and are kept apart only by their offsets.
        y += static_cast<float>(font.GetTextHeight(label));
        break;
      case GUI::WidgetType::Checkbox:
        SettingsRows::RenderLabel(painter, Columns, label, color, textY);
        if (position >= 3 && position < 7)
          SettingsRows::RenderCheckbox(painter, Columns, *mCheckboxTexture, *flags[position - 3], color, pictureY);
        SettingsRows::PointRow(mPointer, painter, Columns, static_cast<int>(position), textY, pictureY, nullptr);
        y += static_cast<float>(font.GetTextHeight(label));
        break;
      case GUI::WidgetType::Button:
      {
        const float offset = widget.id == "OK" ? SettingsRows::OKOffset : SettingsRows::CancelOffset;
        SettingsRows::RenderButton(painter, widget, label, offset, textY);
        SettingsRows::PointButton(mPointer, painter, widget, label, offset, textY, static_cast<int>(position));
        break;
      }
      default:
        break;
      }
    }

    EndFrame(frame);
  }
}
