#pragma once
// What the client needs to know of an address before it sends anything there: its scheme, and
// whether its host is this machine.
#include <string>
#include <string_view>

namespace net {

// The host of an absolute http or https address, lower case, an IPv6 literal with its brackets;
// empty for any other address. An address with credentials gives none: nothing is sent to the
// server, and parsers disagree about which "@" ends them, so the host would be whichever one the
// client picks.
std::string HostOf(std::string_view url);
bool IsHttps(std::string_view url);
// Only an address literal is loopback for sure: any other host is a name that the resolver, and
// whoever answers it, turns into an address. "localhost" the HTTP client resolves itself.
bool IsLoopbackHost(const std::string& host);
// Plain http carries what it fetches open to anyone on the way, so it is for loopback hosts only,
// which is how development servers and tests run.
bool IsPlainLoopbackHttp(std::string_view url);

}  // namespace net
