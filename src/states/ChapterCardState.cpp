// The chapter card.
#include "states/ChapterCardState.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "gui/MenuNavigator.h"
#include "gui/MenuSound.h"
#include "text/LocalizationManager.h"

#include <SDL3/SDL_scancode.h>

namespace Vellmarch
{
  ChapterCardState::ChapterCardState(StateManager* stateManager, StateContext* context)
    : MenuScreen(stateManager, context), mView(context, "ChapterCard", "ChapterCardScreenHelp")
  {
  }

  ChapterCardState::~ChapterCardState() = default;

  void ChapterCardState::Enter(std::optional<kelJSON::kelJSONData> data)
  {
    // Without data the card keeps whatever chapter and texts it already holds.
    if (!data)
      return;
    // std::stoul throws unless the text begins with a number; chapter 2 then reads the texts
    // Number2 and Name2 from the "Chapters" section.
    mChapter = static_cast<std::uint32_t>(std::stoul((*data)["Chapter"].toString()));
    const LocalizationManager& texts = *mContext->localizationManager;
    const std::string number = std::to_string(mChapter);
    mNumberText = texts.GetString("Chapters", "Number" + number);
    mNameText = texts.GetString("Chapters", "Name" + number);
  }

  bool ChapterCardState::HandleInput(const SDL_Event& event)
  {
    // Not a key repeat: the Return that closed the screen before must not pass this one too.
    if (MenuNavigator::IsActivation(event))
    {
      MenuSound::Play(mContext, MenuSound::Selected);
      RequestStateRemoval();
    }
    return false;
  }

  bool ChapterCardState::Update(const unsigned long long&)
  {
    // The map below waits until the card is gone.
    return false;
  }

  void ChapterCardState::Render()
  {
    mPointer.Clear();
    // The whole window is one pointer target that counts as Return, so a click anywhere closes the
    // card as the key does.
    mPointer.AddDialog(static_cast<float>(mContext->framework->mWindowWidth),
                       static_cast<float>(mContext->framework->mWindowHeight), SDL_SCANCODE_RETURN);
    // The view fills the two tags in its text with the chapter lines; the pointer is passed on so
    // the view can add its own targets.
    mView.Render({{"[CHAPTER_NUMBER]", mNumberText}, {"[CHAPTER_NAME]", mNameText}}, {}, &mPointer);
  }
}
