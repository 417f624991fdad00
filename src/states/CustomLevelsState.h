// The picker of the players' own levels: lists the level files of the "levels" folder with
// their levels by title, scrolling when the list is long, and the messages of the levels
// that were skipped. The chosen level is played on its own above the picker, which shows
// again when the level is completed or left from the pause menu. The last entry, or Ctrl+V,
// pastes a level from the clipboard into a new file of the folder and opens the picker on it.
#pragma once

#include "gui/GUI.h"
#include "gui/MenuNavigator.h"
#include "render/Mesh.h"
#include "states/MenuScreen.h"
#include "world/import/CustomLevelLibrary.h"
#include "world/import/LevelStyle.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  class Program;

  class CustomLevelsState : public MenuScreen
  {
  public:
    // A line of the list: a file's heading (level -1), one of its levels, or the paste entry.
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
    // "Select": the name of a file whose first level the cursor starts on.
    void Enter(std::optional<kelJSON::kelJSONData> data) override;
    void Leave(bool removed) override;

    const CustomLevelLibrary& GetLibrary() const { return mLibrary; }
    const std::vector<Row>& GetRows() const { return mRows; }
    // The library's messages and those of levels that could not be built when chosen.
    const std::vector<std::string>& GetMessages() const { return mMessages; }
    const MenuNavigator& GetNavigator() const { return *mNavigator; }
    // The first row drawn, so that the selected row stays in view.
    int FirstVisibleRow(int visibleRows) const;

  private:
    MenuNavigator* PointedMenu() override { return mNavigator.get(); }
    // Under the level being played, the picker waits.
    bool TakesPointer() const override { return mIsVisible; }
    void PlaySelectedLevel();
    void PasteLevel();
    void RenderList(float top, float bottom);
    void RenderMessages(float top);

    std::filesystem::path mFolder;
    std::unique_ptr<Program> mProgram;
    Mesh mQuadMesh;
    GUI mGUI;
    std::unique_ptr<MenuNavigator> mNavigator;
    CustomLevelLibrary mLibrary;
    std::vector<Row> mRows;
    std::vector<std::string> mMessages;
    std::optional<LevelStyle> mStyle;
    // A level was handed to the play state; its end brings the menu music back.
    bool mPlaying = false;
    bool mIsVisible = true;
  };
}
