// Constructor arguments are text authored in scenes and templates, downloaded ones included, and
// the formatting helpers print numbers that came from them: any text must give a value or the
// fixed format and range errors, never a crash or undefined behaviour. The first byte picks the
// reader or format, the second bytes pick the numbers given to the formats.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "lua/ArgText.h"
#include "platform/engine/NumberText.h"
#include "util/StringHelper.h"

namespace {

template <class T>
T NumberFrom(std::string_view& bytes) {
  T value{};
  if (bytes.size() < sizeof value) return value;
  std::memcpy(&value, bytes.data(), sizeof value);
  bytes.remove_prefix(sizeof value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string text(rest);
  try {
    switch (data[0] % 8) {
      case 0: host::ArgText::ParseFloat(text); break;
      case 1: host::ArgText::ParseInt(text); break;
      case 2: host::ArgText::ParseBoolean(text); break;
      case 3: host::StringHelper::GetPureNumber(text); break;
      case 4: {
        const auto value = NumberFrom<double>(rest);
        host::StringHelper::DollarFormat(value, (data[0] & 8) != 0);
        break;
      }
      case 5: {
        const auto value = NumberFrom<float>(rest);
        host::StringHelper::GetRatio(value, rest);
        break;
      }
      case 6: {
        const auto value = NumberFrom<std::int64_t>(rest);
        host::StringHelper::GetShortForNumber(value, rest);
        break;
      }
      default: {
        const auto value = NumberFrom<std::int32_t>(rest);
        host::StringHelper::GetFormatVersion(value, rest);
        break;
      }
    }
  } catch (const std::invalid_argument&) {
  } catch (const std::out_of_range&) {
  } catch (const std::overflow_error&) {
  }
  return 0;
}
