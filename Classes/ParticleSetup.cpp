/*
 * A request is parked in two fields and a named timer; when the timer fires, ResetTimer reads the
 * fields, plays the matching sound and starts a new particle system.
 */
#include "ParticleSetup.h"

#include "ButtonEffects.h"
#include "ScreenMetrics.h"

#include <engine/director.h>
#include <engine/particle_system.h>

using namespace engine;

RefPtr<ParticleSetup> ParticleSetup::create() { return makeRef<ParticleSetup>(); }

void ParticleSetup::ResetParticle(bool complete, Point point, float delay) {
    phaseComplete = complete;
    effectPoint = point;
    scheduleOnce([this] { ResetTimer(); }, delay, "ResetTimer");
}

void ParticleSetup::ResetTimer() {
    const Size win = Director::instance().getWinSize();
    playEffect(phaseComplete ? "particle 2.mp3" : "particle 1.mp3");
    auto system = ParticleSystem::create(phaseComplete ? "PhaseCompleteParticle.plist" : "ToolCompleteParticle.plist");
    system->setScaleX(POSX);
    system->setScaleY(POSY);
    // The shower ignores effectPoint: in a window 768 wide and 1024 high it starts at (384, 1024).
    system->setPosition(phaseComplete ? Point(win.width / 2, win.height) : effectPoint);
    addChild(system, phaseComplete ? 9990 : 10000)->reset();
}
