// The credits: the game's team and the libraries it uses, rising from the bottom of a
// black window until they have left its top, or until the player goes back.
#pragma once

#include "states/MenuScreen.h"
#include "render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace Vellmarch
{
  class Program;
  class TextureHandle;

  // A click anywhere goes back as Escape does.
  class CreditsState : public MenuScreen
  {
  public:
    // Pixels per second.
    static constexpr float ScrollSpeed = 50.0f;

    CreditsState(StateManager* stateManager, StateContext* context);
    ~CreditsState() override;

    bool HandleInput(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;

    const std::vector<std::string>& GetLines() const { return mLines; }
    float GetScrollPosition() const { return mScrollPosition; }
    float GetEndPosition() const { return mEndPosition; }

  private:
    std::unique_ptr<Program> mProgram;
    Mesh mBackgroundMesh;
    TextureHandle* mBackgroundTexture = nullptr;
    std::vector<std::string> mLines;
    // Minus the height of all lines: the scroll ends below it.
    float mEndPosition = 0.0f;
    // The baseline of the first line, in window pixels.
    float mScrollPosition = 0.0f;
  };
}
