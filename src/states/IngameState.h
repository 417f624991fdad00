// The pause menu over the darkened map: resume, settings, how to play and back to the main
// menu (or, over a custom level, back to the level picker). While it is open the play state below is drawn but neither updated nor given events.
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
  class TextureHandle;

  class IngameState : public MenuScreen
  {
  public:
    static const std::string MenuFile;
    static const std::string ModalDialogFile;

    IngameState(StateManager* stateManager, StateContext* context);
    ~IngameState() override;

    bool HandleInput(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;
    void Enter(std::optional<kelJSON::kelJSONData> data) override;
    void Leave(bool removed) override;

    const GUI& GetGUI() const { return *mGUI; }
    const MenuNavigator& GetNavigator() const { return *mNavigator; }

  private:
    MenuNavigator* PointedMenu() override { return mNavigator.get(); }
    // The items, by their position in the menu file.
    enum class Item : int
    {
      Resume = 0,
      Settings = 1,
      HowToPlay = 2,
      MainMenu = 3
    };
    static constexpr int NumberOfItems = 4;
    static constexpr std::uint32_t HowToPlayDialogID = 1;

    // Answers whether the event closed the open dialog.
    bool UpdateModalDialog(const SDL_Event& event);
    void ActivateSelectedItem();

    std::unique_ptr<Program> mProgram;
    Mesh mQuadMesh;
    // Spans the window with identity matrices, wound to face the viewer, for the veil.
    Mesh mBackgroundMesh;
    std::unique_ptr<GUI> mGUI;
    std::unique_ptr<MenuNavigator> mNavigator;
    TextureHandle* mModalDialogTexture = nullptr;
    TextureHandle* mBackgroundTexture = nullptr;
    bool mIsVisible = true;
    // Opened over a level played on its own: the last item leads back to the level picker.
    bool mReturnsToCustomLevels = false;
  };
}
