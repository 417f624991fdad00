// The settings hub: leads to the controls, video and audio menus. It is opened from the
// main menu and from the in-game menu, which tell it the music that is playing; it hands
// that name on to the audio menu, so music switched back on there is the same music.
#pragma once

#include "core/State.h"
#include "gui/GUI.h"
#include "gui/MenuNavigator.h"
#include "gui/MenuPointer.h"
#include "render/Mesh.h"

#include <memory>
#include <string>

namespace Vellmarch
{
  class Program;

  class SettingsState : public State
  {
  public:
    static const std::string MenuFile;

    SettingsState(StateManager* stateManager, StateContext* context);
    ~SettingsState() override;

    bool HandleEvents(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;
    // Data, when given, names the music that is playing: {"MusicFileName": name}.
    void Enter(std::optional<kelJSON::kelJSONData> data) override;
    void Leave(bool removed) override;

    const GUI& GetGUI() const { return *mGUI; }
    const MenuNavigator& GetNavigator() const { return *mNavigator; }
    // Where the items were drawn last, for the mouse.
    const MenuPointer& GetPointer() const { return mPointer; }
    const std::string& GetMusicFileName() const { return mMusicFileName; }
    bool IsVisible() const { return mIsVisible; }

  private:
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
    MenuPointer mPointer;
    std::string mMusicFileName;
    bool mIsVisible = true;
  };
}
