#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>

// A small stand-in for the Java side of the platform: static methods of host classes looked up
// by class, name and signature, and native callbacks the host calls into the core. Hosts
// register what they provide; a method that is not registered is "not found" and the caller
// does nothing.
class JavaBridge {
public:
    struct StaticMethod {
        std::string className, name, signature;
        std::function<void(const std::string*)> call;  // argument null for "()V"
    };

    static JavaBridge& instance();

    void registerStaticMethod(const std::string& className, const std::string& name,
                              const std::string& signature, std::function<void(const std::string*)> call);
    void unregisterAll();

    // Null when not found.
    const StaticMethod* findStaticMethod(const std::string& className, const std::string& name,
                                         const std::string& signature) const;
    // "(Ljava/lang/String;)V" methods, with a UTF-8 argument.
    static void callStaticVoidMethod(const StaticMethod& m, const std::string& utf8Arg);
    // "()V" methods.
    static void callStaticVoidMethod(const StaticMethod& m);

    // Native callbacks: the core registers them by name, the host invokes them.
    using NativeCallback = std::function<void(const std::string&, const std::string&, const std::string&)>;
    void registerNative(const std::string& name, NativeCallback cb);
    // Returns false when no such callback is registered.
    bool invokeNative(const std::string& name, const std::string& a, const std::string& b,
                      const std::string& c) const;

private:
    std::map<std::tuple<std::string, std::string, std::string>, StaticMethod> methods_;
    std::map<std::string, NativeCallback> natives_;
};
