#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "eng/assets/ParticleConfig.h"
#include "eng/render/Renderer.h"
#include "eng/scene/Node.h"

namespace eng {

class Texture2D;

// A particle emitter. Particles live in world space, so a moving emitter leaves a trail; they are
// drawn with the node's scale and rotation. It runs on its node's per-frame update, so pausing the
// node freezes it. Its randomness comes from its own generator and never touches the game's.
class ParticleSystem : public Node {
public:
    // Null (and a log line) when the file is missing or malformed.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    // Reads the file and its picture into the caches, so a later create() needs no disk.
    static bool preload(const std::string& plistFile);

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture.get(); }
    void setDuration(float seconds) { _config.duration = seconds; }
    float getDuration() const { return _config.duration; }
    void setAutoRemoveOnFinish(bool on) { _autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }
    void setBlendAdditive(bool additive) { _config.additive = additive; }
    bool isBlendAdditive() const { return _config.additive; }
    void setGravity(const Vec2& gravity) { _config.gravity = gravity; }
    const Vec2& getGravity() const { return _config.gravity; }
    void setSeed(uint32_t seed) { _random.seed(seed); }
    const ParticleConfig& getConfig() const { return _config; }

    // Starts emitting again from nothing.
    void resetSystem();
    // Stops emitting; living particles play out.
    void stopSystem();
    // Still emitting.
    bool isActive() const { return _active; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;
    TextureCoverage textureCoverage() const override;

protected:
    ParticleSystem() = default;
    bool initWithConfig(const ParticleConfig& config);

private:
    struct Particle {
        Vec2 pos;    // offset from the emission point, node units
        Vec2 start;  // emission point in world space
        Vec2 dir;    // gravity mode: velocity
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };
    void emit();
    float random11();  // uniform in [-1, 1]

    ParticleConfig _config;
    RefPtr<Texture2D> _texture;
    std::vector<Particle> _particles;
    std::vector<Vertex> _vertices;  // of the last draw
    std::vector<int> _indices;
    std::minstd_rand _random{0x5eed};
    float _emitCounter = 0;
    float _elapsed = 0;
    bool _active = true;
    bool _autoRemove = false;
};

}  // namespace eng
