#pragma once

#include <cstdint>

#include "eng/base/Ref.h"
#include "common/GameEnums.h"
#include "eng/math/Math.h"

namespace eng {
class ParticleSystem;
class Sprite;
}  // namespace eng

// One thrown object: its kind, the warrior it is aimed at, its launch data and, for a super fruit,
// the star that follows it. It keeps its sprite and star alive so a list entry can never reach
// freed memory; whether the sprite is still on screen is a separate question (isOnScreen).
class FunnySprite : public eng::Ref {
public:
    static FunnySprite* create();
    bool init() { return true; }
    ~FunnySprite() override;

    int32_t getFruitNo() const { return _fruitNo; }
    void setFruitNo(int32_t no) { _fruitNo = no; }
    FunnySpriteType getType() const { return _type; }
    void setType(FunnySpriteType type) { _type = type; }
    eng::Sprite* getFruit() const { return _fruit.get(); }
    void setFruit(eng::Sprite* fruit);
    const eng::Vec2& getSendSpeed() const { return _sendSpeed; }
    void setSendSpeed(const eng::Vec2& speed) { _sendSpeed = speed; }
    const eng::Vec2& getImpactSpeed() const { return _impactSpeed; }
    void setImpactSpeed(const eng::Vec2& speed) { _impactSpeed = speed; }
    float getSendAngle() const { return _sendAngle; }
    void setSendAngle(float angle) { _sendAngle = angle; }
    WarriorIndex getWarrior() const { return _warrior; }
    void setWarrior(WarriorIndex warrior) { _warrior = warrior; }
    eng::ParticleSystem* getAsterism() const { return _asterism.get(); }
    void setAsterism(eng::ParticleSystem* star);

    // The sprite is still a child of something: its flight has not ended and it was not cut.
    bool isOnScreen() const;

private:
    FunnySprite();

    int32_t _fruitNo = 0;
    FunnySpriteType _type = FRUIT_PINEAPPLE;
    eng::RefPtr<eng::Sprite> _fruit;
    eng::Vec2 _sendSpeed;
    eng::Vec2 _impactSpeed;
    float _sendAngle = 0;
    WarriorIndex _warrior = WARRIOR_NIUZAI;
    eng::RefPtr<eng::ParticleSystem> _asterism;
};
