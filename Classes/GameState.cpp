/*
 * Defines the globals that outlive a screen and restores their launch values. Each list hands
 * type, name and value to the macro passed as X, so one entry serves twice: X(int, sound_flag, 1)
 * becomes "int sound_flag = 1;" at file level and "sound_flag = 1;" inside a reset. The look has a
 * list of its own because resetLook also runs in mid-game, when the spa phase is chosen, and must
 * leave sound, language and screen handles alone. A new variable needs an entry here and an extern
 * line in the header.
 */
#include "GameState.h"

// Each variable once, with its launch value: the definitions and the resets are made from these
// lists, so a launch value cannot differ from what a reset restores.
#define GLIMMER_LOOK_STATE(X)                                                                                          \
    X(int, lips, 0)                                                                                                    \
    X(int, eye_ball, 0)                                                                                                \
    X(int, eye_lash, 0)                                                                                                \
    X(int, eye_shadow, 0)                                                                                              \
    X(int, blush, 0)                                                                                                   \
    X(int, hair, 0)                                                                                                    \
    X(int, dress, 0)                                                                                                   \
    X(int, shoesNo, 0)                                                                                                 \
    X(int, crown, 0)                                                                                                   \
    X(int, ear_ring, 0)                                                                                                \
    X(int, nacklace, 0)                                                                                                \
    X(int, handBag, 0)                                                                                                 \
    X(int, cream, 0)                                                                                                   \
    X(int, Glares, 0)                                                                                                  \
    X(int, first_time, 0)

// Resetting a WeakRef entry only drops the handle; the node belongs to its screen and is not freed
// by it. LanguageID holds 0, the value of kLangChinese, only until launch stores the real choice.
// A type with a comma outside parentheses cannot be listed, as the preprocessor would split it
// into two arguments.
#define GLIMMER_OTHER_STATE(X)                                                                                         \
    X(int, sound_flag, 1)                                                                                              \
    X(int, sound_flag_bg, 1)                                                                                           \
    X(bool, isIphone5, false)                                                                                          \
    X(int, I5_Height, 0)                                                                                               \
    X(int, I5_Width, 0)                                                                                                \
    X(float, ScalePixels, 100.0f)                                                                                      \
    X(bool, IsScaleWithAnimation, false)                                                                               \
    X(int, LanguageID, 0)                                                                                              \
    X(bool, isMainScreen, false)                                                                                       \
    X(bool, isOpenMultiLanguage, false)                                                                                \
    X(engine::WeakRef<LanguageSelection>, Multi, nullptr)                                                              \
    X(engine::WeakRef<LanguageSelection>, Multi_level, nullptr)                                                        \
    X(engine::WeakRef<ParticleSetup>, main_parti, nullptr)                                                             \
    X(engine::WeakRef<ParticleSetup>, lvl_parti, nullptr)                                                              \
    X(int, Runnnig_View, 0)                                                                                            \
    X(int, Menu_Open_Close, 0)                                                                                         \
    X(engine::WeakRef<SettingPanel>, spaSetting, nullptr)                                                              \
    X(engine::WeakRef<SettingPanel>, setting_makeup, nullptr)                                                          \
    X(engine::WeakRef<SettingPanel>, DressUp_Setting, nullptr)                                                         \
    X(engine::WeakRef<SettingPanel>, hiddenObj_setting, nullptr)                                                       \
    X(int, pageno, 0)

// The semicolon is part of the macro, which is why the list entries follow one another without
// separators.
#define GLIMMER_DEFINE(type, name, value) type name = value;
// The type goes unused here, but the parameter must stay: the lists pass three arguments to
// whichever macro they are given.
#define GLIMMER_RESET(type, name, value) name = value;

// Expanded at file level, so these are the definitions behind the header's extern lines. They may
// stand in one source file only; a second expansion elsewhere would define the same symbols twice.
GLIMMER_LOOK_STATE(GLIMMER_DEFINE)
GLIMMER_OTHER_STATE(GLIMMER_DEFINE)

void resetLook() { GLIMMER_LOOK_STATE(GLIMMER_RESET) }

// Touches memory only: stored settings, such as a picked language, survive it. The two lists may
// be reset in either order, since each value is a constant and none is worked out from another
// variable.
void resetGameState() {
    GLIMMER_OTHER_STATE(GLIMMER_RESET)
    resetLook();
}
