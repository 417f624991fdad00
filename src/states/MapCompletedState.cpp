// The map-completed screen.
#include "states/MapCompletedState.h"

#include "core/StateContext.h"
#include "core/StateManager.h"
#include "framework/Framework.h"
#include "gui/MenuNavigator.h"
#include "gui/MenuSound.h"
#include "kelJSON/kelJSONStream.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"
#include "world/records/PackProgress.h"

#include <SDL3/SDL_gamepad.h>

#include <cstdlib>
#include <utility>

namespace Vellmarch
{
  MapCompletedState::MapCompletedState(StateManager* stateManager, StateContext* context)
    : MenuScreen(stateManager, context), mView(context, "MapCompleted", "MapCompletedScreenHelp")
  {
  }

  MapCompletedState::~MapCompletedState() = default;

  // Without data, the fields keep what they held (empty on the first entry), and no pack or level
  // view is made.
  void MapCompletedState::Enter(std::optional<kelJSON::kelJSONData> data)
  {
    if (!data)
      return;
    mData.mapID = (*data)["MapID"].toString();
    mData.moves = (*data)["Moves"].toString();
    mData.pushes = (*data)["Pushes"].toString();
    // A missing key gives an empty string. Later, that empty string hides the line that uses it:
    // no par suffix, no best lines and no level view.
    const auto optionalText = [&data](const char* key) { return data->contains(key) ? (*data)[key].toString() : ""; };
    mData.par = optionalText("Par");
    mData.bestMoves = optionalText("BestMoves");
    mData.bestPushes = optionalText("BestPushes");
    // Only the exact text true counts. Any other value, or no key, leaves it false.
    mData.newBest = optionalText("NewBest") == "true";
    // After the last map the game ends, and the hint says so.
    mView.SetHelperID(optionalText("LastMap") == "true" ? "LastMapCompletedScreenHelp" : "MapCompletedScreenHelp");
    mData.levelName = optionalText("LevelName");
    if (data->contains("Pack") && (*data)["Pack"].contains("Solved") && (*data)["Pack"].contains("Level"))
    {
      kelJSON::kelJSONData& pack = (*data)["Pack"];
      CompletedPack completed{PackProgress::Read(pack["Solved"].toString()), 0, 0};
      // strtoull yields 0 for text that is not a number, so such a Level points at the pack's
      // first level.
      completed.level = static_cast<std::size_t>(std::strtoull(pack["Level"].toString().c_str(), nullptr, 10));
      // An index outside the flags drops the whole pack: Return then removes the screen without
      // NextLevel. Example: with five flags and Level "2", the third level is marked solved and
      // PackProgress picks the next one.
      if (completed.level < completed.solved.size())
      {
        completed.solved[completed.level] = true;
        completed.next = PackProgress::NextLevel(completed.solved, completed.level);
        mPack = std::move(completed);
      }
    }
    // The level view's hint ignores LastMap. It names the pack's hints only when a pack was
    // accepted above, so mPack must be settled before this point.
    if (!mData.levelName.empty())
      mLevelView = std::make_unique<SummaryScreenView>(
        mContext, "CustomLevelCompleted", mPack ? "PackLevelCompletedScreenHelp" : "MapCompletedScreenHelp");
  }

  std::string MapCompletedState::PushesShown() const
  {
    // Without a par the pushes show bare. Otherwise the localized Par text is appended with its
    // [PAR] marker replaced by the par value.
    if (mData.par.empty())
      return mData.pushes;
    return mData.pushes +
           Utils::Replace(mContext->localizationManager->GetString("MapCompletedBests", "Par"), "\\[PAR\\]", mData.par);
  }

  std::vector<std::string> MapCompletedState::BestLines() const
  {
    std::vector<std::string> lines;
    const LocalizationManager& texts = *mContext->localizationManager;
    // Both bests are needed: one alone gives no best line. The pack line comes after, and only
    // when every level is solved, this one included.
    if (!mData.bestMoves.empty() && !mData.bestPushes.empty())
      AddBestLines(texts, lines);
    if (mPack && PackProgress::AllSolved(mPack->solved))
      lines.push_back(texts.GetString("PackProgress", "AllSolved"));
    return lines;
  }

  void MapCompletedState::AddBestLines(const LocalizationManager& texts, std::vector<std::string>& lines) const
  {
    lines.push_back(Utils::Replace(Utils::Replace(texts.GetString("MapCompletedBests", "Best"), "\\[BEST_MOVES\\]",
                                                  mData.bestMoves),
                                   "\\[BEST_PUSHES\\]", mData.bestPushes));
    if (mData.newBest)
      lines.push_back(texts.GetString("MapCompletedBests", "NewBest"));
  }

  bool MapCompletedState::HandleInput(const SDL_Event& event)
  {
    // W or the pad's North: the play state shows the map's kept solution in first person.
    if ((event.type == SDL_EVENT_KEY_DOWN && !event.key.repeat && event.key.scancode == SDL_SCANCODE_W) ||
        (event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN && event.gbutton.button == SDL_GAMEPAD_BUTTON_NORTH))
    {
      // Key repeats do not count, so a held W asks only once. The Watch data tells the play state
      // what to show.
      MenuSound::Play(mContext, MenuSound::Selected);
      kelJSON::kelJSONData watch;
      kelJSON::kelJSONStream().ParseContent(R"({"Watch": "Moves"})", watch);
      mStateManager->RequestStateRemoval(watch);
      return false;
    }
    // Not a key repeat: a held Return confirms one screen, never the one behind it.
    if (MenuNavigator::IsActivation(event))
    {
      MenuSound::Play(mContext, MenuSound::Selected);
      // Outside a pack, Return removes the screen with no data and Back does nothing.
      if (!mPack)
      {
        RequestStateRemoval();
        return false;
      }
      kelJSON::kelJSONData next(kelJSON::kelJSONDataType::Object);
      // The index goes as JSON text, not a number: next level 3 is sent as NextLevel "3".
      next.insert("NextLevel", std::make_shared<kelJSON::kelJSONData>(kelJSON::kelJSONDataType::String,
                                                                      std::in_place_index<kelJSON::kelJSONValueIndex::Text>,
                                                                      std::to_string(mPack->next)));
      RequestStateRemoval(std::move(next));
    }
    else if (mPack && MenuNavigator::IsBack(event))
    {
      MenuSound::Play(mContext, MenuSound::Selected);
      RequestStateRemoval();
    }
    return false;
  }

  bool MapCompletedState::Update(const unsigned long long&)
  {
    return false;
  }

  void MapCompletedState::Render()
  {
    mPointer.Clear();
    // The whole window is one target that acts as Return, so a click anywhere confirms.
    mPointer.AddDialog(static_cast<float>(mContext->framework->mWindowWidth),
                       static_cast<float>(mContext->framework->mWindowHeight), SDL_SCANCODE_RETURN);
    (mLevelView ? *mLevelView : mView)
      .Render({{"[MAP_NUMBER]", mData.mapID},
               {"[MOVES]", mData.moves},
               {"[PUSHES]", PushesShown()},
               // Last, so that a name is never taken for a placeholder.
               {"[LEVEL_NAME]", mData.levelName}},
              BestLines(), &mPointer);
  }
}
