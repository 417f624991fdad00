// Asks for the player's name and starts a new game at the first map. The name of the last
// game is offered; it is typed, or picked letter by letter with the gamepad alone.
#pragma once

#include "gui/GUI.h"
#include "render/Mesh.h"
#include "states/MenuScreen.h"

#include <memory>
#include <string>

namespace Vellmarch
{
  class Font;
  class Program;
  class TextureHandle;

  class NewGameState : public MenuScreen
  {
  public:
    static const std::string MenuFile;

    NewGameState(StateManager* stateManager, StateContext* context);
    ~NewGameState() override;

    bool HandleInput(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;
    void Enter(std::optional<kelJSON::kelJSONData> data) override;
    void Leave(bool removed) override;

    // The typed name, one Latin-9 byte per character.
    const std::string& GetPlayerName() const { return mPlayerName; }
    int GetCursorPosition() const { return mCursorPosition; }
    bool IsCursorVisible() const { return mCursorVisible; }
    bool IsPickingLetters() const { return mPickingLetters; }

  private:
    void StartGame();
    // The field's text with the cursor bar at its position.
    std::string TextFieldText(const glm::vec4& color, bool cursorShown) const;
    void RenderTextField(Font& font, const GUI::Widget& widget, float y);
    void RenderLetterChoices(Font& font, float left, float baseline);

    std::unique_ptr<Program> mProgram;
    Mesh mQuadMesh;
    std::unique_ptr<GUI> mGUI;
    TextureHandle* mTextFieldActiveTexture = nullptr;
    TextureHandle* mTextFieldInactiveTexture = nullptr;
    std::string mPlayerName;
    float mCursorTimer = 0.0f;
    int mCursorPosition = 0;
    bool mIsVisible = true;
    bool mCursorVisible = true;
    // The player picks letters with the D-pad or the arrow keys: the choices are shown.
    bool mPickingLetters = false;
  };
}
