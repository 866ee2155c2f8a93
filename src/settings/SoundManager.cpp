/*
 * Plays the scene's sounds through two sources. The cue methods all pass through oneShot to
 * audioSource, which also carries the music, while the harvester's engine has its own source so
 * that it can be started and stopped without touching either.
 */
#include "settings/SoundManager.h"

#include "platform/audio/AudioSource.h"

namespace fd {

void SoundManager::fields(eng::FieldVisitor& v) {
    v.field("audioSource", audioSource);
    v.field("objectiveSound", objectiveSound);
    v.field("win", win);
    v.field("cock", cock);
    v.field("cow", cow);
    v.field("dance", dance);
    v.field("buttonClick", buttonClick);
    v.field("selected", selected);
    v.field("cropDone", cropDone);
    v.field("grainCollectSound", grainCollectSound);
    v.field("harvesterSource", harvesterSource);
}

void SoundManager::describe(eng::TypeBuilder<SoundManager>& b) {
    b.op("ObjectiveCompletedSound", &SoundManager::ObjectiveCompletedSound)
        .op("WinSound", &SoundManager::WinSound)
        .op("CockSound", &SoundManager::CockSound)
        .op("CowSound", &SoundManager::CowSound)
        .op("DanceSound", &SoundManager::DanceSound)
        .op("ButtonClickSound", &SoundManager::ButtonClickSound)
        .op("SelectedSound", &SoundManager::SelectedSound)
        .op("CropDone", &SoundManager::CropDone)
        .op("GrainCollectSound", &SoundManager::GrainCollectSound)
        .op("HarvesterSoundOn", &SoundManager::HarvesterSoundOn)
        .op("HarvesterSoundOff", &SoundManager::HarvesterSoundOff);
}

// Takes the clip off the source but keeps the source itself, so oneShot still passes its check
// afterwards. Nothing here remembers the old clip, so the music cannot be resumed from this class.
void SoundManager::StopMusic() {
    if (audioSource) audioSource->setClip({});
}

void SoundManager::SetMusicVolume(float volume) {
    if (audioSource) audioSource->setVolume(volume);
}

// With needClip an unset clip is stopped here; without it the clip is handed on as it is. A
// missing source ends the call in both cases.
void SoundManager::oneShot(const eng::AudioClip& clip, bool needClip) {
    if (!audioSource || (needClip && !clip)) return;
    // The audio layer ignores an unset clip.
    audioSource->playOneShot(clip, 1.0f);
}

void SoundManager::ObjectiveCompletedSound() {
    oneShot(objectiveSound, true);
}
void SoundManager::WinSound() {
    oneShot(win, true);
}
void SoundManager::CockSound() {
    oneShot(cock, true);
}
void SoundManager::CowSound() {
    oneShot(cow, true);
}
void SoundManager::DanceSound() {
    oneShot(dance, true);
}
void SoundManager::ButtonClickSound() {
    oneShot(buttonClick, true);
}
void SoundManager::SelectedSound() {
    oneShot(selected, true);
}
void SoundManager::CropDone() {
    oneShot(cropDone, false);
}
void SoundManager::GrainCollectSound() {
    oneShot(grainCollectSound, false);
}

// The on and off calls are not counted: a single off stops the sound however many times it was
// switched on.
void SoundManager::HarvesterSoundOn() {
    if (harvesterSource) harvesterSource->play();
}

void SoundManager::HarvesterSoundOff() {
    if (harvesterSource) harvesterSource->stop();
}

}  // namespace fd
