// The settings menu: for now it lists the settings pages and goes back.
#pragma once

#include "core/State.h"
#include "gui/GUI.h"
#include "gui/MenuNavigator.h"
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
    void Enter(std::optional<kelJSON::kelJSONData> data) override;
    void Leave(bool removed) override;

  private:
    std::unique_ptr<Program> mProgram;
    Mesh mQuadMesh;
    std::unique_ptr<GUI> mGUI;
    std::unique_ptr<MenuNavigator> mNavigator;
    bool mIsVisible = true;
  };
}
