// The help beside play: the hint the player asks for, the message line above the left panel
// (with cells marked on the minimap) and the screenshot key. The play state owns one, hands
// it each new map and calls it once per update and after each frame.
#pragma once

#include "world/play/HintSearch.h"
#include "world/play/StepRecord.h"

#include <glm/glm.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  class HUD;
  class Map;
  struct StateContext;

  class PlayHelp
  {
  public:
    explicit PlayHelp(StateContext* context);
    ~PlayHelp();

    PlayHelp(const PlayHelp&) = delete;
    PlayHelp& operator=(const PlayHelp&) = delete;

    // A fresh map and its HUD: whatever was asked for on the last map is dropped.
    void StartMap(Map& map, HUD& hud);
    // The map is solved: a hint still searching has nothing left to tell.
    void DropHint();

    void AskHint();
    void AskScreenshot() { mScreenshotAsked = true; }
    // After the map's update: drops the message once the player has moved, starts an asked
    // hint once the map is at rest, and shows the hint when its search ends.
    void Update();
    // After the frame is drawn: saves it if a screenshot was asked for.
    void AfterFrame();

    // How long a hint may search; the default suits a player, tests shorten it.
    void SetHintTimeLimit(std::chrono::milliseconds limit) { mHintTimeLimit = limit; }
    bool IsHintSearching() const { return mHintAsked || mHintSearch != nullptr; }
    // The search under way, or null.
    HintSearch* GetHintSearch() const { return mHintSearch.get(); }
    // The hinted push while its marks show (the player has not moved since), or null.
    const Hint* HintedPush() const;
    // Whether the cell is the hinted block's, marked for a push.
    bool IsHintedBlock(glm::ivec2 cell) const;
    // Why there is no hinted push to make: the search still runs, it found none, or no hint
    // was asked for.
    void SayWhyNoHintedPush();

    // A localized text on the message line, with cells marked on the minimap; it goes once
    // the player moves.
    void ShowMessage(const std::string& section, const std::string& id, const std::string& placeholder = "",
                     const std::string& value = "", std::vector<glm::ivec2> marks = {});

    // A text already in the player's words on the message line, marking nothing.
    void ShowText(std::string text, std::vector<glm::ivec2> marks = {});

  private:
    void DropMessageWhenMoved();
    void UpdateHint();
    // The hint's message, with the block and its target marked for a push.
    void ShowHint(const Hint& hint);
    void TakeScreenshot();

    StateContext* mContext;
    Map* mMap = nullptr;
    HUD* mHUD = nullptr;
    std::unique_ptr<HintSearch> mHintSearch;
    std::chrono::milliseconds mHintTimeLimit;
    // A hint was asked for while something moved: it starts when all is still.
    bool mHintAsked = false;
    bool mScreenshotAsked = false;
    // Where the player stood when the message came.
    std::optional<PlayerPose> mMessagePose;
    // The last search's answer while its message shows.
    std::optional<Hint> mHint;
  };
}
