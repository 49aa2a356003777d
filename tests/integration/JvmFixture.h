// Starts a real JVM in the test process through the invocation interface,
// with the given class path. One JVM per process: later calls get the one
// already running (and the calling thread's environment).
#pragma once

#include <jni.h>

#include <string>

#include <gtest/gtest.h>

namespace jvmtest {

inline JavaVM* startJvm(const std::string& classPath, JNIEnv** env) {
    JavaVM* running = nullptr;
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&running, 1, &count) == JNI_OK && count == 1)
        return running->GetEnv(reinterpret_cast<void**>(env), JNI_VERSION_1_8) == JNI_OK ? running : nullptr;
    std::string cp = "-Djava.class.path=" + classPath;
    JavaVMOption options[3];
    options[0].optionString = cp.data();
    options[1].optionString = const_cast<char*>("-Xrs");  // leave the process's signals alone
    // The JVM checks every JNI call: pending exceptions, local reference counts.
    options[2].optionString = const_cast<char*>("-Xcheck:jni");
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(env), &args) != JNI_OK) return nullptr;
    return vm;
}

// The JVM is shut down once the tests are over, on the thread that made it,
// before the program exits: the program's static destructors then never run
// beside the JVM's own threads (compiler, collector, the tests' Java threads).
class JvmShutdown : public ::testing::Environment {
public:
    void TearDown() override {
        JavaVM* running = nullptr;
        jsize count = 0;
        if (JNI_GetCreatedJavaVMs(&running, 1, &count) == JNI_OK && count == 1)
            EXPECT_EQ(running->DestroyJavaVM(), JNI_OK) << "the JVM did not shut down";
    }
};
inline ::testing::Environment* const jvmShutdown = ::testing::AddGlobalTestEnvironment(new JvmShutdown);

// A static String method's answer (empty on any failure, which also fails the test).
inline std::string callStaticString(JNIEnv* env, const char* cls, const char* method) {
    jclass c = env->FindClass(cls);
    if (!c) {
        env->ExceptionClear();
        ADD_FAILURE() << "no class " << cls;
        return "";
    }
    jmethodID m = env->GetStaticMethodID(c, method, "()Ljava/lang/String;");
    if (!m) {
        env->ExceptionClear();
        ADD_FAILURE() << "no method " << cls << "." << method;
        env->DeleteLocalRef(c);
        return "";
    }
    auto s = static_cast<jstring>(env->CallStaticObjectMethod(c, m));
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << cls << "." << method << " threw";
    }
    std::string out;
    if (s) {
        // Java's UTF-16 to standard UTF-8 (GetStringUTFChars gives modified UTF-8).
        const jsize n = env->GetStringLength(s);
        const jchar* chars = env->GetStringChars(s, nullptr);
        for (jsize i = 0; i < n; ++i) {
            char32_t cp = chars[i];
            if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n) cp = 0x10000 + ((cp - 0xD800) << 10) + (chars[++i] - 0xDC00);
            if (cp < 0x80) {
                out += char(cp);
            } else if (cp < 0x800) {
                out += char(0xC0 | (cp >> 6));
                out += char(0x80 | (cp & 0x3F));
            } else if (cp < 0x10000) {
                out += char(0xE0 | (cp >> 12));
                out += char(0x80 | ((cp >> 6) & 0x3F));
                out += char(0x80 | (cp & 0x3F));
            } else {
                out += char(0xF0 | (cp >> 18));
                out += char(0x80 | ((cp >> 12) & 0x3F));
                out += char(0x80 | ((cp >> 6) & 0x3F));
                out += char(0x80 | (cp & 0x3F));
            }
        }
        env->ReleaseStringChars(s, chars);
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(c);
    return out;
}

// A static int method without arguments (-1 on any failure).
inline int callStaticInt(JNIEnv* env, const char* cls, const char* method) {
    jclass c = env->FindClass(cls);
    if (!c) { env->ExceptionClear(); return -1; }
    jmethodID m = env->GetStaticMethodID(c, method, "()I");
    int out = -1;
    if (m) out = env->CallStaticIntMethod(c, m);
    if (env->ExceptionCheck()) { env->ExceptionClear(); out = -1; }
    env->DeleteLocalRef(c);
    return out;
}

// A static void method taking one int; false when it is missing or threw.
inline bool callStaticVoidInt(JNIEnv* env, const char* cls, const char* method, int arg) {
    jclass c = env->FindClass(cls);
    if (!c) { env->ExceptionClear(); return false; }
    jmethodID m = env->GetStaticMethodID(c, method, "(I)V");
    bool ok = m != nullptr;
    if (ok) env->CallStaticVoidMethod(c, m, jint(arg));
    if (env->ExceptionCheck()) { env->ExceptionDescribe(); env->ExceptionClear(); ok = false; }
    env->DeleteLocalRef(c);
    return ok;
}

inline bool callStaticVoid(JNIEnv* env, const char* cls, const char* method) {
    jclass c = env->FindClass(cls);
    if (!c) { env->ExceptionClear(); return false; }
    jmethodID m = env->GetStaticMethodID(c, method, "()V");
    bool ok = m != nullptr;
    if (ok) env->CallStaticVoidMethod(c, m);
    if (env->ExceptionCheck()) { env->ExceptionDescribe(); env->ExceptionClear(); ok = false; }
    env->DeleteLocalRef(c);
    return ok;
}

}  // namespace jvmtest
