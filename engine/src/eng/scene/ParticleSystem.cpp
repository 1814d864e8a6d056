/*
 * Emits, ages and draws square particles described by one ParticleConfig. Each node copies its
 * config; update then adds particles while the emitter is active, moves the living ones and drops
 * the dead, and draw turns the survivors into one triangle list. A particle keeps the emitter's
 * world position at its birth plus a local offset, so moving the node later leaves older particles
 * behind. onEnter and onExit schedule and unschedule the per-frame update. Stopping ends only the
 * emission: particles already born live out their time.
 */
#include "eng/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "eng/assets/ParticleConfigCache.h"
#include "eng/assets/TextureCache.h"
#include "eng/render/Texture2D.h"

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Multiplies a 0 to 1 channel by the node's byte channel, which tints or fades the particle.
// Adding 0.5 rounds to nearest: 0.5 with scale 255 gives 127.5 + 0.5 = 128.
uint8_t toByte(float unit, uint8_t scale) {
    return static_cast<uint8_t>(clamp01(unit) * static_cast<float>(scale) + 0.5f);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    const std::shared_ptr<const ParticleConfig> config = ParticleConfigCache::getInstance().load(plistFile);
    return config ? createWithConfig(*config) : nullptr;
}

// Does the same loads as creation without building a node. A config that names no texture file
// counts as success.
bool ParticleSystem::preload(const std::string& plistFile) {
    const std::shared_ptr<const ParticleConfig> config = ParticleConfigCache::getInstance().load(plistFile);
    if (!config) return false;
    return config->textureFile.empty() || TextureCache::getInstance().addImage(config->textureFile);
}

// The node comes back autoreleased, so a caller that wants to keep it must retain it or give it a
// parent. When either init step fails it is deleted and null is returned.
ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* system = new ParticleSystem();
    if (!system->init() || !system->initWithConfig(config)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    // maxParticles divides the emission interval in update and sizes the pool, so zero or less is
    // refused here.
    if (config.maxParticles <= 0) return false;
    _config = config;
    _particles.reserve(static_cast<std::size_t>(config.maxParticles));
    if (!config.textureFile.empty()) _texture = TextureCache::getInstance().addImage(config.textureFile);
    return true;
}

void ParticleSystem::setTexture(Texture2D* texture) { _texture = texture; }

// Starts the emission over and drops living particles at once. Clearing keeps the vector's
// capacity, so the space reserved at init still serves.
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

void ParticleSystem::stopSystem() {
    _active = false;
    _emitCounter = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// `base + var * random11()` therefore spreads evenly up to var on either side of base.
float ParticleSystem::random11() {
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(_random);
}

// Draws random start and end values and stores the change between them as a rate per second, so
// update only has to add rate times dt to arrive at the end value when the life runs out.
void ParticleSystem::emit() {
    const ParticleConfig& c = _config;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * random11());
    p.pos = Vec2(c.posVar.x * random11(), c.posVar.y * random11());
    // World place of the node's origin at birth. pos stays relative to it and is what update
    // moves.
    p.start = convertToWorldSpace(Vec2::ZERO);

    auto color = [&](const Color4F& base, const Color4F& var) {
        return Color4F(clamp01(base.r + var.r * random11()), clamp01(base.g + var.g * random11()),
                       clamp01(base.b + var.b * random11()), clamp01(base.a + var.a * random11()));
    };
    p.color = color(c.startColor, c.startColorVar);
    Color4F end = color(c.endColor, c.endColorVar);
    // Guards the divisions below against a life of 0. Such a particle is removed by the loop of
    // the same update that emitted it.
    const float life = std::max(p.timeToLive, 1e-6f);
    p.deltaColor = Color4F((end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                           (end.a - p.color.a) / life);

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * random11());
    // A negative endSize means the size stays constant: the end equals the start and deltaSize
    // becomes 0.
    float endSize = c.endSize < 0 ? p.size : std::max(0.0f, c.endSize + c.endSizeVar * random11());
    p.deltaSize = (endSize - p.size) / life;
    p.rotation = c.startSpin + c.startSpinVar * random11();
    p.deltaRotation = (c.endSpin + c.endSpinVar * random11() - p.rotation) / life;

    // In gravity mode this is the launch direction, so 90 degrees at speed 100 gives a dir of
    // about (0, 100). In the other mode it is the starting place on the circle.
    const float angle = (c.angle + c.angleVar * random11()) * kDegToRad;
    if (c.mode == ParticleConfig::Mode::GRAVITY) {
        const float speed = c.speed + c.speedVar * random11();
        p.dir = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
        p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
    } else {
        // update recomputes pos from angle and radius in this mode, which overwrites the posVar
        // offset set above.
        p.radius = c.startRadius + c.startRadiusVar * random11();
        p.deltaRadius = (c.endRadius + c.endRadiusVar * random11() - p.radius) / life;
        p.angle = angle;
        // Held in radians per second, to match p.angle.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * random11()) * kDegToRad;
    }
    _particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Leaving the parent at the end may drop the last reference; this keeps the object alive until
    // update returns.
    RefPtr<ParticleSystem> keepAlive(this);
    const std::size_t max = static_cast<std::size_t>(_config.maxParticles);
    if (_active) {
        // Spacing that keeps about maxParticles alive: a life of 2 s and 100 particles give 0.02
        // s, so a step of 0.05 s emits two and carries 0.01 s over.
        const float interval = _config.life / static_cast<float>(_config.maxParticles);
        // No time is gathered while the pool is full, so a long full spell builds up no backlog.
        if (_particles.size() < max) _emitCounter += dt;
        while (_particles.size() < max && _emitCounter > interval) {
            emit();
            _emitCounter -= interval;
        }
        _elapsed += dt;
        // A negative duration emits until stopSystem is called.
        if (_config.duration >= 0 && _config.duration < _elapsed) stopSystem();
    }

    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap and i stays put, so the moved one is still aged in
            // this pass. Order is not kept.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        if (_config.mode == ParticleConfig::Mode::GRAVITY) {
            Vec2 radial;
            float len = p.pos.length();
            // At the origin there is no outward direction, so the division is skipped. Elsewhere
            // (3, 4) gives radial (0.6, 0.8) and tangential (-0.8, 0.6).
            if (len > 0) radial = p.pos / len;
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _config.gravity;
            // Velocity steps before position, so this frame's acceleration already shows in the
            // move.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius);
        }
        // Channels are not clamped here; toByte does that when drawing.
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!_active && _particles.empty() && _autoRemove && getParent()) removeFromParentAndCleanup(true);
}

// The largest particle spreads the texture thinnest.
TextureCoverage ParticleSystem::textureCoverage() const {
    if (!_texture) return {};
    float largest = 0;
    for (const Particle& p : _particles) largest = std::max(largest, p.size);
    if (largest <= 0) return {};
    // Particles are square, so the shorter side is stretched most: a 64 by 128 texture on size 32
    // gives 2 pixels per unit.
    const float side = static_cast<float>(std::min(_texture->getPixelsWide(), _texture->getPixelsHigh()));
    return {side / largest, _texture->getDensity()};
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!_texture || _particles.empty()) return;
    // Kept from frame to frame, so drawing needs no new memory once the emitter is full.
    std::vector<Vertex>& vertices = _vertices;
    std::vector<int>& indices = _indices;
    vertices.clear();
    indices.clear();
    // Sized for a full emitter at the first draw: a run that never draws never needs them.
    vertices.reserve(_particles.capacity() * 4);
    indices.reserve(_particles.capacity() * 6);
    // Only the node's scale and rotation act on particles; their place was fixed when they were born.
    auto linear = [&](const Vec2& v) { return Vec2(nodeToWorld.a * v.x + nodeToWorld.c * v.y,
                                                    nodeToWorld.b * v.x + nodeToWorld.d * v.y); };
    // Corners run lower left, lower right, upper left, upper right. kUV follows the same order
    // with v reversed, as v grows downwards in the texture.
    static const Vec2 kCorners[4] = {Vec2(-0.5f, -0.5f), Vec2(0.5f, -0.5f), Vec2(-0.5f, 0.5f), Vec2(0.5f, 0.5f)};
    static const Vec2 kUV[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(0, 0), Vec2(1, 0)};
    for (const Particle& p : _particles) {
        // start is already in world space, so only the offset goes through the node's transform.
        const Vec2 centre = p.start + linear(p.pos);
        // Particle rotation turns clockwise, like a node's.
        const float c = std::cos(-p.rotation * kDegToRad), s = std::sin(-p.rotation * kDegToRad);
        const Color4B color(toByte(p.color.r, state.color.r), toByte(p.color.g, state.color.g),
                            toByte(p.color.b, state.color.b), toByte(p.color.a, state.opacity));
        const int base = static_cast<int>(vertices.size());
        for (int k = 0; k < 4; ++k) {
            Vec2 corner = kCorners[k] * p.size;
            Vec2 turned(corner.x * c - corner.y * s, corner.x * s + corner.y * c);
            Vertex v;
            v.position = centre + linear(turned);
            v.color = color;
            v.texCoord = kUV[k];
            vertices.push_back(v);
        }
        // base shifts the pattern to this particle's own four vertices: the third particle starts
        // at 8 and gets 8, 9, 10, 10, 9, 11.
        for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(base + k);
    }
    renderer.drawTriangles(_texture.get(), vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()),
                           _config.additive ? BlendMode::ADDITIVE : BlendMode::NORMAL);
}

}  // namespace eng
