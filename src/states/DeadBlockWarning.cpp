// The HUD's warning, marks and sound after a push that loses a block.
#include "states/DeadBlockWarning.h"

#include "core/StateContext.h"
#include "core/StateManager.h"
#include "framework/Framework.h"
#include "render/Shape.h"
#include "resources/ResourceManager.h"
#include "resources/SoundHandle.h"
#include "states/PlayShortcuts.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"
#include "world/map/Map.h"
#include "world/play/DeadBlockCheck.h"
#include "world/play/DeadBlockTables.h"
#include "world/play/MoveHistory.h"
#include "world/play/SolverBoard.h"
#include "world/view/HUD.h"

#include "world/level/LevelProblem.h"

#include <algorithm>
#include <chrono>

namespace Vellmarch
{
  namespace
  {
    const char* const Sound = "deadblock.wav";

    std::unique_ptr<DeadBlockCheck> MakeCheck(std::shared_ptr<const Rules::Board> board)
    {
      return std::make_unique<DeadBlockCheck>(std::make_shared<const DeadBlockTables>(std::move(board)));
    }
  }

  DeadBlockWarning::DeadBlockWarning(StateContext* context) : mContext(context) {}

  // A making still under way is waited for: the future of its thread joins it.
  DeadBlockWarning::~DeadBlockWarning() = default;

  void DeadBlockWarning::StartMap(Map& map, HUD& hud)
  {
    mMap = &map;
    mHUD = &hud;
    mPrepared = false;
    mReadable = false;
    mBlocks.reset();
    mJudgedBlocks.reset();
    mLastPushed = nullptr;
    mPushedSinceJudged = false;
    if (mContext->framework->mGameSettings->deadBlockWarning)
      Prepare();
  }

  void DeadBlockWarning::Prepare()
  {
    mPrepared = true;
    std::shared_ptr<const Rules::Board> board;
    try
    {
      board = SolverBoardOf(*mMap);
    }
    catch (const LevelProblem&)
    {
      // A map the solver cannot read is never judged.
      return;
    }
    mReadable = true;
    mBlocks.emplace(*mMap);
    if (mBoard && DeadBlockTables::SameLevel(*mBoard, *board))
      return;
    mCheck.reset();
    mMaking = {};
    mBoard = board;
    if (DeadBlockTables::MakingCost(*board) < MakingCostOfAFrame)
      mCheck = MakeCheck(std::move(board));
    else
      mMaking = std::async(std::launch::async, MakeCheck, std::move(board));
  }

  const DeadBlockCheck* DeadBlockWarning::ReadyCheck()
  {
    if (!mCheck && mMaking.valid() && mMaking.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      mCheck = mMaking.get();
    return mCheck.get();
  }

  std::shared_ptr<const DeadBlockTables> DeadBlockWarning::GetTables() const
  {
    return mCheck ? mCheck->GetTables() : nullptr;
  }

  void DeadBlockWarning::Update()
  {
    if (!mContext->framework->mGameSettings->deadBlockWarning)
    {
      // Turned off while a warning shows: it goes, and the blocks are judged afresh once on.
      if (!mHUD->GetWarning().empty())
        mHUD->SetWarning("", {});
      mJudgedBlocks.reset();
      return;
    }
    if (mBlocks)
      if (const Shape* sliding = mBlocks->Sliding())
      {
        mLastPushed = sliding;
        mPushedSinceJudged = true;
        return;
      }
    if (!MoveHistory::IsAtRest(*mMap))
      return;
    if (!mPrepared)
      Prepare();
    const DeadBlockCheck* check = mReadable ? ReadyCheck() : nullptr;
    if (!check)
      return;
    std::vector<PlacedBlock> blocks = mBlocks->Read(*mMap);
    if (mJudgedBlocks != blocks)
      Judge(std::move(blocks), *check);
  }

  void DeadBlockWarning::Judge(std::vector<PlacedBlock> blocks, const DeadBlockCheck& check)
  {
    const std::vector<const Shape*>& shapes = mBlocks->GetShapes();
    // An undo or redo moves a block without a slide: that block stands for the last push.
    if (!mPushedSinceJudged && mJudgedBlocks)
      for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].cell != (*mJudgedBlocks)[i].cell)
        {
          mLastPushed = shapes[i];
          break;
        }
    glm::ivec2 pushed = blocks.empty() ? glm::ivec2(0) : blocks.front().cell;
    if (mLastPushed)
      pushed = glm::ivec2(mLastPushed->mGridPosition);
    std::vector<glm::ivec2> dead = check.DeadBlocks(blocks, pushed);
    // A loss is new when a push the player made loses a block not lost before; undo and redo
    // only go back and forth between positions the player has seen.
    const std::vector<glm::ivec2>& shown = mHUD->GetWarningCells();
    const bool fresh = mPushedSinceJudged && std::any_of(dead.begin(), dead.end(), [&shown](glm::ivec2 cell) {
      return std::find(shown.begin(), shown.end(), cell) == shown.end();
    });
    mJudgedBlocks = std::move(blocks);
    mPushedSinceJudged = false;
    Show(std::move(dead));
    if (fresh)
      mContext->framework->PlaySound(
        mContext->resourceManager->GetResource<SoundHandle>(ResourceType::Sound, Sound)->mChunk.get());
  }

  void DeadBlockWarning::Show(std::vector<glm::ivec2> dead)
  {
    if (dead.empty())
    {
      mHUD->SetWarning("", {});
      return;
    }
    // The undo keys the player has now.
    const LocalizationManager& texts = *mContext->localizationManager;
    std::string keys =
      texts.GetString("PlayHelp", BackspaceUndoes(StateManager::mPlayerActions) ? "UndoKey" : "UndoKeyControl");
    if (mContext->framework->mHasGameControllers && WestButtonUndoes(StateManager::mPlayerActions))
      keys += " / " + texts.GetString("PlayHelp", "UndoButton");
    mHUD->SetWarning(Utils::Replace(texts.GetString("PlayHelp", "DeadBlock"), "\\[UNDO\\]", keys), std::move(dead));
  }
}
