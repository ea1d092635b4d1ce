/*
 * Delivers a JavaCall to the JVM as a static method call. Each call gets the calling thread's
 * environment, looks up class and method afresh, turns the string arguments into Java strings and
 * picks the JNI call from the signature's return type. The result says whether the method was
 * found: an exception thrown inside it is logged and cleared, and the call still returns true.
 */
#include "JniBridge.h"

#include <engine/log.h>

#include <vector>

namespace {

// Local references made during one call, released when it ends.
class LocalRefs {
public:
    explicit LocalRefs(JNIEnv* env) : m_env(env) {}
    ~LocalRefs() {
        for (jobject ref : m_refs) m_env->DeleteLocalRef(ref);
    }
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;
    template <typename T>
    T keep(T ref) {
        if (ref) m_refs.push_back(ref);
        return ref;
    }

private:
    JNIEnv* m_env;
    std::vector<jobject> m_refs;
};

} // namespace

JNIEnv* currentJniEnv(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (!vm) return nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) return env;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) return env;
    return nullptr;
}

bool JniBridge::callStatic(const JavaCall& call) {
    JNIEnv* env = currentJniEnv(m_vm);
    if (!env) {
        logFailedLookup(call);
        return false;
    }
    LocalRefs refs(env);
    jclass cls = refs.keep(env->FindClass(call.classPath.c_str()));
    jmethodID method = cls ? env->GetStaticMethodID(cls, call.method.c_str(), call.signature.c_str()) : nullptr;
    if (!method) {
        // A failed look-up leaves a Java exception pending, and few JNI functions may run until it
        // is cleared.
        env->ExceptionClear();
        logFailedLookup(call);
        return false;
    }
    std::vector<jvalue> args;
    for (const std::string& text : call.stringArgs) {
        jvalue v;
        v.l = refs.keep(env->NewStringUTF(text.c_str()));
        args.push_back(v);
    }
    // The character after ')' starts the return type: "(Ljava/lang/String;)V" gives V. Anything
    // else is called as returning an object, so a primitive return type does not fit here.
    const char returnType = call.signature.substr(call.signature.find(')') + 1).front();
    if (returnType == 'V')
        env->CallStaticVoidMethodA(cls, method, args.data());
    else
        refs.keep(env->CallStaticObjectMethodA(cls, method, args.data()));
    if (env->ExceptionCheck()) {
        // A Java-side failure must not unwind into the game; it only loses that service.
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    return true;
}
