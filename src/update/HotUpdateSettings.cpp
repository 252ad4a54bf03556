#include "HotUpdateSettings.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

#include "core/Factorys.h"
#include "platform/engine/Fields.h"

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

// Only an address literal is loopback for sure: any other host is a name that the resolver, and
// whoever answers it, turns into an address. "localhost" the HTTP client resolves itself.
bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost") return true;
  in_addr ipv4{};
  if (::inet_pton(AF_INET, host.c_str(), &ipv4) == 1) return (ntohl(ipv4.s_addr) >> 24) == 127;
  in6_addr ipv6{};
  return host.size() > 2 && host.front() == '[' && host.back() == ']' &&
         ::inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &ipv6) == 1 && IN6_IS_ADDR_LOOPBACK(&ipv6);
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
