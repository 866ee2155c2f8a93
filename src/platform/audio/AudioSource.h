#pragma once
// An audio source: its own clip (looping music, an engine sound) and one-shots on top.
#include "platform/Component.h"

namespace eng {

class AudioSource : public Component {
  public:
    AudioClip clip() const { return clip_; }
    // Changing the clip stops what the source was playing; one-shots keep playing.
    void setClip(const AudioClip& c);
    float volume() const { return volume_; }
    void setVolume(float v);
    bool loop = false;
    bool playOnAwake = true;

    void play();  // from the start
    void stop();
    bool isPlaying() const;
    // Plays alongside the clip at volume() * scale. A missing clip is ignored.
    void playOneShot(const AudioClip& c, float volumeScale = 1.0f);

    void fields(FieldVisitor& v) override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    AudioClip clip_;
    float volume_ = 1.0f;
    int voice_ = 0;
};

}  // namespace eng
