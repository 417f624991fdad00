// The first screen and the one every game returns to: new game, continue, settings,
// highscore, how to play, credits and quit, with the menu music and, if the video settings
// allow it, the dungeon walked behind it.
#pragma once

#include "gui/GUI.h"
#include "gui/MenuNavigator.h"
#include "states/MenuScreen.h"
#include "render/Mesh.h"

#include <SDL3/SDL_timer.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Vellmarch
{
  class MenuBackdrop;
  class Program;
  class TextureHandle;

  class MainMenuState : public MenuScreen
  {
  public:
    static const std::string MenuFile;
    static const std::string ModalDialogFile;

    // ticksPerSecond turns the updates' counter ticks into seconds for the backdrop's walk.
    MainMenuState(StateManager* stateManager, StateContext* context,
                  std::uint64_t ticksPerSecond = SDL_GetPerformanceFrequency());
    ~MainMenuState() override;

    bool HandleInput(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;
    void Enter(std::optional<kelJSON::kelJSONData> data) override;
    void Leave(bool removed) override;

    const GUI& GetGUI() const { return *mGUI; }
    const MenuNavigator& GetNavigator() const { return *mNavigator; }
    // Null while the video settings turn it off, and while the custom levels are open.
    const MenuBackdrop* GetBackdrop() const { return mBackdrop.get(); }

  private:
    // The items, by their position in the menu file.
    enum class Item : int
    {
      NewGame = 0,
      Continue = 1,
      CustomLevels = 2,
      Settings = 3,
      Highscore = 4,
      HowToPlay = 5,
      Credits = 6,
      Quit = 7
    };
    static constexpr int NumberOfItems = 8;
    static constexpr std::uint32_t HowToPlayDialogID = 1;
    static constexpr std::uint32_t HighscoreDialogID = 2;

    MenuNavigator* PointedMenu() override { return mNavigator.get(); }
    // Answers whether the event closed the open dialog.
    bool UpdateModalDialog(const SDL_Event& event);
    void ActivateSelectedItem();
    void OpenModalDialog(std::uint32_t id);
    // Made or let go as the video settings say.
    void FollowBackdropSetting();

    std::unique_ptr<Program> mProgram;
    Mesh mQuadMesh;
    std::unique_ptr<GUI> mGUI;
    std::unique_ptr<MenuNavigator> mNavigator;
    TextureHandle* mModalDialogTexture = nullptr;
    std::string mHighscorePlayerName;
    std::string mHighscoreMapID;
    std::string mHighscoreTotalMoves;
    std::string mHighscoreTotalPushes;
    bool mIsVisible = true;
    std::uint64_t mTicksPerSecond;
    std::unique_ptr<MenuBackdrop> mBackdrop;
  };
}
