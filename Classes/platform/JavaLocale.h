#pragma once

#include <jni.h>

#include <string>
#include <string_view>

/// The current ISO 639 code of a language: Java on Android (and older JVMs) still reports the
/// withdrawn codes "iw", "in" and "ji" for Hebrew, Indonesian and Yiddish.
std::string modernLanguageCode(std::string_view code);

/// The device's language as java.util.Locale.getDefault().getLanguage() says, in its current
/// code; empty when the JVM does not answer.
std::string javaDeviceLanguage(JNIEnv* env);
