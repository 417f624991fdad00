// The audio settings: language, music and effects switches and their volumes. Every
// change is heard or seen at once; "OK" stores the changes and writes the settings file,
// "Cancel" puts the stored state back.
#pragma once

#include "core/State.h"
#include "gui/GUI.h"
#include "gui/MenuNavigator.h"
#include "gui/MenuPointer.h"
#include "render/Mesh.h"

#include <memory>
#include <string>

namespace Vellmarch
{
  class Program;
  class TextureHandle;

  class AudioSettingsState : public State
  {
  public:
    static const std::string MenuFile;

    AudioSettingsState(StateManager* stateManager, StateContext* context);
    ~AudioSettingsState() override;

    bool HandleEvents(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;
    // Data, when given, names the music that is playing: {"MusicFileName": name}.
    void Enter(std::optional<kelJSON::kelJSONData> data) override;

    const GUI& GetGUI() const { return *mGUI; }
    const MenuNavigator& GetNavigator() const { return *mNavigator; }
    // Where the items were drawn last, for the mouse.
    const MenuPointer& GetPointer() const { return mPointer; }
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
    void SetVolumeAt(const MenuPointer::BarSetting& bar);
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

    std::unique_ptr<GUI> mGUI;
    std::unique_ptr<MenuNavigator> mNavigator;
    MenuPointer mPointer;
    std::unique_ptr<Program> mProgram;
    Mesh mQuadMesh;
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
