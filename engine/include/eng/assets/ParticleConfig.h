#pragma once

#include <string>

#include "eng/base/Value.h"
#include "eng/math/Math.h"

namespace eng {

// Emitter settings as read from a particle file.
struct ParticleConfig {
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    int maxParticles = 0;
    float duration = -1;  // seconds; -1 emits without end
    Mode mode = Mode::GRAVITY;
    float angle = 0, angleVar = 0;
    float life = 1, lifeVar = 0;
    float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: keep the start size
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Vec2 posVar;
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    // Gravity mode
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius mode
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    bool additive = false;
    std::string textureFile;  // resolved against the particle file's folder
};

// Fills a config from a parsed particle file; false (and `error` filled) when required keys are
// missing or hold nonsense.
bool particleConfigFromValueMap(const ValueMap& map, const std::string& folder, ParticleConfig* config,
                                std::string* error);

}  // namespace eng
