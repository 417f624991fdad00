// The audio settings menu.
#include "states/AudioSettingsState.h"

#include "core/StateContext.h"
#include "core/StateManager.h"
#include "framework/AudioMixer.h"
#include "framework/Framework.h"
#include "gui/MenuDrawing.h"
#include "gui/MenuSound.h"
#include "gui/SettingsRows.h"
#include "kelJSON/kelJSONData.h"
#include "render/Program.h"
#include "resources/MusicHandle.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "text/Font.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"

#include <glad/gl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Vellmarch
{
  // The widget order in this file must match Item, because HandleInput finds the items by their
  // position.
  const std::string AudioSettingsState::MenuFile = "data/base/menus/audio_settings_menu.json";

  namespace
  {
    // The localization section that holds this menu's title and widget labels.
    const std::string Section = "AudioSettingsMenu";
    // The labels start as far left as the video menu's: in the menu font the longest of them
    // (the effects volume, in English and more so in German) would otherwise run into the bars.
    const SettingsRows::Columns Columns{-420.0f, 10.0f, 250.0f, 127.0f, 131.0f};
    // Where the volume bar is centred, from the centre of the window.
    constexpr float VolumeBarCentre = 130.0f;
    // The knob's offset counts from its left edge; this is half its width.
    constexpr float KnobHalfWidth = 15.0f;
    // The gap between the bar's right end and the percentage.
    constexpr float PercentageGap = 16.0f;

    // Whole percent, rounded: a volume stored as a float is a hair below its percent for
    // some values (0.53 times 100 is 52.99...), and truncating would stall the slider.
    int Percent(float volume)
    {
      return static_cast<int>(std::lround(volume * 100.0f));
    }

    // Left (-1), Right (+1) or neither (0): arrow keys, with or without repeats, or the D-pad.
    int SideStep(const SDL_Event& event, bool repeats)
    {
      // Held keys step only where asked: the language row ignores repeats, while the volume bars
      // take them so a held arrow slides the bar.
      if (event.type == SDL_EVENT_KEY_DOWN && event.key.repeat && !repeats)
        return 0;
      if (MenuNavigator::IsLeft(event))
        return -1;
      if (MenuNavigator::IsRight(event))
        return 1;
      return 0;
    }
  }

  AudioSettingsState::AudioSettingsState(StateManager* stateManager, StateContext* context)
    : SettingsPage(stateManager, context, MenuFile, "Audio settings", "AudioSettingsMenuScreenHelp")
  {
    ResourceManager& resources = *mContext->resourceManager;
    mScrollbarTexture = resources.GetResource<TextureHandle>(ResourceType::Texture, "MenuHorizontalScrollbar");
    // The knob picture is an array whose layer 1 is drawn for the active row and layer 0
    // otherwise.
    mSlidersTexture = resources.GetResource<TextureHandle>(ResourceType::TextureArray, "MenuSliders");
    mCheckboxTexture = resources.GetResource<TextureHandle>(ResourceType::TextureArray, "MenuCheckbox");
    mArrowsTexture = resources.GetResource<TextureHandle>(ResourceType::TextureArray, "MenuArrows");
    // The navigator moves the selection among mGUI's widgets; HandleInput then reads the result
    // through mSelectedWidgetID.
    mNavigator = std::make_unique<MenuNavigator>(mContext, *mGUI);

    const GameSettings& settings = *mContext->framework->mGameSettings;
    mLanguageID = settings.languageID;
    const auto& languages = mContext->localizationManager->GetLanguages();
    // If the stored language is missing from the list, mLanguageID keeps the stored ID while the
    // index stays 0 and the name keeps its default.
    for (std::size_t index = 0; index < languages.size(); ++index)
    {
      if (languages[index].first != mLanguageID)
        continue;
      mLanguageIndex = static_cast<int>(index);
      mLanguageName = languages[index].second;
      break;
    }

    // Edits start from the stored settings; they reach the framework and the mixer at once, but
    // the stored settings only in Confirm.
    mEditedMusicEnabled = settings.musicEnabled;
    mEditedSFXEnabled = settings.sfxEnabled;
    mEditedMusicVolume = settings.musicVolume;
    mEditedSFXVolume = settings.sfxVolume;
    // Slider positions depend on the window width and the bar texture, so they are worked out from
    // the volumes here and again on every SetVolume.
    mMusicSliderPosition = SliderPosition(mEditedMusicVolume);
    mSFXSliderPosition = SliderPosition(mEditedSFXVolume);
  }

  AudioSettingsState::~AudioSettingsState() = default;

  bool AudioSettingsState::HandleInput(const SDL_Event& event)
  {
    // Back leaves without Discard: nothing is stored, but any switch, volume or language that was
    // tried out stays in effect in the framework.
    if (mNavigator->HandleMenuEvent(event) == MenuNavigator::Request::Back)
      RequestStateRemoval();

    // The items are known by their position in the menu file.
    for (int position = 0; position < NumberOfItems; ++position)
      if (mGUI->mWidgets.at(static_cast<std::size_t>(position))->id == mGUI->mSelectedWidgetID)
        HandleItem(static_cast<Item>(position), event);
    return false;
  }

  void AudioSettingsState::HandleItem(Item item, const SDL_Event& event)
  {
    const bool activated = MenuNavigator::IsActivation(event);
    switch (item)
    {
    case Item::Language:
      ChangeLanguage(event);
      break;
    case Item::Music:
      if (activated)
        ToggleMusic();
      break;
    case Item::SoundEffects:
      if (activated)
        ToggleSoundEffects();
      break;
    case Item::MusicVolume:
      // The volume rows act on left and right steps, repeats included; the switches and buttons
      // act only on an activation.
      ChangeVolume(event, mEditedMusicVolume, mMusicSliderPosition, true);
      break;
    case Item::SoundEffectsVolume:
      ChangeVolume(event, mEditedSFXVolume, mSFXSliderPosition, false);
      break;
    case Item::OK:
      if (activated)
        Confirm();
      break;
    case Item::Cancel:
      if (activated)
        Discard();
      break;
    }
  }

  void AudioSettingsState::ChangeLanguage(const SDL_Event& event)
  {
    const int step = SideStep(event, false);
    const auto& languages = mContext->localizationManager->GetLanguages();
    if (step == 0 || languages.empty())
      return;
    // Stops at either end of the list.
    const int index = mLanguageIndex + step;
    // At either end the index is kept, and the same language is set once more below.
    if (index >= 0 && index < static_cast<int>(languages.size()))
      mLanguageIndex = index;
    const auto& language = languages[static_cast<std::size_t>(mLanguageIndex)];
    mLanguageID = language.first;
    mLanguageName = language.second;
    // Applied to the localization manager at once so the menu is drawn in that language from the
    // next frame; Discard sets the stored one back.
    mContext->localizationManager->SetLanguageID(mLanguageID);
  }

  void AudioSettingsState::ToggleMusic()
  {
    MenuSound::Play(mContext, MenuSound::Selected);
    mEditedMusicEnabled = !mEditedMusicEnabled;
    // The framework's switch changes now, before Confirm, so the change is heard at once; Discard
    // restores it from the stored settings.
    mContext->framework->mMusicOn = mEditedMusicEnabled;
    if (mEditedMusicEnabled)
      ResumeOrStartMusic();
    else
      mContext->framework->PauseMusic();
  }

  void AudioSettingsState::ToggleSoundEffects()
  {
    MenuSound::Play(mContext, MenuSound::Selected);
    mEditedSFXEnabled = !mEditedSFXEnabled;
    // Turning effects off also stops the sounds that are already playing.
    mContext->framework->mSFXOn = mEditedSFXEnabled;
    if (!mEditedSFXEnabled)
      mContext->framework->StopSounds();
  }

  void AudioSettingsState::ChangeVolume(const SDL_Event& event, float& volume, int& sliderPosition, bool music)
  {
    const int step = SideStep(event, true);
    const int percent = Percent(volume);
    // Nothing happens at either end, so no volume is applied again: at 100 % a right step returns
    // here.
    if (step == 0 || (step < 0 && percent <= 0) || (step > 0 && percent >= 100))
      return;
    // Steps count from the rounded percent: a volume of 0.53 reads as 53, and a right step sets
    // 54, stored as 0.54.
    SetVolume(percent + step, volume, sliderPosition, music);
  }

  void AudioSettingsState::SetBar(const MenuPointer::BarSetting& bar)
  {
    // A pointer fraction of 0.427 along the track gives 43 %; items other than the two volume rows
    // change nothing.
    const int percent = static_cast<int>(std::lround(bar.fraction * 100.0f));
    if (bar.item == static_cast<int>(Item::MusicVolume))
      SetVolume(percent, mEditedMusicVolume, mMusicSliderPosition, true);
    else if (bar.item == static_cast<int>(Item::SoundEffectsVolume))
      SetVolume(percent, mEditedSFXVolume, mSFXSliderPosition, false);
  }

  void AudioSettingsState::SetVolume(int percent, float& volume, int& sliderPosition, bool music)
  {
    // The clamp catches fractions outside 0 to 1 as well as steps past the ends; the stored value
    // is the percent divided by 100.
    volume = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
    sliderPosition = SliderPosition(volume);
    // The mixer always gets both volumes, the one not being changed taken from its edited value.
    if (music)
      SetMixerVolumes(volume, mEditedSFXVolume);
    else
      SetMixerVolumes(mEditedMusicVolume, volume);
  }

  void AudioSettingsState::Confirm()
  {
    MenuSound::Play(mContext, MenuSound::Selected);
    Framework& framework = *mContext->framework;
    GameSettings& settings = *framework.mGameSettings;
    // Every edited value goes into the stored settings first, and the framework is then brought in
    // line with what was stored.
    settings.languageID = mLanguageID;
    settings.musicEnabled = mEditedMusicEnabled;
    settings.musicVolume = mEditedMusicVolume;
    settings.sfxEnabled = mEditedSFXEnabled;
    settings.sfxVolume = mEditedSFXVolume;
    // The switches may still hold a preview left by Escape on an earlier visit; what is
    // stored now is what is heard.
    framework.mMusicOn = settings.musicEnabled;
    framework.mSFXOn = settings.sfxEnabled;
    SetMixerVolumes(settings.musicVolume, settings.sfxVolume);
    if (settings.musicEnabled)
      ResumeOrStartMusic();
    else
      framework.PauseMusic();
    if (!settings.sfxEnabled)
      framework.StopSounds();
    // Writes the settings file; the player actions are passed on as StateManager holds them.
    framework.SaveGameSettings(StateManager::mPlayerActions);
    RequestStateRemoval();
  }

  void AudioSettingsState::Discard()
  {
    MenuSound::Play(mContext, MenuSound::Selected);
    Framework& framework = *mContext->framework;
    const GameSettings& settings = *framework.mGameSettings;
    // Every change tried out here (language, switches, mixer volumes and music) is undone from the
    // stored settings, which nothing in this menu has changed.
    mContext->localizationManager->SetLanguageID(settings.languageID);
    framework.mSFXOn = settings.sfxEnabled;
    framework.mMusicOn = settings.musicEnabled;
    SetMixerVolumes(settings.musicVolume, settings.sfxVolume);
    if (settings.musicEnabled)
      ResumeOrStartMusic();
    else
      framework.PauseMusic();
    if (!settings.sfxEnabled)
      framework.StopSounds();
    RequestStateRemoval();
  }

  void AudioSettingsState::ResumeOrStartMusic()
  {
    Framework& framework = *mContext->framework;
    // When ResumeMusic returns false, the music named through Enter is looked up and started
    // instead.
    if (framework.ResumeMusic())
      return;
    // Music that was off when it should have started never played: start it now.
    const MusicHandle* music =
        mContext->resourceManager->GetResource<MusicHandle>(ResourceType::Music, mMusicFileName);
    framework.PlayMusic(music->mMusic.get(), false);
  }

  void AudioSettingsState::SetMixerVolumes(float musicVolume, float sfxVolume)
  {
    AudioMixer* mixer = mContext->framework->GetMixer();
    // Without a mixer the volumes are not applied, but the edited values are still kept and can be
    // stored.
    if (!mixer)
      return;
    mixer->SetMusicVolume(AudioMixer::VolumeFromLevel(musicVolume));
    mixer->SetEffectsVolume(AudioMixer::VolumeFromLevel(sfxVolume));
  }

  int AudioSettingsState::SliderPosition(float volume) const
  {
    const float width = static_cast<float>(mContext->framework->mWindowWidth);
    // The marked track is the bar texture's width less 64 pixels, scaled to the window and
    // rounded, the same value RenderVolumeBar uses for drawing.
    const float halfTrack = std::round(Utils::ScaleSize(static_cast<float>(mScrollbarTexture->mWidth - 64), width));
    // The offset is the track length less one knob width, times the percent: with halfTrack 96 and
    // a scaled knob width of 30, 50 % gives (192 - 30) * 0.5 = 81.
    return static_cast<int>(std::round((2.0f * halfTrack - Utils::ScaleSize(2.0f * KnobHalfWidth, width)) *
                                       static_cast<float>(Percent(volume)) / 100.0f));
  }

  void AudioSettingsState::Render()
  {
    const Frame frame = BeginFrame();
    Font& font = frame.font;
    const LocalizationManager& texts = frame.texts;
    const float height = frame.height;
    const float lineHeight = frame.lineHeight;
    const SettingsRows::Painter& painter = frame.painter;

    // Five rows and the button line below a blank one, centred in the window.
    const float blockHeight = 7.0f * lineHeight;
    // In a 720-pixel-high window with 40-pixel lines the block is 280 high and starts at y = (720
    // - 280) / 2 = 220.
    float y = std::floor((height - blockHeight) * 0.5f);
    // The title is drawn one text line above the first row.
    RenderTitle(frame, Section, y - static_cast<float>(font.GetTextHeight("\n")));

    const float textOffset = Utils::ScaleSize(6.0f, height);
    // Pictures sit on the middle of the letters, which stand above the baseline.
    const float pictureOffset = textOffset - static_cast<float>(font.GetPixelSize()) * 0.35f;
    bool buttonLineStarted = false;
    for (int position = 0; position < static_cast<int>(mGUI->mWidgets.size()); ++position)
    {
      const GUI::Widget& widget = *mGUI->mWidgets[static_cast<std::size_t>(position)];
      const std::string label = texts.GetString(Section, widget.labelID);
      const glm::vec4 color = MenuDrawing::WidgetColor(widget);
      // The buttons share one line below a blank one.
      if (widget.type == GUI::WidgetType::Button && !buttonLineStarted)
      {
        y += lineHeight;
        buttonLineStarted = true;
      }
      const float textY = y + textOffset;
      const float pictureY = y + pictureOffset;
      switch (widget.type)
      {
      case GUI::WidgetType::Selection:
        SettingsRows::RenderLabel(painter, Columns, label, color, textY);
        SettingsRows::RenderSelection(painter, Columns, *mArrowsTexture, mLanguageName, color, pictureY, textY);
        SettingsRows::PointRow(mPointer, painter, Columns, position, textY, pictureY, mArrowsTexture);
        y += static_cast<float>(font.GetTextHeight(label));
        break;
      case GUI::WidgetType::Checkbox:
        SettingsRows::RenderLabel(painter, Columns, label, color, textY);
        SettingsRows::RenderCheckbox(painter, Columns, *mCheckboxTexture,
                                     position == static_cast<int>(Item::Music) ? mEditedMusicEnabled
                                                                               : mEditedSFXEnabled,
                                     std::nullopt, pictureY);
        SettingsRows::PointRow(mPointer, painter, Columns, position, textY, pictureY, nullptr);
        y += static_cast<float>(font.GetTextHeight(label));
        break;
      case GUI::WidgetType::Scrollbar:
      {
        const bool music = position == static_cast<int>(Item::MusicVolume);
        SettingsRows::RenderLabel(painter, Columns, label, color, textY);
        SettingsRows::PointRow(mPointer, painter, Columns, position, textY, pictureY, nullptr);
        // Each bar is drawn from its own edited volume and the slider offset stored for it.
        RenderVolumeBar(music ? mEditedMusicVolume : mEditedSFXVolume,
                        music ? mMusicSliderPosition : mSFXSliderPosition, widget, position, pictureY, textY);
        y += static_cast<float>(font.GetTextHeight(label));
        break;
      }
      case GUI::WidgetType::Button:
      {
        // The button case never moves y, so OK and Cancel share one line and are set apart only by
        // their offsets.
        const float offset = widget.id == "OK" ? SettingsRows::OKOffset : SettingsRows::CancelOffset;
        SettingsRows::RenderButton(painter, widget, label, offset, textY);
        SettingsRows::PointButton(mPointer, painter, widget, label, offset, textY, position);
        break;
      }
      default:
        break;
      }
    }

    EndFrame(frame);
  }

  void AudioSettingsState::RenderVolumeBar(float volume, int sliderPosition, const GUI::Widget& widget, int item,
                                           float pictureY, float textY)
  {
    const float width = static_cast<float>(mContext->framework->mWindowWidth);
    const float height = static_cast<float>(mContext->framework->mWindowHeight);
    // The bar's centre: in a 1280-pixel-wide window, 640 plus 130 scaled to that width.
    const float barX = width * 0.5f + Utils::ScaleSize(VolumeBarCentre, width);
    // Serves as the bar's half-width both for drawing and for placing the percentage past the
    // bar's right end.
    const float barHalfWidth = Utils::ScaleSize(static_cast<float>(mScrollbarTexture->mWidth), width);
    GUI::RenderTexture(mContext->framework, mProgram.get(), &mQuadMesh, mScrollbarTexture, 0, barHalfWidth,
                       Utils::ScaleSize(static_cast<float>(mScrollbarTexture->mHeight), height), barX, pictureY);

    // The knob travels along the marked part of the bar; the active row's knob is lit.
    const float halfTrack = std::round(Utils::ScaleSize(static_cast<float>(mScrollbarTexture->mWidth - 64), width));
    // The same start as trackStart below plus the stored slider offset, so the drawn knob and the
    // pointer's 0 % point agree.
    const float knobX =
        barX - halfTrack + Utils::ScaleSize(KnobHalfWidth, width) + static_cast<float>(sliderPosition);
    GUI::RenderTexture(mContext->framework, mProgram.get(), &mQuadMesh, mSlidersTexture, widget.isActive ? 1 : 0,
                       Utils::ScaleSize(static_cast<float>(mSlidersTexture->mWidth), width),
                       Utils::ScaleSize(static_cast<float>(mSlidersTexture->mHeight), height), knobX, pictureY);
    // The knob's centre runs from 0 % at one end of the track to 100 % at the other.
    const float trackStart = barX - halfTrack + Utils::ScaleSize(KnobHalfWidth, width);
    const float trackEnd = trackStart + 2.0f * halfTrack - Utils::ScaleSize(2.0f * KnobHalfWidth, width);
    const float knobHeight = 2.0f * Utils::ScaleSize(static_cast<float>(mSlidersTexture->mHeight), height);
    // The pointer target spans the knob's travel and twice the scaled knob texture height, centred
    // on the picture line.
    mPointer.Add({item, MenuPointer::Part::Bar, trackStart, pictureY - knobHeight * 0.5f, trackEnd,
                  pictureY + knobHeight * 0.5f});

    Font& font = *mContext->fontManager->GetFont(MenuDrawing::FontSize);
    // The percentage is the rounded edited volume, drawn one gap past the bar's right end.
    font.RenderText(std::to_string(Percent(volume)) + "%", Font::HorizontalAlignment::None,
                    Font::VerticalAlignment::None,
                    glm::vec3(barX + barHalfWidth + Utils::ScaleSize(PercentageGap, width), textY, 0.0f), width, height,
                    MenuDrawing::WidgetColor(widget), true);
  }

  void AudioSettingsState::Enter(std::optional<kelJSON::kelJSONData> data)
  {
    // Without data, the name from an earlier Enter (or none) is kept, and ResumeOrStartMusic uses
    // it.
    if (data)
      mMusicFileName = (*data)["MusicFileName"].toString();
  }
}
