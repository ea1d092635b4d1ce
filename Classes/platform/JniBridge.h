#pragma once

#include "JavaBridge.h"

#include <jni.h>

/// The calling thread's JNI environment, attaching the thread to the JVM when it is not yet.
JNIEnv* currentJniEnv(JavaVM* vm);

/// Calls the Java layer through the JVM the library was loaded into.
class JniBridge : public JavaBridge {
public:
    explicit JniBridge(JavaVM* vm) : m_vm(vm) {}
    bool callStatic(const JavaCall& call) override;

private:
    JavaVM* m_vm;
};
