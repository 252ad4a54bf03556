#pragma once
// The enumerations of the device profile and build settings.
#include <cstdint>

namespace host {

enum class Device : std::int32_t { NULL_ = 0, IOS_PAD = 1, IOS_PHONE = 2, ANDROID_PAD = 3, ANDROID_PHONE = 4 };

// The store an Android build is made for.
enum class AndroidChannel : std::int32_t { Null = 0, Google = 1, Amazon = 2 };

// The package format of a build; read by the build tooling only.
enum class PackageType : std::int32_t { Null = 0, aab = 1, apk = 2, ipa = 3 };

}  // namespace host
