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
#include "resources/TextureHandle.h"
#include "states/SolutionCheckText.h"
#include "text/Font.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"
#include "world/import/LevelConverter.h"
#include "world/import/LevelPaste.h"
#include "world/level/LevelIdentity.h"
#include "world/level/LevelShare.h"
#include "world/records/CheckedSolution.h"
#include "world/records/LastPlayedLevel.h"
#include "world/records/PackProgress.h"
#include "world/view/LevelPlan.h"
#include "world/view/PlanPainter.h"
#include "world/view/PlanTexture.h"

#include <SDL3/SDL_clipboard.h>
#include <glad/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdlib>

namespace Vellmarch
{
  namespace
  {
    // This is the localization section that holds the picker's own strings.
    const std::string Section = "CustomLevels";
    const std::string MenuMusic = "theme.ogg";
    const glm::vec4 HeadingColor(128.0f, 128.0f, 128.0f, 255.0f);
    const glm::vec4 PackColor(230.0f, 200.0f, 120.0f, 255.0f);
    const glm::vec4 SolvedColor(120.0f, 210.0f, 120.0f, 255.0f);
    const glm::vec4 MessageColor(230.0f, 90.0f, 70.0f, 255.0f);
    const glm::vec4 NoticeColor(230.0f, 230.0f, 230.0f, 255.0f);
    const glm::vec4 PreviewGround(8.0f, 8.0f, 12.0f, 255.0f);
    constexpr unsigned ListFontSize = 32;
    constexpr unsigned MessageFontSize = 24;
    // At most four problem messages are listed; any others are summed up in a single "+ N" line.
    constexpr std::size_t ShownMessages = 4;
    // The preview's cells stay sharp pixel art up to four times a symbol's size.
    constexpr float PreviewLargestCellSymbols = 4.0f;

    // A text from a player's file, drawn exactly as written.
    std::string Shown(const std::string& utf8Text)
    {
      return Utils::LiteralText(Utils::UTF8ToLatin9(utf8Text));
    }

    // This wraps a string as a kelJSON string node, the form the state-creation data below is
    // built from.
    std::shared_ptr<kelJSON::kelJSONData> TextValue(std::string value)
    {
      return std::make_shared<kelJSON::kelJSONData>(kelJSON::kelJSONDataType::String,
                                                    std::in_place_index<kelJSON::kelJSONValueIndex::Text>,
                                                    std::move(value));
    }

    // The check needs a first press, not a repeat, with either Ctrl key held.
    bool IsControlKey(const SDL_Event& event, SDL_Keycode key)
    {
      return event.type == SDL_EVENT_KEY_DOWN && !event.key.repeat && event.key.key == key &&
             (event.key.mod & SDL_KMOD_CTRL) != 0;
    }
  }

  // The levels are read from the folder once, here. The problems found while reading start the
  // list of messages shown under the level list.
  CustomLevelsState::CustomLevelsState(StateManager* stateManager, StateContext* context,
                                       const std::filesystem::path& folder)
    : MenuScreen(stateManager, context), mFolder(folder), mLibrary(CustomLevelLibrary::Read(folder)),
      mMessages(mLibrary.Messages())
  {
    mProgram = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    mQuadMesh.CreateQuadMesh(true);
    mBests.Load();
    mSolutions.Load();
    // There is one fold flag per file, all folded at first. The flags must exist before BuildRows
    // indexes them.
    mUnfolded.assign(mLibrary.Files().size(), false);
    ReadProgress();
    OpenOnLastPlayed();
  }

  CustomLevelsState::~CustomLevelsState() = default;

  // This rebuilds mSolved, which parallels Files(): one flag per level. A level counts as solved
  // when a best is kept under either its current key or its former key.
  void CustomLevelsState::ReadProgress()
  {
    mSolved.clear();
    for (const CustomLevelFile& file : mLibrary.Files())
    {
      std::vector<bool>& solved = mSolved.emplace_back(file.levels.size(), false);
      for (std::size_t level = 0; level < file.levels.size(); ++level)
        solved[level] = PackProgress::LevelBest(mBests, file.keys[level], file.formerKeys[level]).has_value();
    }
  }

  // Pass 0 looks only in the file with the saved name. Pass 1 looks in every file, so a renamed
  // pack, or another pack that holds the same level, still finds it. The first file found wins.
  void CustomLevelsState::OpenOnLastPlayed()
  {
    const std::vector<CustomLevelFile>& files = mLibrary.Files();
    std::optional<std::pair<std::size_t, int>> found;
    if (const std::optional<LastPlayedLevel> last = LastPlayedLevel::Load())
    {
      // The file it was chosen from first; a renamed file or another pack that holds it next.
      for (int pass = 0; pass < 2 && !found; ++pass)
        for (std::size_t file = 0; file < files.size() && !found; ++file)
        {
          if (pass == 0 && files[file].fileName != last->fileName)
            continue;
          const auto key = std::find(files[file].keys.begin(), files[file].keys.end(), last->key);
          if (key != files[file].keys.end())
            found = std::make_pair(file, static_cast<int>(key - files[file].keys.begin()));
        }
    }
    // Without a saved level the cursor goes to the first file's first level. With no files at all
    // it goes to the paste row.
    if (!found && !files.empty())
      found = std::make_pair(std::size_t{0}, 0);
    if (found)
      mUnfolded[found->first] = true;
    BuildRows(found ? found->first : 0, found ? found->second : PasteRow);
  }

  // The widgets and mRows are rebuilt in parallel, index for index. Each file gets a heading row,
  // then its level rows if it is unfolded, and the paste row comes last. The cursor lands on the
  // row whose file and level match, where level -1 means the heading. When no row matches, it
  // stays at the previous index.
  void CustomLevelsState::BuildRows(std::size_t file, int level)
  {
    const int previous = mNavigator ? mNavigator->GetCurrentMenuItem() : 0;
    mGUI.mWidgets.clear();
    mRows.clear();
    int cursor = -1;
    const auto addRow = [&](Row row, std::string id)
    {
      // For example, file 2 with level -1 puts the cursor on the heading of file 2.
      if (row.file == file && row.level == level)
        cursor = static_cast<int>(mRows.size());
      auto widget = std::make_shared<GUI::Widget>();
      widget->id = std::move(id);
      mGUI.mWidgets.push_back(std::move(widget));
      mRows.push_back(row);
    };
    for (std::size_t index = 0; index < mLibrary.Files().size(); ++index)
    {
      const std::string id = "File" + std::to_string(index);
      addRow({index, -1}, id);
      if (!mUnfolded[index])
        continue;
      for (std::size_t entry = 0; entry < mLibrary.Files()[index].levels.size(); ++entry)
        addRow({index, static_cast<int>(entry)}, id + "Level" + std::to_string(entry));
    }
    // The paste row is filed under file 0, so the lambda's match could only fire when file is 0.
    // The check below puts the cursor on it for any file.
    addRow({0, PasteRow}, "PasteLevel");
    if (level == PasteRow)
      cursor = static_cast<int>(mRows.size()) - 1;
    // The widget list was replaced, so a fresh navigator is built over it.
    mNavigator = std::make_unique<MenuNavigator>(mContext, mGUI);
    mNavigator->SetCurrentMenuItem(cursor >= 0 ? cursor : previous);
    mNavigator->UpdateSelection();
  }

  void CustomLevelsState::MoveTo(int row)
  {
    // Targets outside the list are clamped. For example, a page up of 10 rows from row 3 goes to
    // row 0. The sound plays only when the cursor really moves.
    const int target = std::clamp(row, 0, static_cast<int>(mRows.size()) - 1);
    if (target == mNavigator->GetCurrentMenuItem())
      return;
    mNavigator->SetCurrentMenuItem(target);
    mNavigator->UpdateSelection();
    MenuSound::Play(mContext, MenuSound::Select);
  }

  void CustomLevelsState::SetFolded(std::size_t file, bool unfolded, int cursorLevel)
  {
    // Asking for the state a pack is already in does nothing: no rebuild and no sound.
    if (mUnfolded[file] == unfolded)
      return;
    mUnfolded[file] = unfolded;
    // A cursorLevel of -1 puts the cursor on the file's heading. This matters when folding from
    // one of its level rows, because that row disappears.
    BuildRows(file, cursorLevel);
    MenuSound::Play(mContext, MenuSound::Select);
  }

  std::size_t CustomLevelsState::SolvedCount(std::size_t file) const
  {
    return static_cast<std::size_t>(std::count(mSolved[file].begin(), mSolved[file].end(), true));
  }

  std::optional<MapBests::Best> CustomLevelsState::BestOf(std::size_t file, std::size_t level) const
  {
    const CustomLevelFile& pack = mLibrary.Files()[file];
    return PackProgress::LevelBest(mBests, pack.keys[level], pack.formerKeys[level]);
  }

  std::string CustomLevelsState::CountText(std::size_t file) const
  {
    return std::to_string(SolvedCount(file)) + " / " + std::to_string(mLibrary.Files()[file].levels.size());
  }

  bool CustomLevelsState::HandleListKeys(const SDL_Event& event)
  {
    const int current = mNavigator->GetCurrentMenuItem();
    const int last = static_cast<int>(mRows.size()) - 1;
    // A page is one row less than the rows the list showed last time (mPageRows, set by
    // RenderList), so one row stays in view across the jump. It is never less than 1. For example,
    // 12 visible rows page by 11.
    const int page = std::max(1, mPageRows - 1);
    if (event.type == SDL_EVENT_KEY_DOWN)
    {
      switch (event.key.scancode)
      {
      case SDL_SCANCODE_HOME:
        MoveTo(0);
        return true;
      case SDL_SCANCODE_END:
        MoveTo(last);
        return true;
      case SDL_SCANCODE_PAGEUP:
        MoveTo(current - page);
        return true;
      case SDL_SCANCODE_PAGEDOWN:
        MoveTo(current + page);
        return true;
      default:
        break;
      }
    }
    if (event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN)
    {
      if (event.gbutton.button == SDL_GAMEPAD_BUTTON_LEFT_SHOULDER)
      {
        MoveTo(current - page);
        return true;
      }
      if (event.gbutton.button == SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER)
      {
        MoveTo(current + page);
        return true;
      }
    }
    // Left and Right are always consumed here and never reach the navigator. On the paste row they
    // do nothing.
    const bool left = MenuNavigator::IsLeft(event);
    if (!left && !MenuNavigator::IsRight(event))
      return false;
    const Row row = CurrentRow();
    if (row.level == PasteRow)
      return true;
    // Left folds the pack from any of its rows, Right unfolds it from its heading.
    if (left)
      SetFolded(row.file, false, -1);
    else if (row.level < 0)
      SetFolded(row.file, true, -1);
    return true;
  }

  bool CustomLevelsState::HandleInput(const SDL_Event& event)
  {
    // The play state above passes every event down; the picker waits, and the screens
    // below it must not see them either.
    if (!mIsVisible)
      return false;
    if (IsControlKey(event, SDLK_V))
    {
      Paste();
      return false;
    }
    if (IsControlKey(event, SDLK_C))
    {
      CopyLevel();
      return false;
    }
    if (IsWatchPress(event))
    {
      // Shift asks for the solution of fewest pushes.
      WatchLevel(event.type == SDL_EVENT_KEY_DOWN && (event.key.mod & SDL_KMOD_SHIFT) != 0);
      return false;
    }
    // Keys handled by the list stop here, before the navigator can also act on them.
    if (HandleListKeys(event))
      return false;
    switch (mNavigator->HandleMenuEvent(event))
    {
    case MenuNavigator::Request::Back:
      RequestStateRemoval();
      break;
    case MenuNavigator::Request::Activate:
      Activate();
      break;
    case MenuNavigator::Request::None:
      break;
    }
    return false;
  }

  // A heading toggles its fold, the paste row pastes, and a level row starts that level.
  void CustomLevelsState::Activate()
  {
    const Row row = CurrentRow();
    if (row.level < 0 && row.level != PasteRow)
    {
      SetFolded(row.file, !mUnfolded[row.file], -1);
      return;
    }
    MenuSound::Play(mContext, MenuSound::Selected);
    if (row.level == PasteRow)
      Paste();
    else
      PlayLevel(row.file, static_cast<std::size_t>(row.level));
  }

  bool CustomLevelsState::IsWatchPress(const SDL_Event& event)
  {
    return (event.type == SDL_EVENT_KEY_DOWN && !event.key.repeat && event.key.scancode == SDL_SCANCODE_W) ||
           (event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN && event.gbutton.button == SDL_GAMEPAD_BUTTON_NORTH);
  }

  void CustomLevelsState::WatchLevel(bool fewestPushes)
  {
    const Row row = CurrentRow();
    // Headings and the paste row have no level to watch.
    if (row.level < 0)
      return;
    MenuSound::Play(mContext, MenuSound::Selected);
    // The play state says so when no solution is kept.
    PlayLevel(row.file, static_cast<std::size_t>(row.level), fewestPushes ? "Pushes" : "Moves");
  }

  void CustomLevelsState::PlayLevel(std::size_t fileIndex, std::size_t levelIndex, const std::string& watch)
  {
    const CustomLevelFile& file = mLibrary.Files()[fileIndex];
    const TextLevel& level = file.levels[levelIndex];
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
    kelJSON::kelJSONData data(kelJSON::kelJSONDataType::Object);
    data.insert("State", TextValue("CustomLevel"));
    data.insert("ContentKey", TextValue(identity.key));
    // The former key goes with the current key, so bests kept under an older key still count, as
    // they do in ReadProgress.
    data.insert("FormerKey", TextValue(file.formerKeys[levelIndex]));
    data.insert("KeySymmetry", TextValue(std::to_string(identity.symmetry.Code())));
    data.insert("MapDocument", TextValue(std::move(document)));
    data.insert("LevelName", TextValue(LevelText::DisplayName(level, file.fileName)));
    auto pack = std::make_shared<kelJSON::kelJSONData>(kelJSON::kelJSONDataType::Object);
    // These two entries are all the play state is given about the pack: the solved flags as
    // written by PackProgress, and the level's index within it.
    pack->insert("Solved", TextValue(PackProgress::Write(mSolved[fileIndex])));
    pack->insert("Level", TextValue(std::to_string(levelIndex)));
    data.insert("Pack", std::move(pack));
    if (!watch.empty())
      data.insert("Watch", TextValue(watch));
    // Remembered when chosen: the picker opens on it next time, however the play ends.
    LastPlayedLevel{identity.key, file.fileName}.Save();
    // Enter reads these two fields when the play state goes and this picker shows again.
    mPlaying = true;
    mPlayingFile = fileIndex;
    RequestStateCreation(StateTypes::Play, data);
  }

  void CustomLevelsState::CopyLevel()
  {
    const Row row = CurrentRow();
    const LocalizationManager& texts = *mContext->localizationManager;
    // Only level rows can be copied.
    if (row.level < 0)
    {
      mNotice = texts.GetString(Section, "NothingToCopy");
      return;
    }
    const CustomLevelFile& file = mLibrary.Files()[row.file];
    const TextLevel& level = file.levels[static_cast<std::size_t>(row.level)];
    std::string solution;
    // The kept solution with the fewest moves is turned from the key's orientation into the
    // level's own. Without a kept solution, the level is shared with an empty solution.
    if (const SolutionBook::Entry* entry = mSolutions.Find(file.keys[static_cast<std::size_t>(row.level)]))
      solution = LevelIdentity::Of(level).FromKeyOrientation(entry->fewestMoves.letters);
    const std::string text = LevelShare::Write(level, solution);
    // The notice reports whether SDL accepted the clipboard text.
    mNotice = texts.GetString(Section, SDL_SetClipboardText(text.c_str()) ? "Copied" : "CopyFailed");
  }

  void CustomLevelsState::Paste()
  {
    // SDL hands back its own copy of the clipboard text, freed right after being copied. A null
    // result is read as empty text.
    char* clipboard = SDL_GetClipboardText();
    const std::string text = clipboard ? clipboard : "";
    SDL_free(clipboard);
    const SharedText shared = LevelShare::Read(text, "pasted");
    // A paste that holds only a solution, with no level, is checked against the level under the
    // cursor instead of being stored.
    if (shared.levels.empty() && shared.solutionAlone)
    {
      CheckSolutionAlone(*shared.solutionAlone);
      return;
    }
    PastedLevels pasted = LevelPaste::Store(text, mFolder);
    if (!pasted.file)
    {
      // Shown first, where the player looks after pasting.
      mMessages.insert(mMessages.begin(), pasted.messages.begin(), pasted.messages.end());
      return;
    }
    // The solutions written under the levels, each checked on its level; those that solve it
    // are kept, as if the player had solved the level here.
    std::string notice;
    for (const SharedLevel& level : shared.levels)
    {
      if (level.solution.empty())
        continue;
      const Rules::SolutionCheck check = CheckAndRecordSolution(level.level, level.solution, mSolutions, mBests);
      // The notices for several solutions are joined with two spaces between them.
      notice += (notice.empty() ? "" : "  ") + SolutionCheckText(*mContext->localizationManager, check);
    }
    // A picker that reads the folder again, with the cursor on the new file.
    kelJSON::kelJSONData data(kelJSON::kelJSONDataType::Object);
    data.insert("Select", TextValue(pasted.file->filename().string()));
    if (!notice.empty())
      data.insert("Notice", TextValue(notice));
    // This picker removes itself and a new one takes its place. The new one reads the folder
    // again, so the stored file appears in it.
    RequestStateRemoval();
    RequestStateCreation(StateTypes::CustomLevels, data);
  }

  void CustomLevelsState::CheckSolutionAlone(const std::string& solution)
  {
    const Row row = CurrentRow();
    // A solution on its own needs a level row to be checked against.
    if (row.level < 0)
    {
      mNotice = mContext->localizationManager->GetString(Section, "ChooseLevelForSolution");
      return;
    }
    const TextLevel& level = mLibrary.Files()[row.file].levels[static_cast<std::size_t>(row.level)];
    const Rules::SolutionCheck check = CheckAndRecordSolution(level, solution, mSolutions, mBests);
    mNotice = SolutionCheckText(*mContext->localizationManager, check);
    // A solving check records a best, so the solved flags are read again and the level's star
    // shows at once.
    if (check.Solved())
      ReadProgress();
  }

  bool CustomLevelsState::Update(const unsigned long long&)
  {
    return false;
  }

  // This keeps the cursor in the middle of the visible window. With 40 rows, 10 visible and the
  // cursor on row 25, the window starts at 20. With the cursor on row 38 it would start at 33, so
  // it is clamped to 30 and the last page stays full.
  int CustomLevelsState::FirstVisibleRow(int visibleRows) const
  {
    const int rows = static_cast<int>(mRows.size());
    if (visibleRows <= 0 || rows <= visibleRows)
      return 0;
    return std::clamp(mNavigator->GetCurrentMenuItem() - visibleRows / 2, 0, rows - visibleRows);
  }

  void CustomLevelsState::Render()
  {
    // While the play state is on top, the picker draws nothing.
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
    // The list ends at 72% of the window's height, or at 56% when there are messages to make room
    // for them below.
    const float listBottom = height * (mMessages.empty() ? 0.72f : 0.56f);
    // An empty library shows two lines of explanation in place of the list, and the list's top
    // moves below them.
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
    // The list takes 4% to 58% of the window's width and the preview 61% to 96%, both between the
    // same top and bottom.
    RenderList(width * 0.04f, width * 0.58f, listTop, listBottom);
    RenderPreview(width * 0.61f, width * 0.96f, listTop, listBottom);
    Font& small = *mContext->fontManager->GetFont(MessageFontSize);
    const float smallLine = static_cast<float>(small.GetTextHeight(" "));
    // A notice, once set, takes the place of the shortcuts line.
    small.RenderText(Shown(mNotice.empty() ? texts.GetString(Section, "Shortcuts") : mNotice),
                     Font::HorizontalAlignment::Center, Font::VerticalAlignment::None,
                     glm::vec3(0.0f, listBottom + smallLine, 0.0f), width, height, NoticeColor, true);
    if (!mMessages.empty())
      RenderMessages(listBottom + smallLine);

    GUI::RenderScreenHelperText(mContext, mProgram.get(), &mQuadMesh, &font, "CustomLevelsScreenHelp", 1.5f, &mPointer);
    glEnable(GL_DEPTH_TEST);
  }

  // The rows that fit between top and bottom are worked out here, and the count is kept in
  // mPageRows for paging. Each y is a baseline, the first one a line below top.
  void CustomLevelsState::RenderList(float left, float right, float top, float bottom)
  {
    Font& font = *mContext->fontManager->GetFont(ListFontSize);
    Font& small = *mContext->fontManager->GetFont(MessageFontSize);
    const float width = static_cast<float>(mContext->framework->mWindowWidth);
    const float height = static_cast<float>(mContext->framework->mWindowHeight);
    const float lineHeight = static_cast<float>(font.GetTextHeight(" "));
    const int visible = std::max(1, static_cast<int>((bottom - top) / lineHeight));
    mPageRows = visible;
    const int first = FirstVisibleRow(visible);
    const int last = std::min(static_cast<int>(mRows.size()), first + visible);
    const float indent = static_cast<float>(font.GetTextWidth("    "));
    float y = top + lineHeight;
    for (int index = first; index < last; ++index, y += lineHeight)
    {
      const Row& row = mRows[static_cast<std::size_t>(index)];
      const GUI::Widget& widget = *mGUI.mWidgets[static_cast<std::size_t>(index)];
      std::string label;
      std::string figures;
      float x = left;
      glm::vec4 color = MenuDrawing::WidgetColor(widget);
      if (row.level == PasteRow)
        label = mContext->localizationManager->GetString(Section, "Paste");
      else if (row.level < 0)
      {
        // A heading shows "+" when folded and "-" when unfolded, its title, and its solved count.
        label = (mUnfolded[row.file] ? "- " : "+ ") + Shown(mLibrary.Files()[row.file].title);
        figures = CountText(row.file);
        if (!widget.isActive)
          color = PackColor;
      }
      else
      {
        const auto level = static_cast<std::size_t>(row.level);
        const CustomLevelFile& file = mLibrary.Files()[row.file];
        const bool solved = mSolved[row.file][level];
        // A solved level is marked with "*", while an unsolved one gets two spaces so the titles
        // line up. The bests are filled into the localized "Best" text.
        label = (solved ? "* " : "  ") + Shown(LevelText::DisplayName(file.levels[level], file.fileName));
        if (const std::optional<MapBests::Best> best = BestOf(row.file, level))
          figures = Utils::Replace(Utils::Replace(mContext->localizationManager->GetString("MapCompletedBests", "Best"),
                                                  "\\[BEST_MOVES\\]", std::to_string(best->moves)),
                                   "\\[BEST_PUSHES\\]", std::to_string(best->pushes));
        if (solved && !widget.isActive)
          color = SolvedColor;
        x += indent;
      }
      // The selected row is wrapped in brackets and keeps the widget's own colour. Only unselected
      // rows take the pack or solved colour.
      if (widget.isActive)
        label = "[ " + label + " ]";
      font.RenderText(label, Font::HorizontalAlignment::None, Font::VerticalAlignment::None, glm::vec3(x, y, 0.0f),
                      width, height, color, true);
      // The pack's count in the list's letters, a level's bests smaller beside its title.
      Font& figuresFont = row.level < 0 ? font : small;
      if (!figures.empty())
        figuresFont.RenderText(figures, Font::HorizontalAlignment::Right, Font::VerticalAlignment::None,
                               glm::vec3(width - right, y, 0.0f), width, height, color, true);
      // The whole line answers the pointer, figures and all.
      mPointer.Add({index, MenuPointer::Part::Item, left, y - lineHeight * MenuPointer::AboveBaseline, right,
                    y + lineHeight * (1.0f - MenuPointer::AboveBaseline)});
    }
  }

  // The preview is rebuilt only when the row shown changes. Headings and the paste row clear it
  // and show none.
  void CustomLevelsState::UpdatePreview(const Row& row)
  {
    const std::pair<std::size_t, int> shown(row.file, row.level);
    if (mPreviewOf == shown)
      return;
    mPreviewOf = shown;
    mPreview.reset();
    if (row.level < 0)
      return;
    if (!mStyle)
      mStyle = LevelStyle::Load(LevelStyle::DefaultPath);
    const TextureHandle* symbols =
      mContext->resourceManager->GetResource<TextureHandle>(ResourceType::TextureArray, "HUDMinimap");
    try
    {
      const PlanCells cells =
        LevelPlanCells(mLibrary.Files()[row.file].levels[static_cast<std::size_t>(row.level)], *mStyle);
      // As large as the preview's box lets a cell be, and no larger.
      const glm::vec2 fitting = mPreviewBox / glm::vec2(glm::max(cells.size, glm::ivec2(1)));
      mPreview = std::make_unique<PlanTexture>(cells, *symbols,
                                               std::max(1, static_cast<int>(std::min(fitting.x, fitting.y))));
    }
    catch (const LevelProblem&)
    {
      // A level the map could not be built from shows no plan; choosing it says why.
    }
  }

  void CustomLevelsState::RenderPreview(float left, float right, float top, float bottom)
  {
    if (mRows.empty())
      return;
    // UpdatePreview reads the box from here, so the box must be set before that call.
    mPreviewBox = {right - left, bottom - top};
    UpdatePreview(CurrentRow());
    if (!mPreview)
      return;
    if (!mPainter)
      mPainter = std::make_unique<PlanPainter>();
    const glm::ivec2 cells = mPreview->SizeInCells();
    const float symbol = static_cast<float>(mPreview->SymbolSize());
    // The plan is fitted to the box with cells no larger than four symbols and centred on the
    // middle cell.
    mPreviewLayout = FitPlan(cells, {left, top}, {right - left, bottom - top}, 1.0f,
                             PreviewLargestCellSymbols * symbol, mPreview->SymbolSize(), cells / 2);
    const float width = static_cast<float>(mContext->framework->mWindowWidth);
    const float height = static_cast<float>(mContext->framework->mWindowHeight);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    mPainter->Draw(*mPreview, mPreviewLayout, glm::ortho(0.0f, width, height, 0.0f, -1.0f, 1.0f), PreviewGround, 1);
  }

  // This draws a "Skipped" heading and up to four messages. With 7 messages, 4 are listed and a
  // last line reads "+ 3" followed by the localized "More".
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

  // A "Select" entry, as Paste passes to a new picker, unfolds that file and aims the cursor at
  // its first level. If the file has no levels, the cursor keeps its previous index.
  void CustomLevelsState::Enter(std::optional<kelJSON::kelJSONData> data)
  {
    mIsVisible = true;
    if (data && data->contains("Select"))
    {
      const std::string selected = (*data)["Select"].toString();
      for (std::size_t file = 0; file < mLibrary.Files().size(); ++file)
        if (mLibrary.Files()[file].fileName == selected)
        {
          mUnfolded[file] = true;
          BuildRows(file, 0);
          break;
        }
    }
    if (data && data->contains("Notice"))
      mNotice = (*data)["Notice"].toString();
    // The rest runs only when coming back from a level this picker started.
    if (!mPlaying)
      return;
    mPlaying = false;
    // The level just played may have been solved.
    mBests.Load();
    mSolutions.Load();
    ReadProgress();
    if (data && data->contains("NextLevel"))
    {
      // Text that is not a number reads as 0. Both the file and the level are checked to be in
      // range before the next level starts right away, and in that case the menu music is not
      // restarted.
      const std::size_t next = std::strtoull((*data)["NextLevel"].toString().c_str(), nullptr, 10);
      if (mPlayingFile < mLibrary.Files().size() && next < mLibrary.Files()[mPlayingFile].levels.size())
      {
        mUnfolded[mPlayingFile] = true;
        BuildRows(mPlayingFile, static_cast<int>(next));
        PlayLevel(mPlayingFile, next);
        return;
      }
    }
    // The play state stopped the menu music when it went.
    const MusicHandle* music = mContext->resourceManager->GetResource<MusicHandle>(ResourceType::Music, MenuMusic);
    mContext->framework->PlayMusic(music->mMusic.get(), false);
  }

  void CustomLevelsState::Leave(bool)
  {
    // While hidden, HandleInput and Render both do nothing, until Enter shows the picker again.
    mIsVisible = false;
  }
}
