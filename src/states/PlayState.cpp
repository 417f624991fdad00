// The play state: map starts, input, updates, drawing and the screen flow.
#include "states/PlayState.h"

#include "core/StateContext.h"
#include "core/StateManager.h"
#include "framework/Framework.h"
#include "kelJSON/kelJSONStream.h"
#include "render/Program.h"
#include "resources/ConfigHandle.h"
#include "resources/MusicHandle.h"
#include "resources/ResourceManager.h"
#include "text/Utils.h"
#include "states/CustomLevelPar.h"
#include "states/DeadBlockWarning.h"
#include "states/PlanPointer.h"
#include "states/PlayHelp.h"
#include "states/SolutionCheckText.h"
#include "states/ViewPointer.h"
#include "world/map/ChapterList.h"
#include "world/view/HUD.h"
#include "world/view/SurfaceProgram.h"
#include "world/play/HintSearch.h"
#include "world/map/Map.h"
#include "world/play/Player.h"
#include "world/records/MapBests.h"
#include "world/map/MapManager.h"
#include "world/play/MoveHistory.h"
#include "world/play/PlayedLevel.h"
#include "world/play/PointedWalk.h"
#include "world/play/SolutionPlayback.h"
#include "world/records/ParTable.h"
#include "world/records/SaveGameFiles.h"
#include "world/records/SolutionBook.h"
#include "world/level/LevelIdentity.h"
#include "world/rules/Direction.h"
#include "text/LocalizationManager.h"

#include <SDL3/SDL_clipboard.h>

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    // StartMap plays this whenever no map entry gives a chapter.
    const std::string GameMusic = ChapterList::DefaultMusic;
    // Handed to LoadFromDocument when a custom level is read.
    const std::string DefinitionBasePath = "data/base/";
    // A custom level is the only map of its game.
    constexpr unsigned CustomLevelMapID = 1;

    // Stored in 32 bits, as the counters are.
    std::uint32_t NumberOf(const kelJSON::kelJSONData& data, const char* key)
    {
      // The text is parsed as a long long and narrowed modulo 2^32, so "57" gives 57. Text with no
      // leading number makes std::stoll throw, and Enter lets the exception out.
      return static_cast<std::uint32_t>(std::stoll(data[key].toString()));
    }

    // The completed screen takes every value as text.
    void InsertText(kelJSON::kelJSONData& data, const char* key, const std::string& text)
    {
      // The node is a String holding the text, inserted under the key.
      data.insert(key, std::make_shared<kelJSON::kelJSONData>(kelJSON::kelJSONDataType::String,
                                                              std::in_place_index<kelJSON::kelJSONValueIndex::Text>, text));
    }
  }

  // mMap stays null until Enter starts a map, which is why Update, Render and Enter check it
  // first.
  PlayState::PlayState(StateManager* stateManager, StateContext* context, std::uint64_t ticksPerSecond)
    : State(stateManager, context), mHelp(std::make_unique<PlayHelp>(context)),
      mWarning(std::make_unique<DeadBlockWarning>(context)), mPointer(std::make_unique<PlanPointer>()),
      mViewPointer(std::make_unique<ViewPointer>(context)), mWalk(std::make_unique<PointedWalk>()), mTicksPerSecond(ticksPerSecond)
  {
    // Presses left active by the screen before must not move the player on the first update.
    ClearActions();
    mMapManager = std::make_unique<MapManager>();
    // Init's result is the map count. Map IDs run from 1 to this number, as Enter's ++ and <= test
    // show.
    mNumberOfMaps = mMapManager->Init(
        mContext->resourceManager->GetResource<ConfigHandle>(ResourceType::ConfigFile, "MapListConfigFile"));
    // Other states reach the map list through the context. The destructor clears the pointer
    // again.
    mContext->mapManager = mMapManager.get();
    mChapters = std::make_unique<ChapterList>();
    mChapters->Init(mContext->resourceManager->GetResource<ConfigHandle>(ResourceType::ConfigFile,
                                                                         ChapterList::ResourceName));
    mBests = std::make_unique<MapBests>();
    // Bests, pars and solutions are read once here and kept for the whole play state.
    mBests->Load();
    mPars = std::make_unique<ParTable>();
    mPars->Load();
    mSolutions = std::make_unique<SolutionBook>();
    mSolutions->Load();
  }

  // A state that never started a map has nothing to save. SaveProgress skips custom levels on its
  // own.
  PlayState::~PlayState()
  {
    if (mMap)
      SaveProgress();
    mContext->framework->StopMusic(true);
    // Nothing may reach the HUD and the map list through the context once they are gone.
    if (mContext->hud == mHUD.get())
      mContext->hud = nullptr;
    if (mContext->mapManager == mMapManager.get())
      mContext->mapManager = nullptr;
  }

  // Worked example: totals 100 moves and 40 pushes, map 3 of 10 solved in 20 moves and 5 pushes,
  // gives map 4 with totals 120 and 45 and current counts 0. The same on map 10 of 10 keeps map 10
  // and sets gameCompleted.
  GameProgress PlayState::Progress() const
  {
    GameProgress progress;
    progress.mapID = mMap->GetMapID();
    progress.playerName = mMap->GetPlayer()->mName;
    progress.totalMoves = mTotalMoves;
    progress.totalPushes = mTotalPushes;
    progress.currentMoves = mMap->GetPlayer()->GetMoves();
    progress.currentPushes = mMap->GetPlayer()->GetPushes();
    // True only once Enter has advanced the ID past the last map.
    progress.gameCompleted = mCurrentMapID > mNumberOfMaps;
    // While a solved map is watched again, its counts are the player's, not those of the replay.
    if (mOwnCompletion)
    {
      progress.currentMoves = mOwnCompletion->moves;
      progress.currentPushes = mOwnCompletion->pushes;
    }
    // Once the game is completed, Enter has already added the last map's counts into the totals,
    // so adding them again here would count them twice.
    if ((!mMapCompleted && !mOwnCompletion) || mGameCompleted)
      return progress;
    // Solved, with the next map not begun yet: the game already stands at the next map's start.
    progress.totalMoves += progress.currentMoves;
    progress.totalPushes += progress.currentPushes;
    if (mCurrentMapID < mNumberOfMaps)
    {
      progress.mapID = mCurrentMapID + 1;
      progress.currentMoves = 0;
      progress.currentPushes = 0;
    }
    else
      progress.gameCompleted = true;
    return progress;
  }

  void PlayState::ClearActions()
  {
    for (auto& [type, action] : StateManager::mPlayerActions)
      action.active = false;
  }

  // mCurrentMapID is set first, because CurrentMapKey and StartMap read it during the load. A
  // missing entry or a failing load throws to the caller.
  void PlayState::LoadMap(const unsigned long long& elapsed, unsigned mapID)
  {
    mCurrentMapID = mapID;
    if (mCustomLevel)
    {
      LoadCustomMap(elapsed);
      return;
    }
    MapEntry* entry = mMapManager->GetMapEntry(mapID);
    if (!entry)
      throw std::runtime_error("Could not find map entry with ID " + std::to_string(mapID) + "!");
    // Assigning frees whatever map this entry held before. mMap is a plain pointer into the entry,
    // so it stays valid only while the entry keeps this map.
    entry->map = std::make_unique<Map>(mContext, mTicksPerSecond);
    mMap = entry->map.get();
    // Must follow the assignment of mMap, since it reads the camera of the new map.
    ApplyCameraSettings();
    if (!mMap->LoadFromFile(entry->id, entry->filePath + entry->fileName, entry->sourceFilePath,
                            mContext->resourceManager, StateManager::mPlayerActions, elapsed))
      throw std::runtime_error("Could not load map with ID " + std::to_string(mapID) + "!");
    StartMap();
  }

  // The document is parsed again from mCustomMapText on each load, so a restart starts from the
  // level as handed in.
  void PlayState::LoadCustomMap(const unsigned long long& elapsed)
  {
    // A restart lets the level's old map go before the new one is read.
    mCustomMap.reset();
    mCustomMap = std::make_unique<Map>(mContext, mTicksPerSecond);
    mMap = mCustomMap.get();
    ApplyCameraSettings();
    kelJSON::kelJSONData document;
    if (!kelJSON::kelJSONStream().ParseContent(mCustomMapText, document))
      throw std::runtime_error("Could not load custom level " + mCustomLevelKey + "!");
    // Only fills the name when Enter was given none. A restart keeps the first name.
    if (mCustomLevelName.empty())
      mCustomLevelName = document["Name"].toString();
    // The title as the player wrote it, drawn letter for letter by the HUD.
    const std::string title = Utils::LiteralText(Utils::UTF8ToLatin9(document["Name"].toString()));
    if (!mMap->LoadFromDocument(CustomLevelMapID, title, std::move(document), DefinitionBasePath, mContext->resourceManager,
                                StateManager::mPlayerActions, elapsed))
      throw std::runtime_error("Could not load custom level " + mCustomLevelKey + "!");
    mMap->SettleBlocksOnGoals();
    StartMap();
  }

  // Called at the end of both loaders, so the walking style, the zeroed counts and the music
  // follow every map load, restarts included.
  void PlayState::StartMap()
  {
    ApplyWalkingStyle();
    mMap->GetPlayer()->mMoves = 0;
    mMap->GetPlayer()->mPushes = 0;
    // Each chapter has its own music; a custom level plays the first chapter's.
    const MapEntry* entry = mCustomLevel ? nullptr : mMapManager->GetMapEntry(mCurrentMapID);
    const std::string& musicName = entry ? mChapters->MusicOf(entry->chapter) : GameMusic;
    const MusicHandle* music = mContext->resourceManager->GetResource<MusicHandle>(ResourceType::Music, musicName);
    mContext->framework->PlayMusic(music->mMusic.get(), false);
  }

  // HUD, history, walk and playback are all rebuilt here around the new map. The helpers then
  // start in order: help first, warning, the plan pointer (which takes help) and the view pointer
  // (which takes the plan pointer). PlayedLevel comes last, because it reads the loaded map and
  // its key.
  void PlayState::ResetMap(const std::string& playerName, const unsigned long long& elapsed, unsigned mapID)
  {
    // The name may belong to the player of the map that LoadMap replaces.
    std::string name = playerName;
    // A restart keeps the plan open; a new map after the completed screen starts without it.
    const bool planShown = IsPlanShown();
    // The old map's HUD and history go before the new map is read, so that a large level
    // never holds both at once.
    if (mContext->hud == mHUD.get())
      mContext->hud = nullptr;
    mHUD.reset();
    mHistory.reset();
    // The old walk and pace are dropped before LoadMap, because StartMap picks the walking style
    // from mPlayback and mPointedPace.
    mWalk = std::make_unique<PointedWalk>();
    mPointedPace = false;
    // A restart ends the watching, and the play is the player's own again.
    mPlayback.reset();
    mWatched = false;
    mPlayedLevel.reset();
    LoadMap(elapsed, mapID);
    mMap->GetPlayer()->mName = std::move(name);
    mHUD = std::make_unique<HUD>(mContext, mMap);
    mHUD->Init();
    mHUD->SetPlanShown(planShown);
    mContext->hud = mHUD.get();
    mHistory = std::make_unique<MoveHistory>();
    mHelp->StartMap(*mMap, *mHUD);
    mWarning->StartMap(*mMap, *mHUD);
    mPointer->StartMap(*mMap, *mHUD, *mHelp);
    mViewPointer->StartMap(*mMap, *mHUD, *mPointer);
    mMapCompleted = false;
    // A custom level carries its key symmetry code and its own name. A listed map uses the default
    // symmetry and the map's title.
    mPlayedLevel = PlayedLevel::Of(*mMap, CurrentMapKey(),
                                   mCustomLevel ? GridSymmetry::FromCode(mCustomKeySymmetry) : GridSymmetry{},
                                   mCustomLevel ? mCustomLevelName : mMap->GetTitle());
  }

  // Precedence: a running playback wins over a pointed way, which wins over normal stepping. The
  // two flags are hold-to-walk and remember-press, as the last branch fills them.
  void PlayState::ApplyWalkingStyle()
  {
    const GameSettings& settings = *mContext->framework->mGameSettings;
    if (mPlayback)
      mMap->SetWalkingStyle({mPlayback->Pace(), false, false});
    else if (mPointedPace)
      // A pointed way neither keeps walking on held keys nor remembers presses: a press stops it.
      mMap->SetWalkingStyle({PointedWalkPace(settings.pointedWalkSpeed, settings.stepSpeed), false, false});
    else
      mMap->SetWalkingStyle({StepPace(settings.stepSpeed), settings.holdToWalk, settings.rememberPress});
  }

  bool PlayState::IsWalkingPointedWay() const
  {
    return mWalk->IsWalking();
  }

  // A missing way (nothing to walk to) or a missing history (no map started yet) leaves everything
  // as it is.
  void PlayState::Walk(std::optional<PointedWay> way)
  {
    if (!way || !mHistory)
      return;
    mWalk->Start(way->plan, std::move(way->cells), way->pushTo);
    mPointedPace = true;
    ApplyWalkingStyle();
  }

  // Runs each update and goes back to the normal pace once the pointed way has ended. It does
  // nothing while a way is still walking or when none was started.
  void PlayState::EndPointedWalkWhenDone()
  {
    if (!mPointedPace || mWalk->IsWalking())
      return;
    mPointedPace = false;
    ApplyWalkingStyle();
  }

  // Only held is cleared. An action marked active by a press still fires once.
  void PlayState::ReleaseHeldActions()
  {
    for (auto& [type, action] : StateManager::mPlayerActions)
      action.held = false;
  }

  // Every action sharing the input changes with it. A key event is matched on scancode against
  // action.key, a button event on button against action.button. Down events set held and up events
  // clear it.
  void PlayState::HoldActions(const SDL_Event& event)
  {
    const bool key = event.type == SDL_EVENT_KEY_DOWN || event.type == SDL_EVENT_KEY_UP;
    const bool down = event.type == SDL_EVENT_KEY_DOWN || event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    // Only key and gamepad button events reach this, so gbutton is read only for pad events.
    const int input = key ? static_cast<int>(event.key.scancode) : static_cast<int>(event.gbutton.button);
    for (auto& [type, action] : StateManager::mPlayerActions)
      if ((key ? action.key : action.button) == input)
        action.held = down;
  }

  // Example: a 1920x1080 window gives an aspect ratio of 1920/1080, about 1.78.
  void PlayState::ApplyCameraSettings()
  {
    Camera& camera = *mMap->GetPlayerCamera();
    const Framework& framework = *mContext->framework;
    camera.SetFieldOfView(static_cast<float>(framework.mGameSettings->fov));
    camera.SetViewportAspectRatio(static_cast<float>(framework.mWindowWidth) /
                                  static_cast<float>(framework.mWindowHeight));
  }

  // Four ways in: a watch request, a fresh custom level, a new or continued game, or a return from
  // a screen above. The first three start a map, and the last resumes or advances the one in play.
  void PlayState::Enter(std::optional<kelJSON::kelJSONData> data)
  {
    // WatchSolvedMap itself ignores the request unless a map stands completed and the game is not
    // over.
    if (data && !data->contains("State") && data->contains("Watch"))
    {
      ReleaseHeldActions();
      WatchSolvedMap((*data)["Watch"].toString());
      return;
    }
    // Data without a "State" comes from a screen above as it goes.
    if (data && data->contains("State"))
    {
      const std::string state = (*data)["State"].toString();
      if (state == "CustomLevel")
      {
        // Must be set before ResetMap, since LoadMap picks LoadCustomMap by this flag.
        mCustomLevel = true;
        mCustomMapText = (*data)["MapDocument"].toString();
        mCustomLevelKey = (*data)["ContentKey"].toString();
        // A missing code and text that holds no number both give 0.
        mCustomKeySymmetry = data->contains("KeySymmetry") ? std::atoi((*data)["KeySymmetry"].toString().c_str()) : 0;
        if (data->contains("FormerKey"))
          mBests->CarryOver((*data)["FormerKey"].toString(), mCustomLevelKey);
        // Without a name of its own the level is named by its map's title when loaded.
        mCustomLevelName = data->contains("LevelName") ? (*data)["LevelName"].toString() : "";
        // Kept as a copy and handed on unchanged in CompletedScreenData.
        if (data->contains("Pack"))
          mCustomPack = (*data)["Pack"];
        ClearActions();
        ResetMap("", 0, CustomLevelMapID);
        ApplyCameraSettings();
        // Made after ResetMap, because StartLevel takes the board of the PlayedLevel built there.
        mCustomPar = std::make_unique<CustomLevelPar>();
        mCustomPar->StartLevel(mCustomLevelKey, mPlayedLevel ? mPlayedLevel->SharedBoard() : nullptr);
        // Watching needs the map and played level that ResetMap just built.
        if (data->contains("Watch"))
          StartWatching((*data)["Watch"].toString());
        // Returns before the resume steps below. LoadCustomMap has already applied the camera, and
        // StartMap the walking style.
        return;
      }
      if (state != "NewGame" && state != "ContinueGame")
        throw std::runtime_error("No valid play state: " + state);
      // A new game takes its totals and map ID straight from the data.
      mTotalMoves = NumberOf(*data, "TotalMoves");
      mTotalPushes = NumberOf(*data, "TotalPushes");
      std::uint32_t mapID = NumberOf(*data, "MapID");
      std::string name = (*data)["PlayerName"].toString();
      // A continued game escapes the name and replaces the map ID and totals with the point worked
      // out from the save data and the highscore document.
      if (state == "ContinueGame")
      {
        name = Utils::UTF8ToUnicodeEscape(name);
        const ContinuePoint point =
          SaveGameFiles::ContinueFrom(*data, SaveGameFiles::ReadHighscoreDocument(), mNumberOfMaps);
        mapID = point.mapID;
        mTotalMoves = point.totalMoves;
        mTotalPushes = point.totalPushes;
      }
      ClearActions();
      ResetMap(name, 0, mapID);
      // The chapter card is a screen above this one. When it closes, Enter runs again with data
      // lacking "State", and with the map not completed it stops after the camera and walking
      // settings.
      ShowChapterCardOnNewChapter();
    }
    // Back from a screen above: keys let go meanwhile sent their releases there, and the
    // gameplay settings may have changed.
    ReleaseHeldActions();
    if (!mMap)
      return;
    ApplyCameraSettings();
    ApplyWalkingStyle();

    // Not completed means a plain return from a pause menu or a card.
    if (!mMapCompleted)
      return;
    if (mCustomLevel)
    {
      // Back from the map-completed screen: the level was all there was to play; the
      // screen's choice goes on to the picker.
      mLeaving = true;
      // The completed screen's data goes on with the removal.
      RequestStateRemoval(std::move(data));
      return;
    }
    if (mGameCompleted)
    {
      // Back from the game-over screen; a pause menu closed before it came changes nothing.
      if (mGameOverRequested)
      {
        mLeaving = true;
        RequestStateRemoval();
      }
      return;
    }
    // Worked example: a total of 100 moves and map 5 solved in 30 gives a total of 130 and map 6.
    // After a re-watch, mOwnCompletion holds the player's 30, so the replay's counts never reach
    // the totals.
    ClearActions();
    mTotalMoves += mOwnCompletion ? mOwnCompletion->moves : mMap->GetPlayer()->GetMoves();
    mTotalPushes += mOwnCompletion ? mOwnCompletion->pushes : mMap->GetPlayer()->GetPushes();
    mOwnCompletion.reset();
    ++mCurrentMapID;
    // Past the last map, the map stays completed, and the next Update asks for the game-over
    // screen.
    if (mCurrentMapID <= mNumberOfMaps)
    {
      ResetMap(mMap->GetPlayer()->mName, 0, mCurrentMapID);
      ShowChapterCardOnNewChapter();
    }
    else
      mGameCompleted = true;
  }

  bool PlayState::WantsPointer() const
  {
    return IsPlanShown() || mViewPointer->IsMouseInUse();
  }

  // The chapter number travels as text, as InsertText stores it.
  void PlayState::ShowChapterCardOnNewChapter()
  {
    if (!mMapManager->EntersNewChapter(mCurrentMapID))
      return;
    kelJSON::kelJSONData data(kelJSON::kelJSONDataType::Object);
    InsertText(data, "Chapter", std::to_string(mMapManager->GetMapEntry(mCurrentMapID)->chapter));
    RequestStateCreation(StateTypes::ChapterCard, data);
  }

  // False before any map has built a HUD.
  bool PlayState::IsPlanShown() const
  {
    return mHUD && mHUD->IsPlanShown();
  }

  // Hiding the plan also clears the plan pointer, so no chosen block or cursor outlives it.
  void PlayState::ShowPlan(bool shown)
  {
    if (!mHUD)
      return;
    mHUD->SetPlanShown(shown);
    if (!shown)
      mPointer->Clear();
    mStateManager->ShowPointerForTop();
  }

  // Called from Escape or East, and from losing the mouse or the focus.
  void PlayState::OpenIngameMenu()
  {
    // The plan is never drawn under a menu, and a pointed way waits for no one.
    ShowPlan(false);
    // A watched move ends when play goes on; the watching waits.
    if (mPlayback)
      mPlayback->Pause();
    else
      mWalk->Stop();
    if (mCustomLevel)
    {
      kelJSON::kelJSONData data;
      // The menu is told to return to the custom level list.
      kelJSON::kelJSONStream().ParseContent(R"({"ReturnTo": "CustomLevels"})", data);
      RequestStateCreation(StateTypes::Ingame, data);
      return;
    }
    RequestStateCreation(StateTypes::Ingame);
  }

  // Returns true for every event. Key repeats start no press, while key and button releases only
  // update held.
  bool PlayState::HandleEvents(const SDL_Event& event)
  {
    switch (event.type)
    {
    case SDL_EVENT_KEY_DOWN:
      if (!event.key.repeat)
        HandlePress(event);
      break;
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
      HandlePress(event);
      break;
    case SDL_EVENT_KEY_UP:
    case SDL_EVENT_GAMEPAD_BUTTON_UP:
      HoldActions(event);
      break;
    case SDL_EVENT_MOUSE_MOTION:
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
      HandleMouse(event);
      break;
    case SDL_EVENT_GAMEPAD_AXIS_MOTION:
      HandleStick(event);
      break;
    case SDL_EVENT_WINDOW_MOUSE_LEAVE:
    case SDL_EVENT_WINDOW_FOCUS_LOST:
      OpenIngameMenu();
      break;
    default:
      break;
    }
    return true;
  }

  // The order decides who gets a press: watching, then stopping a pointed way, then Escape or
  // East, then the plan keys, then shortcuts, and only then the bound actions. While the plan
  // shows, its arrows and Return never reach the actions.
  void PlayState::HandlePress(const SDL_Event& event)
  {
    if (mPlayback)
    {
      HandleWatchPress(event);
      return;
    }
    const bool key = event.type == SDL_EVENT_KEY_DOWN;
    if (mViewPointer->KeysUsed())
      mStateManager->ShowPointerForTop();
    // Any press stops a pointed way after the step under way, and does nothing else.
    if (mWalk->IsWalking())
    {
      mWalk->Stop();
      return;
    }
    // Escape, or the pad's East, drops a chosen block, then closes the plan, and opens the
    // pause menu otherwise.
    if (key ? event.key.scancode == SDL_SCANCODE_ESCAPE : event.gbutton.button == SDL_GAMEPAD_BUTTON_EAST)
    {
      if (mPointer->DropChoice())
        return;
      if (IsPlanShown())
        ShowPlan(false);
      else
        OpenIngameMenu();
      return;
    }
    if (IsPlanShown() && HandlePlanPress(event))
      return;
    if (const auto shortcut = ShortcutOf(event, StateManager::mPlayerActions))
    {
      HandleShortcut(*shortcut);
      return;
    }
    // Every action on this input becomes active, and HoldActions then marks it held as well.
    const int input = key ? static_cast<int>(event.key.scancode) : static_cast<int>(event.gbutton.button);
    for (auto& [type, action] : StateManager::mPlayerActions)
      if ((key ? action.key : action.button) == input)
        action.active = true;
    HoldActions(event);
  }

  // Called only with key-down or button-down events. It returns true when the press moved the
  // cursor or started a way, and other presses fall through to the shortcuts.
  bool PlayState::HandlePlanPress(const SDL_Event& event)
  {
    std::optional<Rules::Direction> way;
    bool go = false;
    if (event.type == SDL_EVENT_KEY_DOWN)
      switch (event.key.scancode)
      {
      case SDL_SCANCODE_UP:
        way = Rules::Direction::North;
        break;
      case SDL_SCANCODE_DOWN:
        way = Rules::Direction::South;
        break;
      case SDL_SCANCODE_LEFT:
        way = Rules::Direction::West;
        break;
      case SDL_SCANCODE_RIGHT:
        way = Rules::Direction::East;
        break;
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_KP_ENTER:
        go = true;
        break;
      default:
        break;
      }
    else
      switch (event.gbutton.button)
      {
      case SDL_GAMEPAD_BUTTON_DPAD_UP:
        way = Rules::Direction::North;
        break;
      case SDL_GAMEPAD_BUTTON_DPAD_DOWN:
        way = Rules::Direction::South;
        break;
      case SDL_GAMEPAD_BUTTON_DPAD_LEFT:
        way = Rules::Direction::West;
        break;
      case SDL_GAMEPAD_BUTTON_DPAD_RIGHT:
        way = Rules::Direction::East;
        break;
      case SDL_GAMEPAD_BUTTON_SOUTH:
        go = true;
        break;
      default:
        break;
      }
    if (way)
    {
      // The direction becomes a one-cell step that moves the plan cursor.
      const Rules::Step step = Rules::StepOf(*way);
      mPointer->MoveCursor({step.dx, step.dy});
    }
    else if (go)
      Walk(mPointer->Go());
    return way || go;
  }

  // The mouse does nothing while a solution is watched. A click stops a pointed way and does
  // nothing else. Right drops the chosen block, left clicks the cell under the pointer in the plan
  // or the view, and other buttons do nothing.
  void PlayState::HandleMouse(const SDL_Event& event)
  {
    if (mPlayback)
      return;
    const bool motion = event.type == SDL_EVENT_MOUSE_MOTION;
    const glm::vec2 pixel = motion ? glm::vec2(event.motion.x, event.motion.y) : glm::vec2(event.button.x, event.button.y);
    if (mViewPointer->MouseMoved(pixel))
      mStateManager->ShowPointerForTop();
    if (!motion && mWalk->IsWalking())
    {
      mWalk->Stop();
      return;
    }
    if (motion)
    {
      // In the view the pointed cell follows the pointer at each update, as the view moves.
      if (IsPlanShown())
        mPointer->PointAt(pixel);
      return;
    }
    if (event.button.button == SDL_BUTTON_RIGHT)
      mPointer->DropChoice();
    else if (event.button.button == SDL_BUTTON_LEFT)
      ClickCell(IsPlanShown() ? mPointer->CellAt(pixel) : mViewPointer->CellAt(pixel));
  }

  // Works with hysteresis: a push past 16000 moves the cursor one cell, and the axis must fall
  // below 8000 before it moves again. Example: 20000 moves, 12000 does nothing, 5000 resets, and
  // 20000 again moves once more. Other axes, and the stick with the plan hidden, are ignored.
  void PlayState::HandleStick(const SDL_Event& event)
  {
    // Far enough out that a resting stick never moves the cursor.
    constexpr int Threshold = 16000;
    const bool alongX = event.gaxis.axis == SDL_GAMEPAD_AXIS_LEFTX;
    if (!IsPlanShown() || (!alongX && event.gaxis.axis != SDL_GAMEPAD_AXIS_LEFTY))
      return;
    // Index 0 tracks the x axis and index 1 the y axis, each with its own reset.
    bool& out = mStickOut[alongX ? 0 : 1];
    const int value = event.gaxis.value;
    if (std::abs(value) < Threshold / 2)
      out = false;
    if (out || std::abs(value) < Threshold)
      return;
    out = true;
    const int sign = value > 0 ? 1 : -1;
    mPointer->MoveCursor(alongX ? glm::ivec2(sign, 0) : glm::ivec2(0, sign));
  }

  // Without a history no map has started, so every shortcut is ignored.
  void PlayState::HandleShortcut(PlayShortcut shortcut)
  {
    if (!mHistory)
      return;
    switch (shortcut)
    {
    case PlayShortcut::Undo:
      mHistory->Ask(MoveHistory::Request::Undo);
      break;
    case PlayShortcut::Redo:
      mHistory->Ask(MoveHistory::Request::Redo);
      break;
    case PlayShortcut::Hint:
      // Asked again while its marks show, the hint is carried out.
      if (mHelp->HintedPush())
        CarryOutHint();
      else
        mHelp->AskHint();
      break;
    case PlayShortcut::CarryOutHint:
      CarryOutHint();
      break;
    case PlayShortcut::Screenshot:
      mHelp->AskScreenshot();
      break;
    case PlayShortcut::Plan:
      ShowPlan(!IsPlanShown());
      break;
    case PlayShortcut::Copy:
      CopyLevel();
      break;
    case PlayShortcut::Paste:
      PasteSolution();
      break;
    }
  }

  void PlayState::SetHintTimeLimit(std::chrono::milliseconds limit)
  {
    mHelp->SetHintTimeLimit(limit);
  }

  bool PlayState::IsHintSearching() const
  {
    return mHelp->IsHintSearching();
  }

  HintSearch* PlayState::GetHintSearch() const
  {
    return mHelp->GetHintSearch();
  }

  // Without a hinted push, the player is told why. Otherwise the plan pointer gives the way to the
  // hinted push, and it is walked.
  void PlayState::CarryOutHint()
  {
    if (!mHelp->HintedPush())
      mHelp->SayWhyNoHintedPush();
    else
      Walk(mPointer->HintedWay());
  }

  bool PlayState::BearsHintMark(glm::ivec2 cell) const
  {
    return mHelp->IsHintedBlock(cell);
  }

  // A missing cell is passed on as is, and the pointer decides what that means.
  void PlayState::ClickCell(std::optional<glm::ivec2> cell)
  {
    Walk(mPointer->ClickCell(cell));
  }

  // An empty key means a missing entry, and nothing is recorded for it.
  std::string PlayState::CurrentMapKey() const
  {
    if (mCustomLevel)
      return mCustomLevelKey;
    const MapEntry* entry = mMapManager->GetMapEntry(mCurrentMapID);
    return entry ? entry->fileName : std::string();
  }

  // Record reports whether this completion set a new best, and Find then reads the stored best
  // after it. A custom level takes its par from mCustomPar, while other maps look theirs up in the
  // table.
  std::optional<PlayState::CompletionBests> PlayState::RecordBests(std::uint32_t moves, std::uint32_t pushes)
  {
    const std::string key = CurrentMapKey();
    if (key.empty())
      return std::nullopt;
    const bool newBest = mBests->Record(key, moves, pushes);
    return CompletionBests{*mBests->Find(key), newBest, mCustomPar ? mCustomPar->Par() : mPars->Find(key)};
  }

  // Example: 40 counted moves with 38 filed moves records nothing. A custom level's letters are
  // turned to the orientation of its key before they are stored.
  void PlayState::RecordSolution()
  {
    const std::string key = CurrentMapKey();
    if (key.empty())
      return;
    const std::vector<Rules::SolutionMove> moves = mHistory->DoneMoves();
    // Every counted move must be on file, or the letters would not solve the map.
    if (moves.size() != mMap->GetPlayer()->GetMoves())
      return;
    std::string letters = Rules::WriteSolution(moves);
    if (mCustomLevel)
      letters = LevelIdentity{key, GridSymmetry::FromCode(mCustomKeySymmetry)}.ToKeyOrientation(letters);
    mSolutions->Record(key, letters);
  }

  void PlayState::SaveProgress() const
  {
    if (!mCustomLevel)
      SaveGameFiles::WriteProgress(Progress());
  }

  // Every value is text, "true" and "false" included. A pack is sent instead of LastMap, so a
  // level from a pack never reports being the last map.
  kelJSON::kelJSONData PlayState::CompletedScreenData(std::uint32_t moves, std::uint32_t pushes,
                                                      const std::optional<CompletionBests>& bests) const
  {
    kelJSON::kelJSONData data(kelJSON::kelJSONDataType::Object);
    InsertText(data, "MapID", std::to_string(mCurrentMapID));
    InsertText(data, "Moves", std::to_string(moves));
    InsertText(data, "Pushes", std::to_string(pushes));
    if (bests)
    {
      InsertText(data, "BestMoves", std::to_string(bests->best.moves));
      InsertText(data, "BestPushes", std::to_string(bests->best.pushes));
      InsertText(data, "NewBest", bests->newBest ? "true" : "false");
      // A custom level whose par is still unproven shows the localized note in place of a number.
      if (bests->par)
        InsertText(data, "Par", std::to_string(*bests->par));
      else if (mCustomPar && mCustomPar->NotProven())
        InsertText(data, "Par", mContext->localizationManager->GetString("MapCompletedBests", "ParNotProven"));
    }
    if (mCustomLevel)
      InsertText(data, "LevelName", Utils::LiteralText(Utils::UTF8ToLatin9(mCustomLevelName)));
    if (mCustomPack)
      data.insert("Pack", std::make_shared<kelJSON::kelJSONData>(*mCustomPack));
    else if (mCurrentMapID >= mNumberOfMaps)
      InsertText(data, "LastMap", "true");
    return data;
  }

  // The order matters: bests and solution are recorded before the playback is dropped and before
  // progress is saved, and the screen is requested last with the counts taken at the start.
  void PlayState::HandMapToCompletedScreen()
  {
    mMapCompleted = true;
    ShowPlan(false);
    mHelp->DropHint();
    const std::uint32_t moves = mMap->GetPlayer()->GetMoves();
    const std::uint32_t pushes = mMap->GetPlayer()->GetPushes();
    // A completion with watched moves in it keeps no bests and no solution: they are not the
    // player's own.
    std::optional<CompletionBests> bests;
    if (!mWatched)
    {
      bests = RecordBests(moves, pushes);
      RecordSolution();
      mOwnCompletion.reset();
    }
    // Watching ends here whether or not the completion was watched.
    mPlayback.reset();
    mHUD->SetReplayLine("");
    // Written now, so no way out of the game from here on loses the solved map.
    SaveProgress();
    RequestStateCreation(StateTypes::MapCompleted, CompletedScreenData(moves, pushes, bests));
  }

  // Completion is checked first, so no input moves a solved map. History brackets each map update
  // with BeforeUpdate and AfterUpdate. The playback, then the walk, prepare input before the map
  // steps. The helpers update after the move.
  bool PlayState::Update(const unsigned long long& delta)
  {
    if (mLeaving || !mMap)
      return true;
    if (mCustomPar)
      mCustomPar->Update();
    if (mMap->MapCompleted())
    {
      if (!mGameCompleted)
        HandMapToCompletedScreen();
      else
      {
        ShowPlan(false);
        mGameOverRequested = true;
        RequestStateCreation(StateTypes::GameOver);
      }
      return true;
    }
    mHistory->BeforeUpdate(*mMap);
    if (mPlayback)
      mPlayback->BeforeUpdate(*mMap, *mWalk, *mHistory);
    mWalk->BeforeUpdate(*mMap, StateManager::mPlayerActions, *mHistory);
    EndPointedWalkWhenDone();
    // The map's update returns true when a restart is asked.
    const bool restart = mMap->Update(StateManager::mPlayerActions, delta);
    mHistory->AfterUpdate(*mMap);
    // After a restart request the step is not continued, since the map is about to be reloaded.
    if (!restart)
      ContinueMoving(delta);
    mHelp->Update();
    mWarning->Update();
    mViewPointer->Update();
    mPointer->Update();
    ShowReplayLine();
    // A restart asked in the update that completes the map comes too late to undo it.
    if (restart && mMap->MapCompleted())
      ClearActions();
    else if (restart)
    {
      ClearActions();
      ResetMap(mMap->GetPlayer()->mName, 0, mCurrentMapID);
    }
    return true;
  }

  void PlayState::ContinueMoving(const unsigned long long& delta)
  {
    // The step that has just ended is filed; a step that follows it at once gets its own record.
    mHistory->NoteStartPose(*mMap);
    Player& player = *mMap->GetPlayer();
    // A pointed way queues its next step the moment the last one ends, so the walk goes on without
    // a pause between steps.
    if (mWalk->IsWalking() && player.HasMovementEnded())
      if (const std::optional<Utils::PlayerActionType> next = mWalk->NextWithoutPause(*mMap, *mHistory))
        player.QueuePress(*next);
    // History notes the pose again only when the map really moved on here.
    if (mMap->ContinueMoving(StateManager::mPlayerActions, delta))
      mHistory->AfterUpdate(*mMap);
  }

  // Any kind other than "Pushes" plays the fewest-moves solution.
  void PlayState::StartWatching(const std::string& kind)
  {
    const SolutionBook::Entry* entry = mPlayedLevel ? mSolutions->Find(mPlayedLevel->Key()) : nullptr;
    if (!entry)
    {
      mHelp->ShowMessage("Replay", "NoSolution");
      return;
    }
    const SolutionBook::Solution& kept = kind == "Pushes" ? entry->fewestPushes : entry->fewestMoves;
    // Checked from the start before a move is made, so a solution that does not fit this
    // level is never half shown.
    const Rules::SolutionCheck check =
        Rules::CheckSolution(mPlayedLevel->Board(), mPlayedLevel->FromKept(kept.letters), Rules::LetterCase::MustMatch);
    if (!check.Solved())
    {
      mHelp->ShowMessage("Replay", "DoesNotFit");
      return;
    }
    std::vector<Rules::SolutionMove> moves;
    moves.reserve(check.letters.size());
    // Upper-case letters set the move's second field, and lower-case letters clear it.
    for (const char letter : check.letters)
      moves.push_back({*Rules::DirectionOfLetter(letter), std::isupper(static_cast<unsigned char>(letter)) != 0});
    ShowPlan(false);
    mPlayback = std::make_unique<SolutionPlayback>(std::move(moves));
    mPlayback->TogglePlaying();
    // Makes the coming completion skip bests and solution, as HandMapToCompletedScreen checks.
    mWatched = true;
    ApplyWalkingStyle();
    ShowReplayLine();
  }

  // Restarts the solved map and watches the kept solution on it. The player's counts from the real
  // solve are saved in mOwnCompletion first, so the totals stay right.
  void PlayState::WatchSolvedMap(const std::string& kind)
  {
    if (!mMap || !mMapCompleted || mGameCompleted)
      return;
    // The game already stands past this map: the counts that took it there stay.
    if (!mOwnCompletion)
      mOwnCompletion = MapBests::Best{mMap->GetPlayer()->GetMoves(), mMap->GetPlayer()->GetPushes()};
    ClearActions();
    ResetMap(mMap->GetPlayer()->mName, 0, mCurrentMapID);
    ApplyCameraSettings();
    StartWatching(kind);
  }

  // Escape or East opens the menu, which pauses the playback. Other presses count only as replay
  // commands, so the player cannot move while watching.
  void PlayState::HandleWatchPress(const SDL_Event& event)
  {
    if (event.type == SDL_EVENT_KEY_DOWN ? event.key.scancode == SDL_SCANCODE_ESCAPE
                                         : event.gbutton.button == SDL_GAMEPAD_BUTTON_EAST)
    {
      OpenIngameMenu();
      return;
    }
    const std::optional<ReplayCommand> command = ReplayCommandOf(event);
    if (!command)
      return;
    switch (*command)
    {
    case ReplayCommand::PlayPause:
      mPlayback->TogglePlaying();
      break;
    case ReplayCommand::Forward:
      mPlayback->AskStepForward();
      break;
    case ReplayCommand::Back:
      mPlayback->AskStepBack();
      break;
    case ReplayCommand::Faster:
      mPlayback->Faster();
      ApplyWalkingStyle();
      break;
    case ReplayCommand::Slower:
      mPlayback->Slower();
      ApplyWalkingStyle();
      break;
    case ReplayCommand::TakeOver:
      TakeOver();
      break;
    }
    // After TakeOver, mPlayback is gone, and this returns at once.
    ShowReplayLine();
  }

  // The map and history stay as the playback left them, and the player goes on from there at the
  // normal pace.
  void PlayState::TakeOver()
  {
    // The moves made so far stay in the undo history; a move under way ends as usual.
    mPlayback.reset();
    mHUD->SetReplayLine("");
    ApplyWalkingStyle();
  }

  // Example: with 12 of 80 moves made at speed 2, [MOVE], [MOVES] and [SPEED] become 12, 80 and 2
  // in the localized text.
  void PlayState::ShowReplayLine()
  {
    if (!mPlayback)
      return;
    // A playback that no longer fits the board ends with a message, and the player takes over.
    if (mPlayback->HasFailed())
    {
      mHelp->ShowMessage("Replay", "DoesNotFit");
      TakeOver();
      return;
    }
    const std::string text = mContext->localizationManager->GetString("Replay", mPlayback->IsPlaying() ? "Playing" : "Paused");
    mHUD->SetReplayLine(Utils::Replace(
        Utils::Replace(Utils::Replace(text, "\\[MOVE\\]", std::to_string(mPlayback->MovesMade())), "\\[MOVES\\]",
                       std::to_string(mPlayback->MoveCount())),
        "\\[SPEED\\]", std::to_string(mPlayback->Speed())));
  }

  // The message tells whether the copied text included a kept solution for this level.
  void PlayState::CopyLevel()
  {
    if (!mPlayedLevel)
    {
      mHelp->ShowMessage("Share", "CannotCopy");
      return;
    }
    const std::string text = mPlayedLevel->ShareText(*mSolutions);
    // SDL3 reports success as true, so false means nothing was copied.
    if (!SDL_SetClipboardText(text.c_str()))
    {
      mHelp->ShowMessage("Share", "CopyFailed");
      return;
    }
    mHelp->ShowMessage("Share", mSolutions->Find(mPlayedLevel->Key()) ? "CopiedWithSolution" : "Copied");
  }

  void PlayState::PasteSolution()
  {
    char* clipboard = SDL_GetClipboardText();
    const std::string text = clipboard ? clipboard : "";
    // The clipboard text is freed right after it is copied into text, before any return below.
    SDL_free(clipboard);
    if (!mPlayedLevel)
    {
      mHelp->ShowMessage("Share", "NoSolutionPasted");
      return;
    }
    const PlayedLevel::PastedCheck pasted = mPlayedLevel->CheckPasted(text, *mSolutions);
    if (!pasted.found)
      mHelp->ShowMessage("Share", "NoSolutionPasted");
    else
      mHelp->ShowText(SolutionCheckText(*mContext->localizationManager, pasted.check));
  }

  void PlayState::SetParTimeLimit(std::chrono::milliseconds limit)
  {
    if (mCustomPar)
      mCustomPar->SetTimeLimit(limit);
  }

  // The map is drawn first, then the view pointer and HUD over it. Help's frame step comes after
  // everything has been drawn.
  void PlayState::Render()
  {
    if (!mMap)
      return;
    // The map is drawn with its own surface shader, whose fast path needs these start values.
    const Program& mapProgram = mMap->GetProgram();
    PrepareSurfaceProgram(mapProgram, mMap->GetPlayerCamera()->Matrix());
    mMap->Render(mapProgram);
    mViewPointer->Render();
    mHUD->RenderUI(mStateManager);
    mHelp->AfterFrame();
  }
}
