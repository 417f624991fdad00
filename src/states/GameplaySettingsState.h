// The gameplay settings: how fast a step or a turn runs (Normal 2/3 s, Fast 1/3 s, Very
// fast 1/6 s), whether holding a movement key keeps walking, whether a movement press
// during a step is carried out when it ends, whether the HUD warns of a block that can
// no longer reach a goal, how fast a way pointed at in the plan is walked, and whether the
// minimap and the plan view keep north or the player's facing up. "OK" stores and writes
// them; they reach a game in play as soon as it goes on.
#pragma once

#include "framework/GameSettings.h"
#include "states/SettingsPage.h"

#include <memory>
#include <string>

namespace Vellmarch
{
  class TextureHandle;

  class GameplaySettingsState : public SettingsPage
  {
  public:
    static const std::string MenuFile;

    // Throws when the menu file cannot be read or lacks one of the eight widgets.
    GameplaySettingsState(StateManager* stateManager, StateContext* context);
    ~GameplaySettingsState() override;

    bool HandleInput(const SDL_Event& event) override;
    void Render() override;

    StepSpeed GetEditedStepSpeed() const { return mEditedStepSpeed; }
    bool GetEditedHoldToWalk() const { return mEditedHoldToWalk; }
    bool GetEditedRememberPress() const { return mEditedRememberPress; }
    bool GetEditedDeadBlockWarning() const { return mEditedDeadBlockWarning; }
    PointedWalkSpeed GetEditedPointedWalkSpeed() const { return mEditedPointedWalkSpeed; }
    MapHeading GetEditedMapHeading() const { return mEditedMapHeading; }

  private:
    // The widgets, by their position in the menu file.
    enum class Item : int
    {
      StepSpeed = 0,
      HoldToWalk = 1,
      RememberPress = 2,
      DeadBlockWarning = 3,
      PointedWalk = 4,
      MapHeading = 5,
      OK = 6,
      Cancel = 7
    };
    static constexpr int NumberOfItems = 8;

    void HandleItem(Item item, const SDL_Event& event);
    void ChangeStepSpeed(int step);
    void ChangePointedWalkSpeed(int step);
    void ChangeMapHeading(int step);
    void Confirm();
    // The text id of the edited choice a selection row shows.
    std::string ChoiceTextID(Item item) const;
    // The edited value a checkbox row stands for.
    bool& EditedFlag(Item item);

    TextureHandle* mCheckboxTexture = nullptr;
    TextureHandle* mArrowsTexture = nullptr;
    StepSpeed mEditedStepSpeed = StepSpeed::Normal;
    bool mEditedHoldToWalk = false;
    bool mEditedRememberPress = false;
    bool mEditedDeadBlockWarning = true;
    PointedWalkSpeed mEditedPointedWalkSpeed = PointedWalkSpeed::AtStepSpeed;
    MapHeading mEditedMapHeading = MapHeading::NorthUp;
  };
}
