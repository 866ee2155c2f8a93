#pragma once
// The scene's cue player: one-shot cues on top of the scene music, and the harvester's
// engine sound on a source of its own. A missing source or clip is skipped silently.
#include "platform/Component.h"

namespace eng {
class AudioSource;
}

namespace fd {

class SoundManager : public eng::Component {
  public:
    eng::Ref<eng::AudioSource> audioSource;
    eng::AudioClip objectiveSound, win, cock, cow, dance, buttonClick, selected, cropDone,
        grainCollectSound;
    eng::Ref<eng::AudioSource> harvesterSource;

    void ObjectiveCompletedSound();
    void WinSound();
    void CockSound();
    void CowSound();
    void DanceSound();
    void ButtonClickSound();
    void SelectedSound();
    void CropDone();
    void GrainCollectSound();
    void HarvesterSoundOn();
    void HarvesterSoundOff();
    // The scene music: silenced for good (a cut-scene, a scene change) or its volume.
    void StopMusic();
    void SetMusicVolume(float volume);

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<SoundManager>& b);

  private:
    void oneShot(const eng::AudioClip& clip, bool needClip);
};

}  // namespace fd
