#pragma once

// Process-wide game state. Screens are rebuilt on every entry, so whatever must outlive a
// screen lives here. All of it is touched on the main thread only. The handles into screens
// do not own: each reads as null once the node it was given is freed with its screen.

#include <engine/weak_ref.h>

class LanguageSelection;
class ParticleSetup;
class SettingPanel;

// Audio switches: 1 on, 0 off; readers compare with 1.
extern int sound_flag;
extern int sound_flag_bg;

// Screen fit.
extern bool isIphone5;
extern int I5_Height;
extern int I5_Width;
extern float ScalePixels;
extern bool IsScaleWithAnimation;

// Language.
extern int LanguageID;

// Title / level screen and language pop-up coordination.
extern bool isMainScreen;
extern bool isOpenMultiLanguage;
extern engine::WeakRef<LanguageSelection> Multi;
extern engine::WeakRef<LanguageSelection> Multi_level;

// Particle helpers of the title and level screens.
extern engine::WeakRef<ParticleSetup> main_parti;
extern engine::WeakRef<ParticleSetup> lvl_parti;

// Phase in progress and its settings panel.
extern int Runnnig_View;
extern int Menu_Open_Close;
extern engine::WeakRef<SettingPanel> spaSetting;
extern engine::WeakRef<SettingPanel> setting_makeup;
extern engine::WeakRef<SettingPanel> DressUp_Setting;
extern engine::WeakRef<SettingPanel> hiddenObj_setting;
extern int pageno;

// The look the child has put together.
extern int lips;
extern int eye_ball;
extern int eye_lash;
extern int eye_shadow;
extern int blush;
extern int hair;
extern int dress;
extern int shoesNo;
extern int crown;
extern int ear_ring;
extern int nacklace;
extern int handBag;
extern int cream;
extern int Glares;
extern int first_time;

/// Sets the fifteen look values to 0 (a new makeover).
void resetLook();

/// Puts every variable back to its launch value (tests start each game from here).
void resetGameState();

// Stored settings keys.
inline constexpr const char* kKeyIsLocalAppLanguage = "IsLocalAppLanguage";
inline constexpr const char* kKeyMyMultiLanguageID = "MyMultiLanguageID";
inline constexpr const char* kKeyScaleRatio = "Scale_Ratio";
inline constexpr const char* kKeyAdGravityBottom = "Ad_Gravity_Bottom";
inline constexpr const char* kKeyIsAdColonyAdAvailable = "isAdColonyAdAvailable";
