// The HUD's warning, marks and sound after a push that loses a block.
#include "states/DeadBlockWarning.h"

#include "core/StateContext.h"
#include "core/StateManager.h"
#include "framework/Framework.h"
#include "resources/ResourceManager.h"
#include "resources/SoundHandle.h"
#include "states/PlayShortcuts.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"
#include "world/map/Map.h"
#include "world/play/DeadBlockCheck.h"
#include "world/play/MoveHistory.h"
#include "world/play/Player.h"
#include "world/play/StepRecord.h"
#include "world/view/HUD.h"

#include <algorithm>
#include <vector>

namespace Vellmarch
{
  namespace
  {
    const char* const Sound = "deadblock.wav";
  }

  DeadBlockWarning::DeadBlockWarning(StateContext* context) : mContext(context) {}

  DeadBlockWarning::~DeadBlockWarning() = default;

  void DeadBlockWarning::StartMap(Map& map, HUD& hud)
  {
    mMap = &map;
    mHUD = &hud;
    mCheck = std::make_unique<DeadBlockCheck>(map);
    mCheckedPushes = map.GetPlayer()->GetPushes();
  }

  void DeadBlockWarning::Clear()
  {
    if (mHUD)
      mHUD->SetWarning("", {});
  }

  void DeadBlockWarning::Update()
  {
    const std::uint32_t pushes = mMap->GetPlayer()->GetPushes();
    if (pushes == mCheckedPushes || !MoveHistory::IsAtRest(*mMap))
      return;
    const bool pushed = pushes > mCheckedPushes;
    mCheckedPushes = pushes;
    if (!pushed || !mContext->framework->mGameSettings->deadBlockWarning)
    {
      Clear();
      return;
    }
    // The pushed block stands in front of the player (facings 0 +z, 1 +x, 2 -z, 3 -x).
    const PlayerPose pose = PoseOf(*mMap);
    const glm::ivec2 ahead[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    std::vector<glm::ivec2> dead = mCheck->DeadBlocks(*mMap, pose.cell + ahead[(pose.facing % 4 + 4) % 4]);
    if (dead.empty())
    {
      Clear();
      return;
    }
    const std::vector<glm::ivec2>& shown = mHUD->GetWarningCells();
    const bool fresh = std::any_of(dead.begin(), dead.end(), [&shown](glm::ivec2 cell) {
      return std::find(shown.begin(), shown.end(), cell) == shown.end();
    });

    // The undo keys the player has now.
    const LocalizationManager& texts = *mContext->localizationManager;
    std::string keys =
      texts.GetString("PlayHelp", BackspaceUndoes(StateManager::mPlayerActions) ? "UndoKey" : "UndoKeyControl");
    if (mContext->framework->mHasGameControllers && WestButtonUndoes(StateManager::mPlayerActions))
      keys += " / " + texts.GetString("PlayHelp", "UndoButton");
    mHUD->SetWarning(Utils::Replace(texts.GetString("PlayHelp", "DeadBlock"), "\\[UNDO\\]", keys), std::move(dead));
    if (fresh)
      mContext->framework->PlaySound(
        mContext->resourceManager->GetResource<SoundHandle>(ResourceType::Sound, Sound)->mChunk.get());
  }
}
