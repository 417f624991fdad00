// Shown over the first map of a chapter before it is played: the chapter's number and name.
// Confirming removes it, and the play state below goes on with the map.
#pragma once

#include "gui/SummaryScreenView.h"
#include "states/MenuScreen.h"

#include <cstdint>
#include <string>

namespace Vellmarch
{
  // A click anywhere goes on as Return does.
  class ChapterCardState : public MenuScreen
  {
  public:
    ChapterCardState(StateManager* stateManager, StateContext* context);
    ~ChapterCardState() override;

    bool HandleInput(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;
    // Takes "Chapter", the chapter's number.
    void Enter(std::optional<kelJSON::kelJSONData> data) override;

    std::uint32_t GetChapter() const { return mChapter; }
    // The localized lines of the card: "Chapter II" and the chapter's name.
    const std::string& GetNumberText() const { return mNumberText; }
    const std::string& GetNameText() const { return mNameText; }

  private:
    SummaryScreenView mView;
    std::uint32_t mChapter = 0;
    std::string mNumberText;
    std::string mNameText;
  };
}
