#include "HotUpdateSettings.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

#include "core/Factorys.h"

namespace host {
namespace {

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

// The host part of an address after its scheme: up to the port, path, query or fragment. An
// address with credentials gives none: nothing is sent to the server, and parsers disagree about
// which "@" ends them, so the host would be whichever one the client picks.
std::string HostOf(std::string_view rest) {
  if (const auto at = rest.find_first_of("/?#"); at != std::string_view::npos) rest = rest.substr(0, at);
  if (rest.find('@') != std::string_view::npos) return {};
  if (rest.starts_with('[')) return Lowered(rest.substr(0, rest.find(']') + 1));
  return Lowered(rest.substr(0, rest.find(':')));
}

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8, written as four decimal parts.
  if (!host.starts_with("127.")) return false;
  int parts = 2;  // "127" and the part after its dot
  for (std::size_t i = 4; i < host.size(); ++i) {
    if (host[i] == '.') {
      if (host[i - 1] == '.') return false;
      ++parts;
    } else if (!std::isdigit(static_cast<unsigned char>(host[i]))) {
      return false;
    }
  }
  return parts == 4 && host.back() != '.';
}

}  // namespace

void HotUpdateSettings::ReadFields(engine::FieldReader& fields) {
  fields.Read("ServerAddress", ServerAddress);
  fields.Read("BundleListPublicKey", BundleListPublicKey);
}

HotUpdateSettings& HotUpdateSettings::Current() {
  const auto settings = Factorys::GetAssetFactory()->LoadDataAsset<HotUpdateSettings>();
  if (!settings) throw std::runtime_error("The content has no HotUpdateSettings data asset");
  return *settings;
}

const std::string& CheckServerAddress(const std::string& address) {
  const std::string lowered = Lowered(address);
  constexpr std::string_view Https = "https://", Http = "http://";
  if (lowered.starts_with(Https) && !HostOf(lowered.substr(Https.size())).empty()) return address;
  if (lowered.starts_with(Http) && IsLoopbackHost(HostOf(lowered.substr(Http.size())))) return address;
  throw std::runtime_error("The update server address \"" + address +
                           "\" is not an https address (plain http is allowed for loopback hosts only)");
}

}  // namespace host
