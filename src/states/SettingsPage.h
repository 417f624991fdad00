// What the settings pages (audio, video, controls, gameplay) share: their menu file read
// into widgets, the drawing program and quad, the mouse, and the start and end of a frame.
#pragma once

#include "gui/GUI.h"
#include "gui/MenuNavigator.h"
#include "gui/SettingsRows.h"
#include "render/Mesh.h"
#include "states/MenuScreen.h"

#include <memory>
#include <string>

namespace Vellmarch
{
  class Font;
  class LocalizationManager;
  class Program;

  class SettingsPage : public MenuScreen
  {
  public:
    ~SettingsPage() override;

    // The page stands alone over the screens below it.
    bool Update(const unsigned long long& delta) override;

    const GUI& GetGUI() const { return *mGUI; }
    const MenuNavigator& GetNavigator() const { return *mNavigator; }

  protected:
    // Throws "<pageName> menu definition file could not be loaded!" when the file cannot be
    // read. The page makes its navigator once its widgets are settled.
    SettingsPage(StateManager* stateManager, StateContext* context, const std::string& menuFile,
                 const std::string& pageName, std::string helperID, const GUI::EnableConditions& conditions = {});

    MenuNavigator* PointedMenu() override { return mNavigator.get(); }

    struct Frame
    {
      Font& font;
      const LocalizationManager& texts;
      float width;
      float height;
      // The height of one line of the menu font.
      float lineHeight;
      SettingsRows::Painter painter;
    };

    // Depth test off and last frame's places forgotten.
    Frame BeginFrame();
    // The title of the page's section, centred, standing on the baseline.
    static void RenderTitle(const Frame& frame, const std::string& section, float baseline);
    // The control hints, which the mouse can click unless a dialog is open.
    void RenderHints(const Frame& frame, bool clickable);
    // The clickable hints; depth test on again.
    void EndFrame(const Frame& frame);

    std::unique_ptr<Program> mProgram;
    Mesh mQuadMesh;
    std::unique_ptr<GUI> mGUI;
    std::unique_ptr<MenuNavigator> mNavigator;

  private:
    std::string mHelperID;
  };
}
