// The settings hub: leads to the controls, video and audio menus. It is opened from the
// main menu and from the in-game menu, which tell it the music that is playing; it hands
// that name on to the audio menu, so music switched back on there is the same music.
#pragma once

#include "gui/GUI.h"
#include "gui/MenuNavigator.h"
#include "render/Mesh.h"
#include "states/MenuScreen.h"

#include <memory>
#include <string>

namespace Vellmarch
{
  class Program;

  class SettingsState : public MenuScreen
  {
  public:
    static const std::string MenuFile;

    SettingsState(StateManager* stateManager, StateContext* context);
    ~SettingsState() override;

    bool HandleInput(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;
    // Data, when given, names the music that is playing: {"MusicFileName": name}.
    void Enter(std::optional<kelJSON::kelJSONData> data) override;
    void Leave(bool removed) override;

    const GUI& GetGUI() const { return *mGUI; }
    const MenuNavigator& GetNavigator() const { return *mNavigator; }
    const std::string& GetMusicFileName() const { return mMusicFileName; }
    bool IsVisible() const { return mIsVisible; }

  private:
    MenuNavigator* PointedMenu() override { return mNavigator.get(); }
    // The items, by their position in the menu file.
    enum class Item : int
    {
      Controls = 0,
      Video = 1,
      Audio = 2,
      Gameplay = 3
    };

    std::unique_ptr<Program> mProgram;
    Mesh mQuadMesh;
    std::unique_ptr<GUI> mGUI;
    std::unique_ptr<MenuNavigator> mNavigator;
    std::string mMusicFileName;
    bool mIsVisible = true;
  };
}
