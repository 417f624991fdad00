// The picker of the players' own levels: each level file of the "levels" folder is a pack,
// shown by its title and how many of its levels are solved, folded or unfolded; an unfolded
// pack lists its levels with a solved mark and their bests, and beside the list the plan of
// the highlighted level is drawn as the plan view draws it. Progress is found by each
// level's identity, so renamed, re-ordered or shared levels keep their marks. The picker
// opens on the last level played; the chosen level is played on its own above it, and after
// it is solved the map-completed screen may go on with the pack's next level.
// Ctrl+C copies the highlighted level with its best solution; Ctrl+V (or the last entry)
// pastes levels into a new file of the folder, and checks the solutions pasted with them,
// or a solution alone against the highlighted level, keeping those that solve.
#pragma once

#include "gui/GUI.h"
#include "gui/MenuNavigator.h"
#include "render/Mesh.h"
#include "states/MenuScreen.h"
#include "world/import/CustomLevelLibrary.h"
#include "world/import/LevelStyle.h"
#include "world/records/MapBests.h"
#include "world/records/SolutionBook.h"
#include "world/view/PlanLayout.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  class PlanPainter;
  class PlanTexture;
  class Program;

  class CustomLevelsState : public MenuScreen
  {
  public:
    // A line of the list: a pack's heading (level -1), one of its levels, or the paste entry.
    struct Row
    {
      std::size_t file = 0;
      int level = -1;
    };
    static constexpr int PasteRow = -2;

    CustomLevelsState(StateManager* stateManager, StateContext* context,
                      const std::filesystem::path& folder = FileLocations::PlayerPath(CustomLevelLibrary::FolderName));
    ~CustomLevelsState() override;

    bool HandleInput(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;
    // "Select": the name of a file whose first level the cursor starts on; "Notice": a line
    // to show (the solutions checked with a paste). "NextLevel": the index of the level of
    // the pack just played to play next, as the map-completed screen asks.
    void Enter(std::optional<kelJSON::kelJSONData> data) override;
    void Leave(bool removed) override;

    const CustomLevelLibrary& GetLibrary() const { return mLibrary; }
    const std::vector<Row>& GetRows() const { return mRows; }
    const Row& CurrentRow() const { return mRows[static_cast<std::size_t>(mNavigator->GetCurrentMenuItem())]; }
    // The library's messages and those of levels that could not be built when chosen.
    const std::vector<std::string>& GetMessages() const { return mMessages; }
    // The answer to the last copy or paste, or the solution check's words.
    const std::string& GetNotice() const { return mNotice; }
    const MenuNavigator& GetNavigator() const { return *mNavigator; }
    // The first row drawn, so that the selected row stays in view.
    int FirstVisibleRow(int visibleRows) const;

    bool IsUnfolded(std::size_t file) const { return mUnfolded[file]; }
    bool IsSolved(std::size_t file, std::size_t level) const { return mSolved[file][level]; }
    std::size_t SolvedCount(std::size_t file) const;
    std::optional<MapBests::Best> BestOf(std::size_t file, std::size_t level) const;
    // The heading's count, "<solved> / <levels>".
    std::string CountText(std::size_t file) const;

    // The highlighted level's plan as last drawn, and where; null before a level was drawn.
    const PlanTexture* GetPreview() const { return mPreview.get(); }
    const PlanLayout& GetPreviewLayout() const { return mPreviewLayout; }

  private:
    MenuNavigator* PointedMenu() override { return mNavigator.get(); }
    // Under the level being played, the picker waits.
    bool TakesPointer() const override { return mIsVisible; }

    // The rows of the packs as they are folded, the cursor put on the row of that file and
    // level (the heading for -1), or the nearest row before where it was.
    void BuildRows(std::size_t file, int level);
    void MoveTo(int row);
    void SetFolded(std::size_t file, bool unfolded, int cursorLevel);
    // Home, End, the page keys and the shoulder buttons, Left and Right on the packs; true
    // when the event was one of them.
    bool HandleListKeys(const SDL_Event& event);
    void Activate();
    // The last level played, when the folder still holds it.
    void OpenOnLastPlayed();
    void ReadProgress();
    // The level played, or watched by its kept solution of fewest "Moves" or "Pushes".
    void PlayLevel(std::size_t file, std::size_t level, const std::string& watch = "");
    // W or the pad's North on a level: its kept solution watched in first person.
    static bool IsWatchPress(const SDL_Event& event);
    void WatchLevel(bool fewestPushes);
    void CopyLevel();
    void Paste();
    // A solution alone, checked against the highlighted level.
    void CheckSolutionAlone(const std::string& solution);
    void UpdatePreview(const Row& row);
    void RenderList(float left, float right, float top, float bottom);
    void RenderPreview(float left, float right, float top, float bottom);
    void RenderMessages(float top);

    std::filesystem::path mFolder;
    std::unique_ptr<Program> mProgram;
    Mesh mQuadMesh;
    GUI mGUI;
    std::unique_ptr<MenuNavigator> mNavigator;
    CustomLevelLibrary mLibrary;
    std::vector<Row> mRows;
    std::vector<bool> mUnfolded;
    std::vector<std::vector<bool>> mSolved;
    MapBests mBests;
    SolutionBook mSolutions;
    std::vector<std::string> mMessages;
    std::string mNotice;
    std::optional<LevelStyle> mStyle;
    // The rows the list showed last, one page.
    int mPageRows = 10;
    std::unique_ptr<PlanPainter> mPainter;
    std::unique_ptr<PlanTexture> mPreview;
    PlanLayout mPreviewLayout;
    // The size of the box the preview is drawn in, in pixels.
    glm::vec2 mPreviewBox{1.0f};
    // The level the preview shows, made again only when another is highlighted.
    std::optional<std::pair<std::size_t, int>> mPreviewOf;
    // A level was handed to the play state; its end brings the menu music back.
    bool mPlaying = false;
    std::size_t mPlayingFile = 0;
    bool mIsVisible = true;
  };
}
