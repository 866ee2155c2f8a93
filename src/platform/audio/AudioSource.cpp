/*
 * Plays one clip through a voice of the engine's audio, with one-shots beside it. voice_ is 0
 * while the source holds no voice; play, setClip and disabling go through stop, so a source holds
 * at most one.
 */
#include "platform/audio/AudioSource.h"

#include "platform/Engine.h"

namespace eng {

void AudioSource::fields(FieldVisitor& v) {
    v.field("clip", clip_);
    v.field("volume", volume_);
    v.field("loop", loop);
    v.field("playOnAwake", playOnAwake);
}

void AudioSource::setClip(const AudioClip& c) {
    if (c == clip_) return;
    stop();
    clip_ = c;
}

void AudioSource::setVolume(float v) {
    volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (voice_) engine().audio().setVolume(voice_, volume_);
}

void AudioSource::play() {
    stop();
    if (clip_) voice_ = engine().audio().play(clip_.name, volume_, loop);
}

void AudioSource::stop() {
    if (voice_) engine().audio().stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    return voice_ && engine().audio().isPlaying(voice_);
}

void AudioSource::playOneShot(const AudioClip& c, float volumeScale) {
    if (!c) return;
    // No voice is kept, so neither stop nor a later setVolume reaches a one-shot.
    engine().audio().playOneShot(c.name, volume_ * volumeScale);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip_) play();
}

void AudioSource::onDisable() {
    stop();
}

}  // namespace eng
