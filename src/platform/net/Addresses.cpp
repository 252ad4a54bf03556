/*
 * Judges an address by its text alone, with no name lookup. HostOf does the parsing, and both
 * scheme checks need a host from it, so an address it answers with an empty string passes neither.
 */
#include "Addresses.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace net {
namespace {

constexpr std::string_view Https = "https://", Http = "http://";

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lowered;
}

}  // namespace

std::string HostOf(std::string_view url) {
  const std::string lowered = Lowered(url);
  std::string_view rest = lowered;
  if (rest.starts_with(Https))
    rest.remove_prefix(Https.size());
  else if (rest.starts_with(Http))
    rest.remove_prefix(Http.size());
  else
    return {};
  // Cut before the "@" test, so an "@" in a path or query does not refuse the address.
  if (const auto at = rest.find_first_of("/?#"); at != std::string_view::npos) rest = rest.substr(0, at);
  if (rest.find('@') != std::string_view::npos) return {};
  // Without a closing bracket, npos + 1 wraps to 0 and the host is empty.
  if (rest.starts_with('[')) return std::string(rest.substr(0, rest.find(']') + 1));
  return std::string(rest.substr(0, rest.find(':')));
}

bool IsHttps(std::string_view url) { return Lowered(url.substr(0, Https.size())) == Https && !HostOf(url).empty(); }

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost") return true;
  in_addr ipv4{};
  if (::inet_pton(AF_INET, host.c_str(), &ipv4) == 1) return (ntohl(ipv4.s_addr) >> 24) == 127;
  in6_addr ipv6{};
  return host.size() > 2 && host.front() == '[' && host.back() == ']' &&
         ::inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &ipv6) == 1 && IN6_IS_ADDR_LOOPBACK(&ipv6);
}

bool IsPlainLoopbackHttp(std::string_view url) {
  return Lowered(url.substr(0, Http.size())) == Http && IsLoopbackHost(HostOf(url));
}

}  // namespace net
