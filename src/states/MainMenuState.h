// The first screen and the one every game returns to: new game, continue, settings,
// highscore, how to play, credits and quit, with the menu music.
#pragma once

#include "gui/GUI.h"
#include "gui/MenuNavigator.h"
#include "states/MenuScreen.h"
#include "render/Mesh.h"

#include <memory>
#include <string>

namespace Vellmarch
{
  class Program;
  class TextureHandle;

  class MainMenuState : public MenuScreen
  {
  public:
    static const std::string MenuFile;
    static const std::string ModalDialogFile;

    MainMenuState(StateManager* stateManager, StateContext* context);
    ~MainMenuState() override;

    bool HandleInput(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;
    void Enter(std::optional<kelJSON::kelJSONData> data) override;
    void Leave(bool removed) override;

    const GUI& GetGUI() const { return *mGUI; }
    const MenuNavigator& GetNavigator() const { return *mNavigator; }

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
  };
}
