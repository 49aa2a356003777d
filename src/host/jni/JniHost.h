// The host inside the Java app: every host call becomes a call of the
// static Java method it names (AdManage.showBanner, the activity's
// upLoadScore ...), and the Java side's native AdManage.setCoins reaches
// the game on its main thread. A class or method that cannot be found is
// logged once and dropped; the game goes on.
#pragma once

#include <jni.h>

#include <string>

#include "engine/platform/HostCalls.h"

namespace host {

class JniHost : public engine::Host {
public:
    explicit JniHost(JavaVM* vm) : vm_(vm) {}
    void callStaticVoidMethod(const engine::HostCall& call) override;

    // The calling thread's JNI environment (attached when it was not).
    JNIEnv* env() const;

private:
    JavaVM* vm_;
};

// Java's UTF-16 from the game's UTF-8 (bad bytes become U+FFFD).
std::u16string utf8ToUtf16(const std::string& utf8);

// Registers AdManage's native setCoins with the JVM (false, with one
// message, when AdManage is missing) and installs a JniHost as the game's
// host. What the library's JNI_OnLoad does.
bool attachJavaHost(JavaVM* vm);

}  // namespace host
