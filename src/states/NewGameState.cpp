// The new-game menu: the player's name.
#include "states/NewGameState.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "gui/MenuDrawing.h"
#include "gui/MenuNavigator.h"
#include "gui/MenuSound.h"
#include "gui/NameLetterPicker.h"
#include "kelJSON/kelJSONStream.h"
#include "render/Program.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "text/Font.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"
#include "world/records/SaveGameFiles.h"

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_keyboard.h>
#include <SDL3/SDL_timer.h>
#include <glad/gl.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <stdexcept>

namespace Vellmarch
{
  // The constructor loads the menu from this file and throws if it cannot be loaded.
  const std::string NewGameState::MenuFile = "data/base/menus/new_game_menu.json";

  namespace
  {
    // The localization section that holds the menu's title and widget labels.
    const std::string Section = "NewGameMenu";
    // Pixels between the field's left edge and the text.
    constexpr float TextFieldMargin = 14.0f;

    // The name of the last game: the save game's, else the highscore's, else none. A file
    // that cannot be read only costs the suggestion.
    std::string LastPlayerName()
    {
      using Reader = std::string (*)();
      // The save game is tried before the highscore, and the first name that is not empty wins.
      const std::pair<std::string, Reader> files[] = {
          {SaveGameFiles::SaveGamePath(), [] { return SaveGameFiles::ReadSaveGame()["PlayerName"].toString(); }},
          {SaveGameFiles::HighscorePath(), [] { return SaveGameFiles::ReadHighscore().playerName; }}};
      for (const auto& [path, read] : files)
      {
        // The error_code overload reports a filesystem failure as false instead of throwing, so
        // that file is simply skipped.
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
          continue;
        try
        {
          // After conversion there is one Latin-9 byte per character, so substr keeps at most
          // MaxTextFieldLength characters. An exception from reading or converting goes to the
          // empty catch, and the next file is tried.
          const std::string name = Utils::UTF8ToLatin9(read());
          if (!name.empty())
            return name.substr(0, static_cast<std::size_t>(GUI::MaxTextFieldLength));
        }
        catch (const std::exception&)
        {
        }
      }
      // If neither file gives a name, the field starts empty.
      return "";
    }

    // Each channel is cut to an int and alpha is dropped. For example, (200.7, 31.2, 0, 1) gives
    // "200,31,0".
    std::string ColorComponents(const glm::vec4& color)
    {
      return std::to_string(static_cast<int>(color.r)) + "," + std::to_string(static_cast<int>(color.g)) + "," +
             std::to_string(static_cast<int>(color.b));
    }
  }

  NewGameState::NewGameState(StateManager* stateManager, StateContext* context)
    : MenuScreen(stateManager, context)
  {
    // The program and the quad mesh are used for the field's picture and for the help line.
    mProgram = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    mQuadMesh.CreateQuadMesh(true);
    mGUI = std::make_unique<GUI>();
    if (!mGUI->Init(MenuFile))
      throw std::runtime_error("New game menu definition file could not be loaded!");
    ResourceManager& resources = *mContext->resourceManager;
    // The two field pictures are looked up by name and kept as plain pointers for RenderTextField.
    mTextFieldActiveTexture = resources.GetResource<TextureHandle>(ResourceType::Texture, "MenuTextfieldActive");
    mTextFieldInactiveTexture = resources.GetResource<TextureHandle>(ResourceType::Texture, "MenuTextfieldInactive");
    mPlayerName = LastPlayerName();
    // The cursor starts after the last character, so typing adds to the suggested name.
    mCursorPosition = static_cast<int>(mPlayerName.size());
  }

  NewGameState::~NewGameState()
  {
    // A purge destroys the screen without Leave; text input must not outlive it.
    if (mContext->framework && mContext->framework->mWindow)
      SDL_StopTextInput(mContext->framework->mWindow.get());
  }

  void NewGameState::Enter(std::optional<kelJSON::kelJSONData>)
  {
    // Text input lets SDL deliver SDL_EVENT_TEXT_INPUT events, which HandleInput passes to the
    // field. The data argument is ignored.
    SDL_StartTextInput(mContext->framework->mWindow.get());
    mIsVisible = true;
  }

  void NewGameState::Leave(bool)
  {
    SDL_StopTextInput(mContext->framework->mWindow.get());
    // Whether or not the screen is removed, it stops taking text and drawing.
    mIsVisible = false;
  }

  bool NewGameState::Update(const unsigned long long& delta)
  {
    // The delta counts performance-counter ticks, so dividing by the frequency gives seconds. At
    // 60 frames a second the timer passes 1 after about 60 frames, so the cursor is one second on
    // and one second off. Resetting to zero drops any overshoot.
    mCursorTimer += static_cast<float>(static_cast<double>(delta) / static_cast<double>(SDL_GetPerformanceFrequency()));
    if (mCursorTimer >= 1.0f)
    {
      mCursorVisible = !mCursorVisible;
      mCursorTimer = 0.0f;
    }
    return true;
  }

  bool NewGameState::HandleInput(const SDL_Event& event)
  {
    // The branches below do not return, so the activation, Escape or East event still goes on to
    // the letter picker and the text field.
    if (MenuNavigator::IsActivation(event))
      StartGame();
    else if (event.type == SDL_EVENT_KEY_DOWN && event.key.scancode == SDL_SCANCODE_ESCAPE && !event.key.repeat)
    {
      // Key repeats are ignored. Only Escape plays the sound; the gamepad's East button leaves
      // without it.
      MenuSound::Play(mContext, MenuSound::Selected);
      RequestStateRemoval();
    }
    else if (event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN && event.gbutton.button == SDL_GAMEPAD_BUTTON_EAST)
      RequestStateRemoval();

    // The name field is always the selected widget.
    GUI::Widget& field = *mGUI->mWidgets.at(0);
    // The first widget is made active on every event; at() throws if the menu file defines no
    // widgets.
    field.isActive = true;
    mGUI->mSelectedWidgetID = field.id;
    // Letters picked with the picker show their choices, and typed text hides them again.
    if (NameLetterPicker::Handle(event, mPlayerName, mCursorPosition))
      mPickingLetters = true;
    else if (event.type == SDL_EVENT_TEXT_INPUT)
      mPickingLetters = false;
    mGUI->UpdateTextField(event, mPlayerName, field.id, mCursorPosition);
    // False keeps every event from the state below.
    return false;
  }

  void NewGameState::StartGame()
  {
    // The name is converted back to UTF-8 and trimmed, so a name of only spaces starts nothing.
    const std::string name = Utils::Trim(Utils::Latin9ToUTF8(mPlayerName));
    if (name.empty())
      return;
    // The name is escaped so that quotes in it cannot break the JSON. For the name Ann, the text
    // reads { "State": "NewGame", "MapID": 1, "PlayerName": "Ann", ... } with both counters at 0.
    const std::string text = "{ \"State\": \"NewGame\", \"MapID\": 1, \"PlayerName\": \"" +
                             kelJSON::kelJSONStream::ConvertToEscapedString(name) +
                             "\", \"TotalMoves\": 0, \"TotalPushes\": 0 }";
    kelJSON::kelJSONData data;
    if (!kelJSON::kelJSONStream().ParseContent(text, data))
      throw std::runtime_error("State data could not be deserialized!");
    // Every state, this one too, is asked to go, and the play state is then asked for with the
    // parsed data.
    RequestStatePurge();
    RequestStateCreation(StateTypes::Play, data);
  }

  void NewGameState::Render()
  {
    // Nothing is drawn while another screen covers this one, that is, between Leave and Enter.
    if (!mIsVisible)
      return;
    Font& font = *mContext->fontManager->GetFont(MenuDrawing::FontSize);
    const LocalizationManager& texts = *mContext->localizationManager;
    const float width = static_cast<float>(mContext->framework->mWindowWidth);
    const float height = static_cast<float>(mContext->framework->mWindowHeight);
    const auto textHeight = [&font](const std::string& text) { return static_cast<float>(font.GetTextHeight(text)); };
    // The menu is drawn flat with depth testing off, and depth testing is turned back on at the
    // end.
    glDisable(GL_DEPTH_TEST);
    // The pointer's record is emptied each frame, so only what this frame draws answers the mouse.
    mPointer.Clear();

    const float total = textHeight(texts.GetString(Section, mGUI->mWidgets.at(0)->labelID)) + textHeight(" ");
    // This centres the block of text. For example, with a height of 720 and a total of 60, y =
    // floor((720 - 30) / 2) = 345, and the title sits one line above that.
    float y = std::floor((height - total * 0.5f) * 0.5f);
    font.RenderText(texts.GetString(Section, "Title"), Font::HorizontalAlignment::Center, Font::VerticalAlignment::None,
                    glm::vec3(0.0f, y - textHeight("\n"), 0.0f), width, height, MenuDrawing::TitleColor, true);
    for (const auto& widget : mGUI->mWidgets)
    {
      texts.GetString(Section, widget->labelID);
      if (widget->type == GUI::WidgetType::TextField)
        RenderTextField(font, *widget, y);
      // Each widget moves the next one down by one line.
      y += textHeight(" ");
    }

    // The help line is handed mPointer so that its hints can be pointed at as well.
    GUI::RenderScreenHelperText(mContext, mProgram.get(), &mQuadMesh, &font, "NewGameMenuScreenHelp", 1.5f, &mPointer);
    glEnable(GL_DEPTH_TEST);
  }

  std::string NewGameState::TextFieldText(const glm::vec4& color, bool cursorShown) const
  {
    // While the cursor is off it is drawn in black, so the text does not move when it blinks.
    const std::string cursor = cursorShown ? "|" : "^C0,0,0^CE|^C" + ColorComponents(color) + "^CE";
    // The cursor is clamped into the name. For example, for "Ann" a position of 5 becomes 3, and
    // the split falls after the last letter.
    const auto split = static_cast<std::size_t>(std::clamp(mCursorPosition, 0, static_cast<int>(mPlayerName.size())));
    // Only the name's parts pass through LiteralText; the cursor's colour markup goes to the font
    // as it stands.
    return Utils::LiteralText(mPlayerName.substr(0, split)) + cursor + Utils::LiteralText(mPlayerName.substr(split));
  }

  void NewGameState::RenderTextField(Font& font, const GUI::Widget& widget, float y)
  {
    const float width = static_cast<float>(mContext->framework->mWindowWidth);
    const float height = static_cast<float>(mContext->framework->mWindowHeight);
    glm::vec4 color = MenuDrawing::WidgetColor(widget);
    TextureHandle* picture = mTextFieldActiveTexture;
    bool cursorShown = mCursorVisible;
    // An inactive field gets the inactive picture and the disabled colour, and shows no cursor.
    if (!widget.isActive)
    {
      picture = mTextFieldInactiveTexture;
      cursorShown = false;
      color = MenuDrawing::DisabledItemColor;
    }

    const auto pictureWidth = static_cast<float>(picture->mWidth);
    const auto pictureHeight = static_cast<float>(picture->mHeight);
    GUI::RenderTexture(mContext->framework, mProgram.get(), &mQuadMesh, picture, 0, pictureWidth, pictureHeight,
                       width * 0.5f, y);
    // The text starts a little inside the picture's frame rather than on it.
    const float left = (width - 2.0f * pictureWidth) * 0.5f + Utils::ScaleSize(TextFieldMargin, width);
    const float baseline = y - Utils::ScaleSize(6.0f, height);
    font.RenderText(TextFieldText(color, cursorShown), Font::HorizontalAlignment::None, Font::VerticalAlignment::None,
                    glm::vec3(left, baseline, 0.0f), pictureWidth, pictureHeight, color, true);
    if (mPickingLetters && widget.isActive)
      RenderLetterChoices(font, left, baseline);
    glEnable(GL_DEPTH_TEST);
  }

  void NewGameState::RenderLetterChoices(Font& font, float left, float baseline)
  {
    // The letters that up and down lead to, above and below the place the cursor is on.
    const auto split = static_cast<std::size_t>(std::clamp(mCursorPosition, 0, static_cast<int>(mPlayerName.size())));
    // This is the letter under the cursor, or a space when the cursor is past the end.
    const char current = split < mPlayerName.size() ? mPlayerName[split] : ' ';
    // The choices stand just right of the cursor bar, so its width is added to that of the text
    // before it.
    const float x = left + static_cast<float>(font.GetTextWidth(Utils::LiteralText(mPlayerName.substr(0, split)) + "|"));
    const float lineHeight = static_cast<float>(font.GetTextHeight(" "));
    const float width = static_cast<float>(mContext->framework->mWindowWidth);
    const float height = static_cast<float>(mContext->framework->mWindowHeight);
    // Turning by +1 shows the choice one line above the text, and turning by -1 one line below.
    const std::vector<std::pair<int, float>> choices = {{+1, baseline - lineHeight}, {-1, baseline + lineHeight}};
    for (const auto& [direction, choiceY] : choices)
    {
      // The gap between two words is a choice too; it shows as a line.
      const char choice = NameLetterPicker::Turn(current, direction);
      font.RenderText(Utils::LiteralText(std::string(1, choice == ' ' ? '_' : choice)),
                      Font::HorizontalAlignment::None, Font::VerticalAlignment::None, glm::vec3(x, choiceY, 0.0f),
                      width, height, MenuDrawing::ItemColor, true);
    }
  }
}
