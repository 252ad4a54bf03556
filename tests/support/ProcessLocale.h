#pragma once
// Sets the process's C and C++ locales for one scope, so a test can show that number texts do not
// follow them. Set() is false when the machine lacks the locale.
#include <clocale>
#include <locale>
#include <stdexcept>

class ProcessLocale {
 public:
  explicit ProcessLocale(const char* name) : _set(std::setlocale(LC_ALL, name) != nullptr) {
    if (_set) std::locale::global(std::locale(name));
  }
  ~ProcessLocale() {
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
  }
  ProcessLocale(const ProcessLocale&) = delete;
  ProcessLocale& operator=(const ProcessLocale&) = delete;

  bool Set() const { return _set; }

 private:
  bool _set;
};
