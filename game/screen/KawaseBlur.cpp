/*
 * Builds the blur pass from the settings and queues it for rendering; create must run before
 * addRenderPasses, which uses the pass unchecked.
 */
#include "game/screen/KawaseBlur.h"

void KawaseBlur::create() {
    scriptablePass = std::make_unique<CustomRenderPass>("KawaseBlur");
    // Values are copied, so a later change to settings reaches the pass only through another
    // create.
    scriptablePass->blurMaterial = settings.blurMaterial;
    scriptablePass->passes = settings.blurPasses;
    scriptablePass->downsample = settings.downsample;
    scriptablePass->copyToFramebuffer = settings.copyToFramebuffer;
    scriptablePass->targetName = settings.targetName;
    scriptablePass->renderPassEvent = settings.renderPassEvent;
}

void KawaseBlur::addRenderPasses(platform::ScriptableRenderer& renderer,
                                 platform::RenderingData& renderingData) {
    (void)renderingData;
    // Refreshed on each call, before queueing, so the pass reads the current renderer's target.
    scriptablePass->source = renderer.cameraColorTarget();
    renderer.enqueuePass(scriptablePass.get());
}
