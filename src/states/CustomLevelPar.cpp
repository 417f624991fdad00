// Keeping the par of the custom level being played.
#include "states/CustomLevelPar.h"

namespace Vellmarch
{
  CustomLevelPar::CustomLevelPar()
  {
    // The kept pars are read once, when this object is built. Par() and StartLevel look them up by
    // key afterwards.
    mPars.Load();
  }

  CustomLevelPar::~CustomLevelPar() = default;

  void CustomLevelPar::StartLevel(const std::string& key, std::shared_ptr<const Rules::Board> board)
  {
    // The previous level's search is destroyed before the key changes. Its outcome can therefore
    // never be recorded under the new level's key.
    mSearch.reset();
    mKey = key;
    mBoard = std::move(board);
    mNotProven = false;
    // A search starts only when no par is kept for this key and a board was given. With a null
    // board there is no search, and Par() stays empty.
    if (!mPars.Find(mKey) && mBoard)
      StartSearch();
  }

  void CustomLevelPar::StartSearch()
  {
    mSearch.reset();
    mSearch = std::make_unique<ParSearch>(mBoard, mTimeLimit);
  }

  void CustomLevelPar::Update()
  {
    if (!mSearch)
      return;
    const std::optional<ParOutcome> outcome = mSearch->Poll();
    if (!outcome)
      return;
    // The search is dropped before its outcome is stored, so IsSearching is false from here on.
    // Any outcome kind other than these two records nothing.
    mSearch.reset();
    if (outcome->kind == ParOutcome::Kind::Proven)
      mPars.Record(mKey, outcome->pushes);
    else if (outcome->kind == ParOutcome::Kind::NotProven)
      mNotProven = true;
  }

  void CustomLevelPar::SetTimeLimit(std::chrono::milliseconds limit)
  {
    mTimeLimit = limit;
    // Only a search that is already running restarts. Otherwise the new limit waits for the next
    // StartLevel.
    if (mSearch)
      StartSearch();
  }

  std::optional<std::uint32_t> CustomLevelPar::Par() const
  {
    // Before any level has started the key is empty, so no par is looked up.
    return mKey.empty() ? std::nullopt : mPars.Find(mKey);
  }
}
