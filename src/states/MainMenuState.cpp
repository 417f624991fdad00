// The main menu.
#include "states/MainMenuState.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "gui/MenuDrawing.h"
#include "gui/MenuSound.h"
#include "kelJSON/kelJSONStream.h"
#include "render/Program.h"
#include "resources/MusicHandle.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "states/MenuBackdrop.h"
#include "text/Font.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"
#include "world/records/SaveGameFiles.h"

#include <glad/gl.h>

#include <algorithm>
#include <stdexcept>

namespace Vellmarch
{
  // Read by GUI::Init in the constructor. Its widgets must come in the order of Item, because
  // ActivateSelectedItem takes a widget's position as its meaning.
  const std::string MainMenuState::MenuFile = "data/base/menus/main_menu.json";
  const std::string MainMenuState::ModalDialogFile = "data/base/menus/main_menu_modal_dialogs.json";

  namespace
  {
    const glm::vec4 VersionColor(128.0f, 60.0f, 0.0f, 255.0f);
    // The settings screen also receives this file name, spelled out again in ActivateSelectedItem
    // as MusicFileName.
    const std::string MenuMusic = "theme.ogg";
    // The localization section for the buttons and for the Version and Author strings.
    const std::string Section = "MainMenu";
    constexpr unsigned AuthorFontSize = 24;

    // A text from the highscore file, drawn exactly as the player typed it.
    std::string Shown(const std::string& utf8Text)
    {
      // The conversion runs each time the dialog is drawn, so the four stored fields stay in the
      // file's UTF-8.
      return Utils::LiteralText(Utils::UTF8ToLatin9(utf8Text));
    }
  }

  // Throws std::runtime_error when the menu file cannot be loaded. The music starts only after the
  // GUI and navigator exist.
  MainMenuState::MainMenuState(StateManager* stateManager, StateContext* context, std::uint64_t ticksPerSecond)
    : MenuScreen(stateManager, context), mTicksPerSecond(ticksPerSecond)
  {
    mModalDialogTexture =
        mContext->resourceManager->GetResource<TextureHandle>(ResourceType::Texture, "MenuModalDialog");
    mProgram = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    mQuadMesh.CreateQuadMesh(true);

    mGUI = std::make_unique<GUI>();
    // Continue and Highscore need their file; the menu only looks, it makes nothing.
    const GUI::EnableConditions conditions = {{"ContinueGame", SaveGameFiles::HasSaveGame},
                                              {"Highscore", SaveGameFiles::HasHighscore}};
    if (!mGUI->Init(MenuFile, conditions))
      throw std::runtime_error("Main menu definition file could not be loaded!");
    // The navigator is given *mGUI. mGUI is declared before mNavigator, so the navigator is
    // destroyed first and never outlives the GUI it was given.
    mNavigator = std::make_unique<MenuNavigator>(mContext, *mGUI);
    mNavigator->SetModalDialogs(GUI::LoadModalDialogs(ModalDialogFile));

    const MusicHandle* music = mContext->resourceManager->GetResource<MusicHandle>(ResourceType::Music, MenuMusic);
    mContext->framework->PlayMusic(music->mMusic.get(), false);
  }

  MainMenuState::~MainMenuState() = default;

  bool MainMenuState::HandleInput(const SDL_Event& event)
  {
    // While any dialog is open, every event goes to it and none reaches the menu items. The bool
    // from UpdateModalDialog is not used here.
    if (mNavigator->IsModalDialogShown())
    {
      UpdateModalDialog(event);
      return false;
    }

    switch (mNavigator->HandleMenuEvent(event))
    {
    case MenuNavigator::Request::Back:
      // Back on the main menu makes the same purge request as Quit.
      RequestStatePurge();
      break;
    case MenuNavigator::Request::Activate:
      // The sound plays even when the item turns out disabled, for example Highscore without a
      // highscore file.
      MenuSound::Play(mContext, MenuSound::Selected);
      ActivateSelectedItem();
      break;
    case MenuNavigator::Request::None:
      break;
    }
    return false;
  }

  bool MainMenuState::UpdateModalDialog(const SDL_Event& event)
  {
    const std::uint32_t id = mNavigator->GetCurrentModalDialog()->id;
    // A dialog with any other id ignores every event here, so it stays open.
    if (id != HowToPlayDialogID && id != HighscoreDialogID)
      return false;
    // Back is checked first so that it closes the dialog without the selection sound. Any other
    // key or button press closes it with the sound. Events that are neither, such as mouse motion,
    // leave it open.
    if (MenuNavigator::IsBack(event))
    {
      mNavigator->CloseModalDialog();
      return true;
    }
    if (!MenuNavigator::IsKeyOrButtonDown(event))
      return false;
    MenuSound::Play(mContext, MenuSound::Selected);
    mNavigator->CloseModalDialog();
    return true;
  }

  void MainMenuState::ActivateSelectedItem()
  {
    // The meaning of an item is its position in the menu file.
    int position = -1;
    // Walking down from the last item leaves position at the lowest index whose id matches. at()
    // throws if the GUI holds fewer than NumberOfItems widgets. With no match, position stays -1,
    // which matches no case below, so nothing happens.
    for (int index = NumberOfItems - 1; index >= 0; --index)
      if (mGUI->mWidgets.at(static_cast<std::size_t>(index))->id == mGUI->mSelectedWidgetID)
        position = index;
    // Only Highscore and How to play check this flag. The other items act even when they are
    // marked disabled.
    const bool enabled = position >= 0 && !mGUI->mWidgets[static_cast<std::size_t>(position)]->isDisabled;

    switch (static_cast<Item>(position))
    {
    case Item::NewGame:
      RequestStateCreation(StateTypes::NewGame);
      break;
    case Item::Continue:
    {
      // The save is read before the purge is requested and is handed to the play state as its
      // entry data.
      kelJSON::kelJSONData saveGame = SaveGameFiles::ReadSaveGame();
      RequestStatePurge();
      RequestStateCreation(StateTypes::Play, saveGame);
      break;
    }
    case Item::CustomLevels:
      // A custom level is played over the menu, which must hold no map of its own meanwhile.
      mBackdrop.reset();
      RequestStateCreation(StateTypes::CustomLevels);
      break;
    case Item::Settings:
    {
      kelJSON::kelJSONData data;
      kelJSON::kelJSONStream().ParseContent(R"({"MusicFileName": "theme.ogg"})", data);
      RequestStateCreation(StateTypes::Settings, data);
      break;
    }
    case Item::Highscore:
      if (enabled)
        OpenModalDialog(HighscoreDialogID);
      break;
    case Item::HowToPlay:
      if (enabled)
        OpenModalDialog(HowToPlayDialogID);
      break;
    case Item::Credits:
      RequestStateCreation(StateTypes::Credits);
      break;
    case Item::Quit:
      RequestStatePurge();
      break;
    }
  }

  void MainMenuState::OpenModalDialog(std::uint32_t id)
  {
    const GUI::ModalDialog* dialog = mNavigator->FindModalDialog(id);
    // An id missing from the dialog file leaves no dialog shown and no highscore file read.
    if (!dialog)
      return;
    if (id == HighscoreDialogID)
    {
      mHighscorePlayerName.clear();
      mHighscoreMapID.clear();
      mHighscoreTotalMoves.clear();
      mHighscoreTotalPushes.clear();
      // Read afresh on each opening, so a score set since the last opening shows. These four
      // fields fill the dialog's placeholders in Render.
      const HighscoreTexts highscore = SaveGameFiles::ReadHighscore();
      mHighscorePlayerName = highscore.playerName;
      mHighscoreMapID = highscore.mapID;
      mHighscoreTotalMoves = highscore.totalMoves;
      mHighscoreTotalPushes = highscore.totalPushes;
    }
    mNavigator->ShowModalDialog(dialog);
  }

  // Only the backdrop moves here. With no backdrop (setting off, or custom levels open) this does
  // nothing.
  bool MainMenuState::Update(const unsigned long long& delta)
  {
    // The screens over the menu let it update; the walk waits until it is seen again.
    if (mBackdrop && mIsVisible)
      mBackdrop->Update(delta);
    return true;
  }

  void MainMenuState::Render()
  {
    // Leave clears mIsVisible, so the menu draws nothing while another screen is over it.
    if (!mIsVisible)
      return;
    Font& font = *mContext->fontManager->GetFont(MenuDrawing::FontSize);
    const float width = static_cast<float>(mContext->framework->mWindowWidth);
    const float height = static_cast<float>(mContext->framework->mWindowHeight);
    // The height of a space in the button font is the line unit used to place the version line.
    const float lineHeight = static_cast<float>(font.GetTextHeight(" "));
    if (mBackdrop)
      mBackdrop->Render(*mProgram);
    // The buttons, texts and dialog are drawn with depth testing off. It is turned back on before
    // returning.
    glDisable(GL_DEPTH_TEST);

    // Hit areas are rebuilt each frame from the buttons as drawn, so they follow the window's
    // size.
    mPointer.Clear();
    float y = MenuDrawing::RenderButtonList(*mContext, *mGUI, font, Section, MenuDrawing::ButtonListSpacing, &mPointer);
    Font& smallFont = *mContext->fontManager->GetFont(AuthorFontSize);
    const float smallLineHeight = static_cast<float>(smallFont.GetTextHeight(" "));
    // With eight items a low window would push the authorship line out of sight; the two
    // lines move up as far as needed to stay inside it.
    y = std::min(y + 4.0f * lineHeight, height - 1.5f * smallLineHeight);
    const LocalizationManager& texts = *mContext->localizationManager;
    font.RenderText(texts.GetString(Section, "Version") + " " + Utils::GameVersion, Font::HorizontalAlignment::Center,
                    Font::VerticalAlignment::None, glm::vec3(0.0f, y, 0.0f), width, height, VersionColor, true);
    // The authorship line goes under the version in a smaller size, so it fits low windows too.
    smallFont.RenderText(texts.GetString(Section, "Author"), Font::HorizontalAlignment::Center,
                         Font::VerticalAlignment::None, glm::vec3(0.0f, y + smallLineHeight, 0.0f), width, height,
                         VersionColor, true);

    const GUI::ModalDialog* dialog = mNavigator->GetCurrentModalDialog();
    // While a dialog is open only the dialog answers the mouse.
    GUI::RenderScreenHelperText(mContext, mProgram.get(), &mQuadMesh, &font, "MainMenuScreenHelp", 1.5f,
                                dialog ? nullptr : &mPointer);
    // The four strings keep the values from the last Highscore opening. The same replacements are
    // passed for whichever dialog is open.
    if (dialog)
      MenuDrawing::RenderDialog(*mContext, mProgram.get(), &mQuadMesh, font, mModalDialogTexture, *dialog,
                                {{"[HIGHSCORE_PLAYER_NAME]", Shown(mHighscorePlayerName)},
                                 {"[HIGHSCORE_MAP_ID]", Shown(mHighscoreMapID)},
                                 {"[HIGHSCORE_TOTAL_MOVES]", Shown(mHighscoreTotalMoves)},
                                 {"[HIGHSCORE_TOTAL_PUSHES]", Shown(mHighscoreTotalPushes)}},
                                &mPointer);
    glEnable(GL_DEPTH_TEST);
  }

  // The data is ignored. Each entry applies the backdrop setting again, so a change made in the
  // settings takes effect, and a backdrop dropped for the custom levels is built again.
  void MainMenuState::Enter(std::optional<kelJSON::kelJSONData>)
  {
    mIsVisible = true;
    FollowBackdropSetting();
  }

  void MainMenuState::FollowBackdropSetting()
  {
    // Dropping the backdrop frees its map. A new one reads its map only after a frame has been
    // drawn, so turning the setting on costs little here.
    if (!mContext->framework->mGameSettings->menuBackdrop)
      mBackdrop.reset();
    else if (!mBackdrop)
      mBackdrop = std::make_unique<MenuBackdrop>(mContext, mTicksPerSecond);
  }

  void MainMenuState::Leave(bool removed)
  {
    // Only a removal stops the music. A screen opened over the menu leaves it playing.
    if (removed)
      mContext->framework->StopMusic(true);
    mIsVisible = false;
  }
}
