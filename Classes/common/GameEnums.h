/*
 * Gives the numbers that the game's parts and the host application share. Several enums double as
 * array indexes into the tables of AssetPaths.h, and the event ids are sent to the host as plain
 * ints, so renumbering or reordering an entry changes which asset or action it selects without a
 * compile error.
 */
#pragma once

#include <cstdint>

// RUN is 0, so a zeroed value means a running game; resetGameState puts the state back to
// GAME_STATE_OUT.
enum GameState : int32_t {
    GAME_STATE_RUN = 0,
    GAME_STATE_STOP = 1,
    GAME_STATE_PAUSE = 2,
    GAME_STATE_OUT = 3,
};

// Indexes kWarriorNames, so a new warrior needs an entry there and a higher WARRIOR_COUNT.
enum WarriorIndex : int32_t {
    WARRIOR_WUSHI = 0,
    WARRIOR_NIUZAI = 1,
};
constexpr int WARRIOR_COUNT = 2;

enum GameMode : int32_t {
    GAME_MODE_CLASSIC = 0,
    GAME_MODE_ARCADE = 1,
    GAME_MODE_ZEN = 2,
};

// Why the last game ended, told on the result screen.
enum GameEndReason : int32_t {
    GAME_END_NONE = 0,
    GAME_END_BOMB = 1,
    GAME_END_LIVES = 2,
    GAME_END_TIME = 3,
};

// Kinds run from 1 to 20 without a gap, and the fruit tables are read at kind - 1: FRUIT_PEAR is 7
// and takes kFruitStems[6], "lizi".
enum FunnySpriteType : int32_t {
    FRUIT_NONE = 0,
    FRUIT_PINEAPPLE = 1,
    FRUIT_STRAWBERRY,
    FRUIT_DRAGON,
    FRUIT_BANANA,
    FRUIT_WATERMELON,
    FRUIT_ORANGE,
    FRUIT_PEAR,
    FRUIT_MANGO,
    FRUIT_KIWI,
    FRUIT_APPLE,
    FRUIT_GRAPE,
    FRUIT_GREEN_APPLE,
    FRUIT_COCONUT,
    FRUIT_POMEGRANATE,
    FRUIT_PEACH,
    FRUIT_BOMB = 16,
    // The super kinds also index kSuperStarPictures, counted from this one: FRUIT_SUPER_BANANA
    // gives 20 - 17 = 3, the last picture.
    FRUIT_SUPER_DRAGON = 17,
    FRUIT_SUPER_PEAR,
    FRUIT_SUPER_POMEGRANATE,
    FRUIT_SUPER_BANANA = 20,
};
constexpr int FRUIT_TYPE_COUNT = 20;

enum WarriorCutMode : int32_t {
    WARRIOR_CUT_CALM = 0,
    WARRIOR_CUT_MONSTER = 1,
};

enum CatSpriteState : int32_t {
    CAT_STATE_IDLE = 0,
    CAT_STATE_ACT = 1,
    CAT_STATE_DIE = 2,
};

enum AnimationIndex : int32_t {
    ANIMATION_STAND = 0,
    ANIMATION_ATTACK1 = 1,
    ANIMATION_ATTACK2 = 2,
    ANIMATION_BRUISE1 = 3,
    ANIMATION_BRUISE2 = 4,
};

enum SuperEventType : int32_t {
    SUPER_EVENT_JET = 0,
    SUPER_EVENT_FROZEN = 1,
    SUPER_EVENT_DOUBLE = 2,
};
constexpr int SUPER_EVENT_SLOTS = 4;

enum GameEventId : int32_t {
    GAME_EVENT_SIGN_IN = 1,
    GAME_EVENT_SIGN_OUT = 2,
    GAME_EVENT_SHOW_RANKING = 3,
    GAME_EVENT_SUBMIT_SCORE = 4,
};

// The values have gaps, so they cannot serve as a dense index. DesktopHost acts on EXIT and only
// logs the others.
enum AdvertEventId : int32_t {
    ADVERT_EVENT_LAUNCH = 0,
    ADVERT_EVENT_PAUSE = 2,
    ADVERT_EVENT_GAME_OVER = 4,
    ADVERT_EVENT_EXIT = 5,
};

enum MainMenuTag : int32_t {
    MAIN_MENU_TAG_PLAY = 0,
    MAIN_MENU_TAG_RETURN = 1,
    MAIN_MENU_TAG_PAUSE = 2,
    MAIN_MENU_TAG_REPLAY = 3,
    MAIN_MENU_TAG_CONTINUE = 4,
    MAIN_MENU_TAG_RANKING = 5,
    MAIN_MENU_TAG_LOGIN = 6,
    MAIN_MENU_TAG_VOICE = 7,
    MAIN_MENU_TAG_MUSIC = 8,
    MAIN_MENU_TAG_LOGIN_AFTER_COURSE = 9,
    MAIN_MENU_TAG_PLAY_ARCADE = 10,
    MAIN_MENU_TAG_PLAY_ZEN = 11,
};

// Indexes kEffectNames, so both must keep the same order.
enum EffctIndex : int32_t {
    EFFECT_KNIFE_FLASH = 0,
    EFFECT_GUN_FIRE = 1,
    EFFECT_EXPLOSION_1 = 2,
    EFFECT_EXPLOSION_2 = 3,
};

// Priorities of the per-frame updates on the director's scheduler, lower first (the engine's
// actions step before all of them). Thrown objects fly before the game layer judges where they are.
enum UpdateOrder : int32_t {
    UPDATE_ORDER_FRUIT_FLIGHT = -1,
    UPDATE_ORDER_GAME_LAYER = 0,
};
