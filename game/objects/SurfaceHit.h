#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/content.h"
#include "platform/scene/fields.h"

// A level object that sounds when struck hard enough by a body of its contact layers.
class SurfaceHit : public platform::Component {
public:
    std::shared_ptr<const platform::AudioClip> _contactSound;
    platform::LayerMask _contactLayer;
    std::shared_ptr<const platform::Template> _contactParticle;

    void onCollisionEnter(const platform::Collision& collision) override;

    static void describe(platform::Fields<SurfaceHit>& f);
};
