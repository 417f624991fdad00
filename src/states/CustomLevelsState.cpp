// The picker of the players' own levels.
#include "states/CustomLevelsState.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "gui/MenuDrawing.h"
#include "gui/MenuSound.h"
#include "kelJSON/kelJSONStream.h"
#include "render/Program.h"
#include "resources/MusicHandle.h"
#include "resources/ResourceManager.h"
#include "text/Font.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"
#include "world/import/LevelConverter.h"
#include "world/import/LevelPaste.h"
#include "world/level/LevelIdentity.h"

#include <SDL3/SDL_clipboard.h>
#include <glad/gl.h>

#include <algorithm>

namespace Vellmarch
{
  namespace
  {
    const std::string Section = "CustomLevels";
    const std::string MenuMusic = "theme.ogg";
    const glm::vec4 HeadingColor(128.0f, 128.0f, 128.0f, 255.0f);
    const glm::vec4 MessageColor(230.0f, 90.0f, 70.0f, 255.0f);
    constexpr unsigned ListFontSize = 32;
    constexpr unsigned MessageFontSize = 24;
    constexpr std::size_t ShownMessages = 4;

    // A text from a player's file, drawn exactly as written.
    std::string Shown(const std::string& utf8Text)
    {
      return Utils::LiteralText(Utils::UTF8ToLatin9(utf8Text));
    }
  }

  CustomLevelsState::CustomLevelsState(StateManager* stateManager, StateContext* context,
                                       const std::filesystem::path& folder)
    : MenuScreen(stateManager, context), mFolder(folder), mLibrary(CustomLevelLibrary::Read(folder)),
      mMessages(mLibrary.Messages())
  {
    mProgram = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    mQuadMesh.CreateQuadMesh(true);
    for (std::size_t file = 0; file < mLibrary.Files().size(); ++file)
    {
      const CustomLevelFile& levels = mLibrary.Files()[file];
      auto heading = std::make_shared<GUI::Widget>();
      heading->id = "File" + std::to_string(file);
      heading->isDisabled = true;
      mGUI.mWidgets.push_back(heading);
      mRows.push_back({file, -1});
      for (std::size_t level = 0; level < levels.levels.size(); ++level)
      {
        auto item = std::make_shared<GUI::Widget>();
        item->id = "File" + std::to_string(file) + "Level" + std::to_string(level);
        mGUI.mWidgets.push_back(item);
        mRows.push_back({file, static_cast<int>(level)});
      }
    }
    auto paste = std::make_shared<GUI::Widget>();
    paste->id = "PasteLevel";
    mGUI.mWidgets.push_back(paste);
    mRows.push_back({0, PasteRow});
    mNavigator = std::make_unique<MenuNavigator>(mContext, mGUI);
    mNavigator->UpdateSelection();
  }

  CustomLevelsState::~CustomLevelsState() = default;

  bool CustomLevelsState::HandleInput(const SDL_Event& event)
  {
    // The play state above passes every event down; the picker waits, and the screens
    // below it must not see them either.
    if (!mIsVisible)
      return false;
    if (event.type == SDL_EVENT_KEY_DOWN && !event.key.repeat && event.key.key == SDLK_V && (event.key.mod & SDL_KMOD_CTRL) != 0)
    {
      PasteLevel();
      return false;
    }
    switch (mNavigator->HandleMenuEvent(event))
    {
    case MenuNavigator::Request::Back:
      RequestStateRemoval();
      break;
    case MenuNavigator::Request::Activate:
      if (mRows.empty())
        break;
      MenuSound::Play(mContext, MenuSound::Selected);
      if (mRows[static_cast<std::size_t>(mNavigator->GetCurrentMenuItem())].level == PasteRow)
        PasteLevel();
      else
        PlaySelectedLevel();
      break;
    case MenuNavigator::Request::None:
      break;
    }
    return false;
  }

  void CustomLevelsState::PlaySelectedLevel()
  {
    const Row& row = mRows[static_cast<std::size_t>(mNavigator->GetCurrentMenuItem())];
    if (row.level < 0)
      return;
    const CustomLevelFile& file = mLibrary.Files()[row.file];
    const TextLevel& level = file.levels[static_cast<std::size_t>(row.level)];
    if (!mStyle)
      mStyle = LevelStyle::Load(LevelStyle::DefaultPath);
    std::string document;
    try
    {
      document = LevelConverter::Convert(level, *mStyle);
    }
    catch (const LevelProblem& problem)
    {
      mMessages.push_back(file.fileName + ", level " + std::to_string(level.number) + ", line " +
                          std::to_string(problem.line) + ": " + problem.reason);
      return;
    }
    // The play state takes the map document itself, as text, so nothing is written anywhere.
    const LevelIdentity identity = LevelIdentity::Of(level);
    const std::string text = R"({"State": "CustomLevel", "ContentKey": ")" + identity.key + R"(", "FormerKey": ")" +
                             LevelText::ContentKey(level) + R"(", "KeySymmetry": ")" +
                             std::to_string(identity.symmetry.Code()) + R"("})";
    kelJSON::kelJSONData data;
    if (!kelJSON::kelJSONStream().ParseContent(text, data))
    {
      mMessages.push_back(file.fileName + ", level " + std::to_string(level.number) + ": the map cannot be built");
      return;
    }
    const auto insertText = [&data](const char* key, std::string value)
    {
      data.insert(key, std::make_shared<kelJSON::kelJSONData>(kelJSON::kelJSONDataType::String,
                                                              std::in_place_index<kelJSON::kelJSONValueIndex::Text>,
                                                              std::move(value)));
    };
    insertText("MapDocument", std::move(document));
    insertText("LevelName", LevelText::DisplayName(level, file.fileName));
    mPlaying = true;
    RequestStateCreation(StateTypes::Play, data);
  }

  void CustomLevelsState::PasteLevel()
  {
    char* clipboard = SDL_GetClipboardText();
    const std::string text = clipboard ? clipboard : "";
    SDL_free(clipboard);
    PastedLevels pasted = LevelPaste::Store(text, mFolder);
    if (!pasted.file)
    {
      // Shown first, where the player looks after pasting.
      mMessages.insert(mMessages.begin(), pasted.messages.begin(), pasted.messages.end());
      return;
    }
    // A picker that reads the folder again, with the cursor on the new file.
    kelJSON::kelJSONData data(kelJSON::kelJSONDataType::Object);
    data.insert("Select", std::make_shared<kelJSON::kelJSONData>(kelJSON::kelJSONDataType::String,
                                                                 std::in_place_index<kelJSON::kelJSONValueIndex::Text>,
                                                                 pasted.file->filename().string()));
    RequestStateRemoval();
    RequestStateCreation(StateTypes::CustomLevels, data);
  }

  bool CustomLevelsState::Update(const unsigned long long&)
  {
    return false;
  }

  int CustomLevelsState::FirstVisibleRow(int visibleRows) const
  {
    const int rows = static_cast<int>(mRows.size());
    if (visibleRows <= 0 || rows <= visibleRows)
      return 0;
    return std::clamp(mNavigator->GetCurrentMenuItem() - visibleRows / 2, 0, rows - visibleRows);
  }

  void CustomLevelsState::Render()
  {
    if (!mIsVisible)
      return;
    Font& font = *mContext->fontManager->GetFont(MenuDrawing::FontSize);
    const float width = static_cast<float>(mContext->framework->mWindowWidth);
    const float height = static_cast<float>(mContext->framework->mWindowHeight);
    const float lineHeight = static_cast<float>(font.GetTextHeight(" "));
    const LocalizationManager& texts = *mContext->localizationManager;
    glDisable(GL_DEPTH_TEST);
    mPointer.Clear();

    font.RenderText(texts.GetString(Section, "Title"), Font::HorizontalAlignment::Center, Font::VerticalAlignment::None,
                    glm::vec3(0.0f, 1.5f * lineHeight, 0.0f), width, height, MenuDrawing::TitleColor, true);
    float listTop = 2.5f * lineHeight;
    const float listBottom = height * (mMessages.empty() ? 0.72f : 0.56f);
    if (mLibrary.Files().empty())
    {
      Font& small = *mContext->fontManager->GetFont(ListFontSize);
      const float y = listTop + static_cast<float>(small.GetTextHeight(" "));
      small.RenderText(texts.GetString(Section, "Empty"), Font::HorizontalAlignment::Center,
                       Font::VerticalAlignment::None, glm::vec3(0.0f, y, 0.0f), width, height, MenuDrawing::ItemColor,
                       true);
      small.RenderText(texts.GetString(Section, "Folder"), Font::HorizontalAlignment::Center,
                       Font::VerticalAlignment::None,
                       glm::vec3(0.0f, y + static_cast<float>(small.GetTextHeight(" ")), 0.0f), width, height,
                       HeadingColor, true);
      listTop = y + static_cast<float>(small.GetTextHeight(" "));
    }
    RenderList(listTop, listBottom);
    if (!mMessages.empty())
      RenderMessages(listBottom);

    GUI::RenderScreenHelperText(mContext, mProgram.get(), &mQuadMesh, &font, "CustomLevelsScreenHelp", 1.5f, &mPointer);
    glEnable(GL_DEPTH_TEST);
  }

  void CustomLevelsState::RenderList(float top, float bottom)
  {
    Font& font = *mContext->fontManager->GetFont(ListFontSize);
    const float width = static_cast<float>(mContext->framework->mWindowWidth);
    const float height = static_cast<float>(mContext->framework->mWindowHeight);
    const float lineHeight = static_cast<float>(font.GetTextHeight(" "));
    const int visible = std::max(1, static_cast<int>((bottom - top) / lineHeight));
    const int first = FirstVisibleRow(visible);
    const int last = std::min(static_cast<int>(mRows.size()), first + visible);
    float y = top + lineHeight;
    for (int index = first; index < last; ++index, y += lineHeight)
    {
      const Row& row = mRows[static_cast<std::size_t>(index)];
      const GUI::Widget& widget = *mGUI.mWidgets[static_cast<std::size_t>(index)];
      if (row.level >= 0 || row.level == PasteRow)
      {
        const std::string label =
          row.level == PasteRow ? mContext->localizationManager->GetString(Section, "Paste")
                                : Shown(mLibrary.Files()[row.file].levels[static_cast<std::size_t>(row.level)].title);
        const std::string text = widget.isActive ? "[ " + label + " ]" : label;
        font.RenderText(text, Font::HorizontalAlignment::Center, Font::VerticalAlignment::None,
                        glm::vec3(0.0f, y, 0.0f), width, height, MenuDrawing::WidgetColor(widget), true);
        mPointer.AddText(index, MenuPointer::Part::Item, font, text, Font::HorizontalAlignment::Center, 0.0f, y, width);
        continue;
      }
      font.RenderText(Shown(mLibrary.Files()[row.file].fileName), Font::HorizontalAlignment::Center,
                      Font::VerticalAlignment::None, glm::vec3(0.0f, y, 0.0f), width, height, HeadingColor, true);
    }
  }

  void CustomLevelsState::RenderMessages(float top)
  {
    Font& font = *mContext->fontManager->GetFont(MessageFontSize);
    const float width = static_cast<float>(mContext->framework->mWindowWidth);
    const float height = static_cast<float>(mContext->framework->mWindowHeight);
    const float lineHeight = static_cast<float>(font.GetTextHeight(" "));
    const LocalizationManager& texts = *mContext->localizationManager;
    float y = top + lineHeight;
    font.RenderText(texts.GetString(Section, "Skipped"), Font::HorizontalAlignment::Center,
                    Font::VerticalAlignment::None, glm::vec3(0.0f, y, 0.0f), width, height, MenuDrawing::TitleColor,
                    true);
    const std::size_t shown = std::min(mMessages.size(), ShownMessages);
    for (std::size_t i = 0; i < shown; ++i)
    {
      y += lineHeight;
      font.RenderText(Shown(mMessages[i]), Font::HorizontalAlignment::Center, Font::VerticalAlignment::None,
                      glm::vec3(0.0f, y, 0.0f), width, height, MessageColor, true);
    }
    if (mMessages.size() > shown)
      font.RenderText("+ " + std::to_string(mMessages.size() - shown) + " " + texts.GetString(Section, "More"),
                      Font::HorizontalAlignment::Center, Font::VerticalAlignment::None,
                      glm::vec3(0.0f, y + lineHeight, 0.0f), width, height, MessageColor, true);
  }

  void CustomLevelsState::Enter(std::optional<kelJSON::kelJSONData> data)
  {
    mIsVisible = true;
    if (data && data->contains("Select"))
    {
      const std::string selected = (*data)["Select"].toString();
      for (std::size_t index = 0; index < mRows.size(); ++index)
        if (mRows[index].level == 0 && mLibrary.Files()[mRows[index].file].fileName == selected)
        {
          mNavigator->SetCurrentMenuItem(static_cast<int>(index));
          mNavigator->UpdateSelection();
          break;
        }
    }
    if (!mPlaying)
      return;
    // The play state stopped the menu music when it went.
    mPlaying = false;
    const MusicHandle* music = mContext->resourceManager->GetResource<MusicHandle>(ResourceType::Music, MenuMusic);
    mContext->framework->PlayMusic(music->mMusic.get(), false);
  }

  void CustomLevelsState::Leave(bool)
  {
    mIsVisible = false;
  }
}
