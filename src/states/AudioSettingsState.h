// The audio settings: language, music and effects switches and their volumes. Every
// change is heard or seen at once; "OK" stores the changes and writes the settings file,
// "Cancel" puts the stored state back.
#pragma once

#include "states/SettingsPage.h"

#include <memory>
#include <string>

namespace Vellmarch
{
  class TextureHandle;

  class AudioSettingsState : public SettingsPage
  {
  public:
    static const std::string MenuFile;

    AudioSettingsState(StateManager* stateManager, StateContext* context);
    ~AudioSettingsState() override;

    bool HandleInput(const SDL_Event& event) override;
    void Render() override;
    // Data, when given, names the music that is playing: {"MusicFileName": name}.
    void Enter(std::optional<kelJSON::kelJSONData> data) override;

    const std::string& GetMusicFileName() const { return mMusicFileName; }
    const std::string& GetLanguageName() const { return mLanguageName; }
    float GetEditedMusicVolume() const { return mEditedMusicVolume; }
    float GetEditedSFXVolume() const { return mEditedSFXVolume; }
    int GetMusicSliderPosition() const { return mMusicSliderPosition; }
    int GetSFXSliderPosition() const { return mSFXSliderPosition; }

  private:
    // The widgets, by their position in the menu file.
    enum class Item : int
    {
      Language = 0,
      Music = 1,
      SoundEffects = 2,
      MusicVolume = 3,
      SoundEffectsVolume = 4,
      OK = 5,
      Cancel = 6
    };
    static constexpr int NumberOfItems = 7;

    void HandleItem(Item item, const SDL_Event& event);
    void ChangeLanguage(const SDL_Event& event);
    void ToggleMusic();
    void ToggleSoundEffects();
    // Moves a volume by one percent and lets it be heard at once.
    void ChangeVolume(const SDL_Event& event, float& volume, int& sliderPosition, bool music);
    // The volume bar's value at the mouse pointer.
    void SetBar(const MenuPointer::BarSetting& bar) override;
    // Heard at once, as the arrow keys' steps are.
    void SetVolume(int percent, float& volume, int& sliderPosition, bool music);
    void Confirm();
    void Discard();
    // Resumes the music, or starts the music that was playing when it never started.
    void ResumeOrStartMusic();
    void SetMixerVolumes(float musicVolume, float sfxVolume);
    int SliderPosition(float volume) const;
    void RenderVolumeBar(float volume, int sliderPosition, const GUI::Widget& widget, int item, float pictureY,
                         float textY);

    TextureHandle* mScrollbarTexture = nullptr;
    TextureHandle* mSlidersTexture = nullptr;
    TextureHandle* mCheckboxTexture = nullptr;
    TextureHandle* mArrowsTexture = nullptr;
    int mLanguageIndex = 0;
    std::string mLanguageID = "english";
    std::string mLanguageName = "English";
    std::string mMusicFileName;
    bool mEditedMusicEnabled = false;
    bool mEditedSFXEnabled = false;
    int mSFXSliderPosition = 0;
    float mEditedSFXVolume = 0.0f;
    int mMusicSliderPosition = 0;
    float mEditedMusicVolume = 0.0f;
  };
}
