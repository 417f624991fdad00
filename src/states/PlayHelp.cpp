// The hint, the message line and the screenshot of the play state.
#include "states/PlayHelp.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"
#include "world/map/Map.h"
#include "world/play/HintSearch.h"
#include "world/play/MoveHistory.h"
#include "world/rules/Direction.h"
#include "world/view/HUD.h"
#include "world/view/Screenshot.h"

#include <iostream>

namespace Vellmarch
{
  // The limit is passed to each HintSearch when it is created, so SetHintTimeLimit affects only
  // later searches.
  PlayHelp::PlayHelp(StateContext* context) : mContext(context), mHintTimeLimit(HintSearch::DefaultTimeLimit)
  {
  }

  PlayHelp::~PlayHelp() = default;

  // A screenshot already asked for and the time limit both carry over to the new map.
  void PlayHelp::StartMap(Map& map, HUD& hud)
  {
    mMap = &map;
    mHUD = &hud;
    mHintSearch.reset();
    mHintAsked = false;
    mMessagePose.reset();
    mHint.reset();
  }

  void PlayHelp::DropHint()
  {
    mHintSearch.reset();
    mHintAsked = false;
    mHint.reset();
  }

  void PlayHelp::AskHint()
  {
    // Without a map, or while a hint is already asked for or searching, a second ask is ignored.
    if (!mMap || IsHintSearching())
      return;
    mHintAsked = true;
    // The message is shown at once. mHintAsked keeps it from being dropped when the player moves
    // before the search starts.
    ShowMessage("PlayHelp", "HintSearching");
  }

  void PlayHelp::Update()
  {
    if (!mMap)
      return;
    DropMessageWhenMoved();
    UpdateHint();
  }

  void PlayHelp::AfterFrame()
  {
    // The screenshot is taken after the frame is drawn so that the saved image holds it. A map is
    // needed because showing the result records the player's pose.
    if (mScreenshotAsked && mMap)
      TakeScreenshot();
  }

  void PlayHelp::ShowMessage(const std::string& section, const std::string& id, const std::string& placeholder,
                             const std::string& value, std::vector<glm::ivec2> marks)
  {
    std::string text = mContext->localizationManager->GetString(section, id);
    // With an empty placeholder, the localized text is shown unchanged.
    if (!placeholder.empty())
      text = Utils::Replace(text, placeholder, value);
    ShowText(std::move(text), std::move(marks));
  }

  void PlayHelp::ShowText(std::string text, std::vector<glm::ivec2> marks)
  {
    mHUD->SetMessage(std::move(text));
    mHUD->SetMarkedCells(std::move(marks));
    // The pose is recorded so that DropMessageWhenMoved can clear the message once the player
    // moves.
    mMessagePose = PoseOf(*mMap);
    // Another message takes the hint's place, and its marks.
    mHint.reset();
  }

  const Hint* PlayHelp::HintedPush() const
  {
    // Only a hint whose outcome is Push counts as a hinted push.
    return mHint && mHint->outcome == Hint::Outcome::Push ? &*mHint : nullptr;
  }

  bool PlayHelp::IsHintedBlock(glm::ivec2 cell) const
  {
    const Hint* hint = HintedPush();
    return hint && hint->block == cell;
  }

  void PlayHelp::SayWhyNoHintedPush()
  {
    if (!mMap)
      return;
    if (IsHintSearching())
      ShowMessage("PlayHelp", "HintSearching");
    else if (mHint)
    {
      // Its answer again; a copy, as showing a message lets the old one go.
      const Hint last = *mHint;
      ShowHint(last);
    }
    else
      ShowMessage("PlayHelp", "HintNotAsked");
  }

  void PlayHelp::DropMessageWhenMoved()
  {
    // A hint asked for during a step waits for its end, where it takes the new position.
    if (!mMessagePose || mHintAsked || PoseOf(*mMap) == *mMessagePose)
      return;
    // A search for the position that was left is of no use any more.
    mHintSearch.reset();
    mHintAsked = false;
    // The message and its marks go together.
    mHUD->SetMessage("");
    mHUD->SetMarkedCells({});
    mMessagePose.reset();
    mHint.reset();
  }

  void PlayHelp::UpdateHint()
  {
    // The search starts only when the map is at rest, and the pose is taken afresh so the message
    // stays tied to the position being searched.
    if (mHintAsked && MoveHistory::IsAtRest(*mMap))
    {
      mHintAsked = false;
      mHintSearch = std::make_unique<HintSearch>(*mMap, mHintTimeLimit);
      mMessagePose = PoseOf(*mMap);
    }
    if (!mHintSearch)
      return;
    // Poll gives nothing while the search still runs.
    const std::optional<Hint> hint = mHintSearch->Poll();
    if (!hint)
      return;
    mHintSearch.reset();
    ShowHint(*hint);
  }

  void PlayHelp::ShowHint(const Hint& hint)
  {
    switch (hint.outcome)
    {
    case Hint::Outcome::Push:
    {
      const glm::ivec2 step = hint.target - hint.block;
      const std::string direction(Rules::NameOf(Rules::DirectionOfStep(step.x, step.y)));
      ShowMessage("PlayHelp", "HintPush", "\\[DIRECTION\\]",
                  mContext->localizationManager->GetString("PlayHelp", direction), {hint.block, hint.target});
      break;
    }
    case Hint::Outcome::NoWay:
      ShowMessage("PlayHelp", "HintStuck");
      break;
    case Hint::Outcome::NotFound:
      ShowMessage("PlayHelp", "HintNone");
      break;
    case Hint::Outcome::CannotSearch:
      ShowMessage("PlayHelp", "HintCannotSearch");
      break;
    }
    // This must come after ShowMessage, because ShowText clears mHint.
    mHint = hint;
  }

  void PlayHelp::TakeScreenshot()
  {
    // The request is cleared first, so a failed save is not retried on every frame.
    mScreenshotAsked = false;
    const std::optional<std::string> path =
        Screenshot::SaveFrame(mContext->framework->mWindowWidth, mContext->framework->mWindowHeight);
    if (path)
      ShowMessage("PlayHelp", "ScreenshotSaved", "\\[FILE\\]", Utils::LiteralText(*path));
    else
    {
      // The console gets the folder that was tried, and the player gets a short message.
      std::cerr << "The screenshot could not be saved in the folder \"" << FileLocations::PlayerPath(Screenshot::Folder)
                << "\".\n";
      ShowMessage("PlayHelp", "ScreenshotFailed");
    }
  }
}
