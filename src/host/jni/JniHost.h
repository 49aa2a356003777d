// The host inside the Java app: every host call becomes a call of the
// static Java method it names (AdManage.showBanner, the activity's
// upLoadScore ...), and the Java side's native AdManage.setCoins reaches
// the game on its main thread. Only the methods the game calls are called
// (a fixed list of class, name and signature); anything else is refused
// with a message. A class or method that cannot be found is logged once
// and dropped; the game goes on. A thread the bridge attaches to the JVM
// for a call is detached when it ends.
#pragma once

#include <jni.h>

#include <string>

#include "engine/platform/HostCalls.h"

namespace host {

class JniHost : public engine::Host {
public:
    explicit JniHost(JavaVM* vm) : vm_(vm) {}
    void callStaticVoidMethod(const engine::HostCall& call) override;

    // The calling thread's JNI environment (attached when it was not, and
    // then detached when the thread ends).
    JNIEnv* env() const;

private:
    JavaVM* vm_;
};

// Whether the bridge calls this static Java method: one the game uses.
bool isAllowedJavaCall(const std::string& className, const std::string& method, const std::string& signature);

// Java's UTF-16 from the game's UTF-8 (bad bytes become U+FFFD).
std::u16string utf8ToUtf16(const std::string& utf8);

// Registers AdManage's native setCoins with the JVM (false, with one
// message, when AdManage is missing) and installs a JniHost as the game's
// host. What the library's JNI_OnLoad does.
bool attachJavaHost(JavaVM* vm);

}  // namespace host
