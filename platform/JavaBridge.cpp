/*
 * Connects core and host in both directions through two lookup tables: host methods keyed by
 * class, name and signature, and core callbacks keyed by name. Callers first find a host method,
 * which may be absent, and then call it, while invokeNative() does both in one step. Registering
 * an existing key replaces its entry.
 */
#include "platform/JavaBridge.h"

#include <utility>

JavaBridge& JavaBridge::instance() {
    static JavaBridge bridge;
    return bridge;
}

void JavaBridge::registerStaticMethod(const std::string& className, const std::string& name,
                                      const std::string& signature,
                                      std::function<void(const std::string*)> call) {
    methods_[{className, name, signature}] = StaticMethod{className, name, signature, std::move(call)};
}

void JavaBridge::unregisterAll() {
    methods_.clear();
    natives_.clear();
}

// The pointer leads into the map and stays valid while other methods are registered;
// unregisterAll() ends its life.
const JavaBridge::StaticMethod* JavaBridge::findStaticMethod(const std::string& className,
                                                             const std::string& name,
                                                             const std::string& signature) const {
    auto it = methods_.find({className, name, signature});
    return it == methods_.end() ? nullptr : &it->second;
}

void JavaBridge::callStaticVoidMethod(const StaticMethod& m, const std::string& utf8Arg) {
    // Copy first: the method may re-register itself while it runs.
    auto call = m.call;
    if (call) call(&utf8Arg);
}

void JavaBridge::callStaticVoidMethod(const StaticMethod& m) {
    auto call = m.call;
    if (call) call(nullptr);
}

void JavaBridge::registerNative(const std::string& name, NativeCallback cb) {
    natives_[name] = std::move(cb);
}

bool JavaBridge::invokeNative(const std::string& name, const std::string& a, const std::string& b,
                              const std::string& c) const {
    auto it = natives_.find(name);
    if (it == natives_.end() || !it->second) return false;
    // Called through a copy, so a callback that registers its own name again does not destroy the
    // function being run.
    NativeCallback cb = it->second;
    cb(a, b, c);
    return true;
}
