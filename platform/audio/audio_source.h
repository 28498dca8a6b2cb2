#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

// Plays a clip at its object's position. Sound runs in real time, whatever the time scale: a clip
// of length L at pitch p ends after L / p real seconds. isPlaying() and time() follow that on
// every output, the silent ones included, so play behaves the same with or without a device.
//
// Scene data fields: clip, volume, pitch, spatialBlend, minDistance, maxDistance, loop,
// playOnAwake, outputGroup.
class AudioSource : public Component {
public:
    static void describe(Fields<AudioSource>& f);

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A new clip stops what was playing.
    void setClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float volume);  // 0 to 1
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // speed and tone, 1 as recorded; not below 0
    // 0: heard the same wherever it is (music, interface); 1: placed in the world, panned and
    // fading with distance; in between, placed with a gentler fall-off.
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend);  // 0 to 1
    // Placed sounds keep their full volume up to minDistance, then fall off as minDistance /
    // distance until maxDistance.
    float minDistance() const { return minDistance_; }
    void setMinDistance(float distance);
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float distance);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    // Plays the clip each time the source is enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    // None: straight to the output.
    const std::shared_ptr<const AudioMixerGroup>& outputGroup() const { return outputGroup_; }
    void setOutputGroup(std::shared_ptr<const AudioMixerGroup> group) {
        outputGroup_ = std::move(group);
    }

    // Plays the clip from its start (again, if it was playing). Does nothing without a clip or
    // while the source is not active and enabled.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    // The volume it is mixed at: its own times its group's.
    float effectiveVolume() const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    // Moves playback on by `realSeconds`; the AudioSystem calls it once a frame.
    void advance(float realSeconds);
    // Bumped by each play(), so the AudioSystem sees restarts within one frame.
    std::uint32_t plays() const { return plays_; }

    std::shared_ptr<const AudioClip> clip_;
    std::shared_ptr<const AudioMixerGroup> outputGroup_;
    float volume_ = 1;
    float pitch_ = 1;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool playing_ = false;
    double time_ = 0;
    std::uint32_t plays_ = 0;
};

}  // namespace platform
