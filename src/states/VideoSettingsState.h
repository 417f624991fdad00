// The video settings: full-screen resolution and refresh rate as the window's display
// offers them, field of view, windowed mode (previewed at once), vertical sync, the frame
// counter and the dungeon behind the main menu. "OK" stores, writes and applies them;
// "Cancel" undoes the preview.
#pragma once

#include "states/SettingsPage.h"
#include "states/DisplayModeChoice.h"

#include <SDL3/SDL_video.h>

#include <memory>
#include <string>
#include <vector>

namespace Vellmarch
{
  class TextureHandle;

  class VideoSettingsState : public SettingsPage
  {
  public:
    static const std::string MenuFile;

    // The display modes come from the query, by default SDL's report for the window's display.
    VideoSettingsState(StateManager* stateManager, StateContext* context,
                       DisplayModeQuery displayModeQuery = QueryDisplayModes);
    ~VideoSettingsState() override;

    bool HandleInput(const SDL_Event& event) override;
    void Render() override;

    // Rebuilds the offered modes and rates, the two indices and the three texts; without
    // keepEdited the edited values are first taken from the settings.
    void GetVideoSettingLists(bool keepEdited);

    const std::vector<SDL_DisplayMode>& GetDisplayModes() const { return mDisplayModes; }
    const std::vector<int>& GetRefreshRates() const { return mRefreshRates; }
    const std::string& GetResolutionText() const { return mResolutionText; }
    const std::string& GetRefreshRateText() const { return mRefreshRateText; }
    const std::string& GetFieldOfViewText() const { return mFieldOfViewText; }

  private:
    // The widgets, by their position in the menu file.
    enum class Item : int
    {
      Resolution = 0,
      RefreshRate = 1,
      FieldOfView = 2,
      WindowedMode = 3,
      VSync = 4,
      ShowFPS = 5,
      MenuBackdrop = 6,
      OK = 7,
      Cancel = 8
    };
    static constexpr int NumberOfItems = 9;

    void HandleItem(Item item, const SDL_Event& event);
    void ChangeResolution(int step);
    void ChangeRefreshRate(int step);
    void ChangeFieldOfView(int step);
    void ToggleWindowedMode();
    void ToggleVSync();
    void Confirm();
    void Discard();
    // The window as the settings describe it.
    void ApplyStoredVideoSettings(bool windowed);
    void UpdateResolutionText();

    std::vector<SDL_DisplayMode> mDisplayModes;
    std::vector<int> mRefreshRates;
    TextureHandle* mCheckboxTexture = nullptr;
    TextureHandle* mArrowsTexture = nullptr;
    std::string mResolutionText;
    std::string mRefreshRateText;
    std::string mFieldOfViewText;
    int mResolutionIndex = 0;
    int mRefreshRateIndex = 0;
    int mEditedWidth = 0;
    int mEditedHeight = 0;
    int mEditedRefreshRate = 0;
    int mEditedFOV = 0;
    bool mEditedWindowedMode = false;
    bool mEditedVSync = false;
    bool mEditedShowFPS = false;
    bool mEditedMenuBackdrop = false;
    DisplayModeQuery mDisplayModeQuery;
  };
}
