/*
 * Turns a key-value map into a ParticleConfig. Reader wraps the map and gives typed lookups with a
 * fallback, so an optional number that is absent or not finite takes its default and loading goes
 * on. Loading fails when a required key is absent or the particle limit is out of range, and the
 * caller's config is then left as it was.
 */
#include "assets/ParticleConfig.h"

#include <cmath>

namespace eng {

namespace {

struct Reader {
    const ValueMap& map;
    std::string missing;

    bool has(const char* key) const { return map.count(key) != 0; }
    float get(const char* key, float fallback) const {
        auto it = map.find(key);
        if (it == map.end()) return fallback;
        float v = it->second.asFloat();
        // NaN and infinity count as absent, so they never reach the config.
        return std::isfinite(v) ? v : fallback;
    }
    // Outside int's range the cast is undefined; such a number is as good as absent.
    int getInt(const char* key, int fallback) const {
        const float v = get(key, static_cast<float>(fallback));
        // INT_MAX has no exact float, hence the strict test against the next power of two. The
        // fallback travels through float as well, which is exact for whole numbers up to 16777216.
        return v > -2147483648.0f && v < 2147483648.0f ? static_cast<int>(v) : fallback;
    }
    Color4F color(const char* prefix, const Color4F& fallback) const {
        // The prefix "startColor" reads startColorRed, startColorGreen and so on; each channel
        // falls back on its own.
        std::string p(prefix);
        return Color4F(get((p + "Red").c_str(), fallback.r), get((p + "Green").c_str(), fallback.g),
                       get((p + "Blue").c_str(), fallback.b), get((p + "Alpha").c_str(), fallback.a));
    }
};

}  // namespace

bool particleConfigFromValueMap(const ValueMap& map, const std::string& folder, ParticleConfig* config,
                                std::string* error) {
    Reader r{map, ""};
    // Only presence is checked here: a maxParticles that is not finite gets through, reads as 0
    // and fails the range test below.
    for (const char* key : {"maxParticles", "particleLifespan"}) {
        if (!r.has(key)) {
            if (error) *error = std::string("missing key \"") + key + "\"";
            return false;
        }
    }
    ParticleConfig c;
    c.maxParticles = r.getInt("maxParticles", 0);
    if (c.maxParticles <= 0 || c.maxParticles > 100000) {
        if (error) *error = "maxParticles out of range";
        return false;
    }
    c.duration = r.get("duration", -1);
    // Any number other than 1, or none at all, selects gravity mode.
    c.mode = r.getInt("emitterType", 0) == 1 ? ParticleConfig::Mode::RADIUS : ParticleConfig::Mode::GRAVITY;
    c.angle = r.get("angle", 0);
    c.angleVar = r.get("angleVariance", 0);
    c.life = r.get("particleLifespan", 1);
    c.lifeVar = r.get("particleLifespanVariance", 0);
    c.startSize = r.get("startParticleSize", 0);
    c.startSizeVar = r.get("startParticleSizeVariance", 0);
    c.endSize = r.get("finishParticleSize", -1);
    c.endSizeVar = r.get("finishParticleSizeVariance", 0);
    c.startSpin = r.get("rotationStart", 0);
    c.startSpinVar = r.get("rotationStartVariance", 0);
    c.endSpin = r.get("rotationEnd", 0);
    c.endSpinVar = r.get("rotationEndVariance", 0);
    c.posVar = Vec2(r.get("sourcePositionVariancex", 0), r.get("sourcePositionVariancey", 0));
    c.startColor = r.color("startColor", Color4F(1, 1, 1, 1));
    c.startColorVar = r.color("startColorVariance", Color4F(0, 0, 0, 0));
    c.endColor = r.color("finishColor", Color4F(1, 1, 1, 0));
    c.endColorVar = r.color("finishColorVariance", Color4F(0, 0, 0, 0));
    c.gravity = Vec2(r.get("gravityx", 0), r.get("gravityy", 0));
    c.speed = r.get("speed", 0);
    c.speedVar = r.get("speedVariance", 0);
    c.radialAccel = r.get("radialAcceleration", 0);
    c.radialAccelVar = r.get("radialAccelVariance", 0);
    c.tangentialAccel = r.get("tangentialAcceleration", 0);
    c.tangentialAccelVar = r.get("tangentialAccelVariance", 0);
    c.startRadius = r.get("maxRadius", 0);
    c.startRadiusVar = r.get("maxRadiusVariance", 0);
    c.endRadius = r.get("minRadius", 0);
    c.rotatePerSecond = r.get("rotatePerSecond", 0);
    c.rotatePerSecondVar = r.get("rotatePerSecondVariance", 0);
    c.additive = r.getInt("blendFuncDestination", 771) == 1;
    auto texture = map.find("textureFileName");
    // The two strings are joined as they are, so a folder has to bring its own trailing separator.
    if (texture != map.end() && !texture->second.asString().empty()) c.textureFile = folder + texture->second.asString();
    *config = c;
    return true;
}

}  // namespace eng
