/*
 * Asks the JVM for the device language through JNI and replaces withdrawn language codes. Each
 * step runs only if the ones it needs gave a result, so any failure ends in an empty code.
 */
#include "JavaLocale.h"

#include <engine/log.h>

std::string modernLanguageCode(std::string_view code) {
    if (code == "iw") return "he";
    if (code == "in") return "id";
    if (code == "ji") return "yi";
    return std::string(code);
}

std::string javaDeviceLanguage(JNIEnv* env) {
    std::string code;
    jclass locale = env->FindClass("java/util/Locale");
    jmethodID getDefault = locale ? env->GetStaticMethodID(locale, "getDefault", "()Ljava/util/Locale;") : nullptr;
    jmethodID getLanguage = locale ? env->GetMethodID(locale, "getLanguage", "()Ljava/lang/String;") : nullptr;
    jobject current = getDefault ? env->CallStaticObjectMethod(locale, getDefault) : nullptr;
    auto language = current && getLanguage && !env->ExceptionCheck()
                        ? static_cast<jstring>(env->CallObjectMethod(current, getLanguage))
                        : nullptr;
    if (language && !env->ExceptionCheck()) {
        if (const char* chars = env->GetStringUTFChars(language, nullptr)) {
            code = chars;
            env->ReleaseStringUTFChars(language, chars);
        }
    }
    // Cleared here because a pending exception would upset the caller's next JNI calls.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    if (code.empty()) engine::log("The JVM gave no default locale; the device language is taken as unknown");
    // Local references are freed by hand, since on a thread that does not return to Java they
    // would pile up.
    for (jobject ref : {static_cast<jobject>(language), current, static_cast<jobject>(locale)})
        if (ref) env->DeleteLocalRef(ref);
    return modernLanguageCode(code);
}
