/*
 * Builds a ParticleConfig from the key-value map of a particle file. Values are read through
 * Reader, which puts a fallback in place of an absent or unusable number; the plain floats are
 * driven by a table, while the colours, vectors and choices are read one by one. The result is
 * gathered in a local config and handed over only at the end, so a failure leaves the caller's
 * config untouched.
 */
#include "eng/assets/ParticleConfig.h"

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
        // Infinity and NaN count as absent, so neither can get from the file into the config.
        return std::isfinite(v) ? v : fallback;
    }
    // Outside int's range the cast is undefined; such a number is as good as absent.
    int getInt(const char* key, int fallback) const {
        // The detour through float is exact for whole numbers up to 16777216, well above the
        // values that matter here. A fraction is cut off: 2.9 becomes 2.
        const float v = get(key, static_cast<float>(fallback));
        return v > -2147483648.0f && v < 2147483648.0f ? static_cast<int>(v) : fallback;
    }
    // The key is the prefix plus the channel: "startColor" reads startColorRed, startColorGreen
    // and so on. Each channel falls back by itself, so a file may give only some of them.
    Color4F color(const char* prefix, const Color4F& fallback) const {
        std::string p(prefix);
        return Color4F(get((p + "Red").c_str(), fallback.r), get((p + "Green").c_str(), fallback.g),
                       get((p + "Blue").c_str(), fallback.b), get((p + "Alpha").c_str(), fallback.a));
    }
};

// The plain numbers of a particle file; an absent or broken one keeps the field's default.
struct NumberKey {
    const char* key;
    // A pointer to member lets one loop fill all these fields; another plain float needs only a
    // row in the table.
    float ParticleConfig::*field;
};

const NumberKey kNumberKeys[] = {
    {"duration", &ParticleConfig::duration},
    {"angle", &ParticleConfig::angle},
    {"angleVariance", &ParticleConfig::angleVar},
    {"particleLifespan", &ParticleConfig::life},
    {"particleLifespanVariance", &ParticleConfig::lifeVar},
    {"startParticleSize", &ParticleConfig::startSize},
    {"startParticleSizeVariance", &ParticleConfig::startSizeVar},
    {"finishParticleSize", &ParticleConfig::endSize},
    {"finishParticleSizeVariance", &ParticleConfig::endSizeVar},
    {"rotationStart", &ParticleConfig::startSpin},
    {"rotationStartVariance", &ParticleConfig::startSpinVar},
    {"rotationEnd", &ParticleConfig::endSpin},
    {"rotationEndVariance", &ParticleConfig::endSpinVar},
    {"speed", &ParticleConfig::speed},
    {"speedVariance", &ParticleConfig::speedVar},
    {"radialAcceleration", &ParticleConfig::radialAccel},
    {"radialAccelVariance", &ParticleConfig::radialAccelVar},
    {"tangentialAcceleration", &ParticleConfig::tangentialAccel},
    {"tangentialAccelVariance", &ParticleConfig::tangentialAccelVar},
    {"maxRadius", &ParticleConfig::startRadius},
    {"maxRadiusVariance", &ParticleConfig::startRadiusVar},
    {"minRadius", &ParticleConfig::endRadius},
    {"rotatePerSecond", &ParticleConfig::rotatePerSecond},
    {"rotatePerSecondVariance", &ParticleConfig::rotatePerSecondVar},
};

}  // namespace

bool particleConfigFromValueMap(const ValueMap& map, const std::string& folder, ParticleConfig* config,
                                std::string* error) {
    Reader r{map, ""};
    // These two keys have no usable default. The first one missing is the one reported.
    for (const char* key : {"maxParticles", "particleLifespan"}) {
        if (!r.has(key)) {
            if (error) *error = std::string("missing key \"") + key + "\"";
            return false;
        }
    }
    ParticleConfig c;
    c.maxParticles = r.getInt("maxParticles", 0);
    // A count that was not finite or did not fit an int has become 0 by now, so it is refused here
    // as well.
    if (c.maxParticles <= 0 || c.maxParticles > 100000) {
        if (error) *error = "maxParticles out of range";
        return false;
    }
    for (const NumberKey& number : kNumberKeys) {
        c.*number.field = r.get(number.key, c.*number.field);
    }
    // Only 1 selects the radius mode; any other number, or none, means gravity.
    c.mode = r.getInt("emitterType", 0) == 1 ? ParticleConfig::Mode::RADIUS : ParticleConfig::Mode::GRAVITY;
    c.posVar = Vec2(r.get("sourcePositionVariancex", 0), r.get("sourcePositionVariancey", 0));
    // Without colour keys a particle goes from opaque white to transparent white, with no
    // variance.
    c.startColor = r.color("startColor", Color4F(1, 1, 1, 1));
    c.startColorVar = r.color("startColorVariance", Color4F(0, 0, 0, 0));
    c.endColor = r.color("finishColor", Color4F(1, 1, 1, 0));
    c.endColorVar = r.color("finishColorVariance", Color4F(0, 0, 0, 0));
    c.gravity = Vec2(r.get("gravityx", 0), r.get("gravityy", 0));
    // An absent key gives 771, which is not 1, so additive stays off unless the file asks for it.
    c.additive = r.getInt("blendFuncDestination", 771) == 1;
    auto texture = map.find("textureFileName");
    // The folder is put directly before the name, so it must be empty or end in a slash. Without a
    // name, textureFile keeps its default.
    if (texture != map.end() && !texture->second.asString().empty()) c.textureFile = folder + texture->second.asString();
    *config = c;
    return true;
}

}  // namespace eng
