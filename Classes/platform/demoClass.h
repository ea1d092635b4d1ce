#pragma once

/// Every call from the game into the Java layer. All are fire-and-forget static calls made
/// on the main thread; a method the Java layer lacks is logged and skipped.
class demoClass {
public:
    static void VantorPromotion_ShowMoreButton();
    static void VantorPromotion_HideMoreButton();
    static void VantorPromotion_ShowHomeScreenPopup(bool show);
    static void setMultiTouchOn(bool on);
    static void ShowFullScreenAd();
    static void My_LanguageCodeIs(int id);
    /// Shares "Image_Save.png" of the writable folder; call it after saving the picture.
    static void Open_Share_Sheet();
    /// The title screen's back key: asks for the activity instance, expects nothing back.
    static void RequestActivityInstance();
};
