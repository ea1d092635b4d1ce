#include "GameState.h"

int sound_flag = 1;
int sound_flag_bg = 1;

bool isIphone5 = false;
int I5_Height = 0;
int I5_Width = 0;
float ScalePixels = 100.0f;
bool IsScaleWithAnimation = false;

int LanguageID = 0;

bool isMainScreen = false;
bool isOpenMultiLanguage = false;
LanguageSelection* Multi = nullptr;
LanguageSelection* Multi_level = nullptr;

ParticleSetup* main_parti = nullptr;
ParticleSetup* lvl_parti = nullptr;

int Runnnig_View = 0;
int Menu_Open_Close = 0;
SettingPanel* spaSetting = nullptr;
SettingPanel* setting_makeup = nullptr;
SettingPanel* DressUp_Setting = nullptr;
SettingPanel* hiddenObj_setting = nullptr;
int pageno = 0;

int lips = 0;
int eye_ball = 0;
int eye_lash = 0;
int eye_shadow = 0;
int blush = 0;
int hair = 0;
int dress = 0;
int shoesNo = 0;
int crown = 0;
int ear_ring = 0;
int nacklace = 0;
int handBag = 0;
int cream = 0;
int Glares = 0;
int first_time = 0;

void resetLook() {
    lips = eye_ball = eye_lash = eye_shadow = blush = 0;
    hair = dress = shoesNo = crown = ear_ring = nacklace = handBag = cream = Glares = 0;
    first_time = 0;
}

void resetGameState() {
    sound_flag = 1;
    sound_flag_bg = 1;
    isIphone5 = false;
    I5_Height = 0;
    I5_Width = 0;
    ScalePixels = 100.0f;
    IsScaleWithAnimation = false;
    LanguageID = 0;
    isMainScreen = false;
    isOpenMultiLanguage = false;
    Multi = nullptr;
    Multi_level = nullptr;
    main_parti = nullptr;
    lvl_parti = nullptr;
    Runnnig_View = 0;
    Menu_Open_Close = 0;
    spaSetting = setting_makeup = DressUp_Setting = hiddenObj_setting = nullptr;
    pageno = 0;
    resetLook();
}
