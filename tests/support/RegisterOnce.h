#pragma once
// The type registries refuse a name registered already, while a test may start an engine many
// times, and a test binary run by hand runs all its tests in one process.

// Calls Register the first time the process asks for that very function, and never again.
template <auto Register>
void RegisterOnce() {
  static const bool registered = (Register(), true);
  static_cast<void>(registered);
}
