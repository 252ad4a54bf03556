/*
 * Runs the HTTP client against loopback servers and checks the result, status, error text and body
 * that a request reports. The fixture keeps an httplib server on a thread of its own, while
 * CraftedServer sends raw bytes for malformed, stalled or endless answers. AnswerTest and
 * FailureTest run tables of cases, whose addresses are made by functions called with the running
 * fixture. A request becomes done only in DeliverCompleted, so Fetch alternates waiting and
 * delivering until that happens. The client has to end before a server that waits for its
 * connections to close.
 */
#include <arpa/inet.h>
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/net/Http.h"

namespace {

using net::HttpClient;
using net::HttpOptions;
using net::HttpRequest;
using Result = HttpRequest::Result;
using namespace std::chrono_literals;
using namespace std::string_literals;
using testing::AllOf;
using testing::EndsWith;
using testing::StartsWith;

// Six bytes with a zero at the front and one that is not valid UTF-8, so a body cut at a zero or
// treated as text shows. The s suffix keeps the bytes after the zero.
const std::string Binary = "\0zero\xff"s;

// windowBits as zlib takes them: 15 for the zlib stream of "deflate", 31 for gzip.
std::string Compressed(const std::string& bytes, int windowBits) {
  // The zeroed stream makes zlib use its default allocation functions.
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the largest size the output can take, so a single deflate call with
  // Z_FINISH completes the stream. The string is then cut to the bytes really written.
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The announced length is that of the encoded body, as HTTP counts it, not of the text it decodes
// to.
std::string Encoded(const std::string& encoding, const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Encoding: " + encoding + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

// A socket bound to a free loopback port.
int BoundSocket() {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  // Port 0 lets the system choose a free port; PortOf asks the socket which one it was.
  const sockaddr_in address = Loopback(0);
  if (socket < 0 || bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("cannot bind a loopback socket");
  return socket;
}

int PortOf(int socket) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

std::string LoopbackUrl(int port, const std::string& path, const char* scheme = "http") {
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
}

// Answers one connection with fixed bytes once it has read the request, then sends the endless
// part, if any, again and again with a pause between, until the client lets go; then closes it or,
// held, keeps it open until the client lets go. For the answers a well-behaved server never gives.
struct Endless {
  // Left empty, there is no endless part and the server goes straight on to closing or holding.
  std::string Bytes;
  std::chrono::milliseconds Pause{0};
};

class CraftedServer {
 public:
  CraftedServer(std::string reply, bool hold, Endless endless = {})
      : _reply(std::move(reply)), _hold(hold), _endless(std::move(endless)), _listener(BoundSocket()) {
    // Listening starts before the constructor returns, so a client that connects before the thread
    // reaches accept waits in the queue instead of being refused.
    listen(_listener, 1);
    _thread = std::thread(&CraftedServer::Serve, this);
  }
  // The flag ends an endless answer and the shutdown a waiting accept; only after the join is the
  // listener closed, so the thread never uses a closed descriptor. A held answer ends only when
  // the client closes its side, so the client must be gone first or the join blocks.
  ~CraftedServer() {
    _stopping = true;
    shutdown(_listener, SHUT_RDWR);  // ends an accept still waiting
    _thread.join();
    close(_listener);
  }
  std::string Url() const { return LoopbackUrl(PortOf(_listener), "/"); }
  // Returns once the fixed reply has been passed to the socket. It needs a client that connects,
  // because the latch is not counted down when accept fails.
  void AwaitAnswer() { _answered.wait(); }

 private:
  void Serve() {
    const int client = accept(_listener, nullptr, nullptr);
    if (client < 0) return;
    char buffer[1024];
    // The blank line ends the request's headers, and it may arrive split over several reads, so
    // the search runs over all the bytes gathered so far.
    for (std::string request; request.find("\r\n\r\n") == std::string::npos;) {
      const auto received = recv(client, buffer, sizeof buffer, 0);
      if (received <= 0) break;
      request.append(buffer, static_cast<std::size_t>(received));
    }
    // MSG_NOSIGNAL turns a write to a client that hung up into an error result; without it SIGPIPE
    // would end the whole test process.
    send(client, _reply.data(), _reply.size(), MSG_NOSIGNAL);
    _answered.count_down();
    if (!_endless.Bytes.empty())
      while (!_stopping && send(client, _endless.Bytes.data(), _endless.Bytes.size(), MSG_NOSIGNAL) > 0)
        std::this_thread::sleep_for(_endless.Pause);
    // What the client sends is thrown away. The loop ends when recv returns 0 for a closed
    // connection or a negative value for an error.
    if (_hold)
      while (recv(client, buffer, sizeof buffer, 0) > 0) {
      }
    close(client);
  }

  std::string _reply;
  bool _hold;
  Endless _endless;
  std::atomic<bool> _stopping = false;
  int _listener;
  std::latch _answered{1};
  std::thread _thread;
};

class HttpTest : public testing::Test {
 public:
  std::string Url(const std::string& path, const char* scheme = "http") const {
    return LoopbackUrl(_port, path, scheme);
  }
  // The fixture owns one crafted server at a time: a second call destroys the first, and a
  // reference to that one is then no longer valid.
  CraftedServer& Crafted(std::string reply, bool hold, Endless endless = {}) {
    _crafted = std::make_unique<CraftedServer>(std::move(reply), hold, std::move(endless));
    return *_crafted;
  }

 protected:
  void SetUp() override {
    _server.Get("/bytes",
                [](const auto&, auto& response) { response.set_content(Binary, "application/octet-stream"); });
    _server.Get("/bom", [](const auto&, auto& response) { response.set_content("\xEF\xBB\xBFhello", "text/plain"); });
    _server.Get("/missing", [](const auto&, auto& response) {
      response.status = 404;
      response.set_content("no such page", "text/plain");
    });
    _server.Get("/large",
                [](const auto&, auto& response) { response.set_content(std::string(4096, 'x'), "text/plain"); });
    // The provider returns true without ever marking the body as done, so 1024-byte blocks keep
    // coming until the client drops the connection.
    _server.Get("/endless", [](const auto&, auto& response) {
      response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
        const std::string block(1024, 'x');
        sink.write(block.data(), block.size());
        return true;
      });
    });
    _server.Get("/elsewhere", [this](const auto&, auto& response) { response.set_redirect(Url("/bytes")); });
    // As web servers answer a redirect: with a page saying where the file went.
    _server.Get("/wordy", [this](const auto&, auto& response) {
      response.set_redirect(Url("/bytes"));
      response.set_content(std::string(4096, '.'), "text/html");
    });
    // The .invalid domain is reserved and never resolves, so no real host is contacted even if the
    // redirect were followed.
    _server.Get("/away", [](const auto&, auto& response) { response.set_redirect("http://example.invalid/bytes"); });
    // Sends back two headers of the request, joined by a bar, so the body shows what the client
    // sent.
    _server.Get("/headers", [](const auto& request, auto& response) {
      response.set_content(request.get_header_value("User-Agent") + "|" + request.get_header_value("Accept-Encoding"),
                           "application/octet-stream");
    });
    _server.Get("/secure", [this](const auto&, auto& response) { response.set_redirect(Url("/bytes", "https")); });
    // The port on the client's side identifies the connection: two requests that report the same
    // one came over the same connection.
    _server.Get("/peer", [](const auto& request, auto& response) {
      response.set_content(std::to_string(request.remote_port), "text/plain");
    });
    // Binding comes before the thread starts, so _port is set before a test or a redirect handler
    // builds an address from it.
    _port = _server.bind_to_any_port("127.0.0.1");
    _listening = std::thread([this] { _server.listen_after_bind(); });
    // stop() does nothing to a server that is not running yet.
    while (!_server.is_running()) std::this_thread::yield();
    _client = std::make_unique<HttpClient>();
  }

  void TearDown() override {
    EndClient();  // first: its connections are what a held answer waits to see closed
    _crafted.reset();
    _server.stop();
    _listening.join();
  }

  HttpClient& Client() { return *_client; }
  void EndClient() { _client.reset(); }
  // Waits for the request and delivers it, as the frame loop does, until it is done.
  std::shared_ptr<HttpRequest> Fetch(const std::string& url, HttpOptions options = {}) {
    auto request = Client().Get(url, options);
    // At most 100 waits of 100 ms, so a request that never completes fails the check below after
    // about ten seconds instead of hanging the run.
    for (int frame = 0; frame < 100 && !request->IsDone(); ++frame) {
      Client().WaitForCompletion(100ms);
      Client().DeliverCompleted();
    }
    EXPECT_TRUE(request->IsDone()) << url;
    return request;
  }

  // {server} in a text stands for the fixture server's address.
  std::string Expand(std::string text) const {
    const std::string placeholder = "{server}";
    if (const auto at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), Url(""));
    return text;
  }

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _listening;
  std::unique_ptr<CraftedServer> _crafted;
  std::unique_ptr<HttpClient> _client;
};

using Address = std::function<std::string(HttpTest&)>;

// The case tables are built before any fixture exists, when no port is known yet, so a case holds
// a function that makes the address once its test runs.
Address Served(std::string path) {
  return [path](HttpTest& test) { return test.Url(path); };
}

// The server is stored in the fixture, so it outlives this call and stays up until teardown.
Address Crafted(std::string reply, bool hold = false) {
  return [reply, hold](HttpTest& test) { return test.Crafted(reply, hold).Url(); };
}

Address Flooded(std::string reply, Endless endless) {
  return [reply, endless](HttpTest& test) { return test.Crafted(reply, false, endless).Url(); };
}

// Binding first and closing again yields a port that was free a moment ago and that nobody listens
// on, so a connection to it is refused.
Address ClosedPort() {
  return [](HttpTest&) {
    const int socket = BoundSocket();
    const int port = PortOf(socket);
    close(socket);
    return LoopbackUrl(port, "/");
  };
}

// One request that got an answer, with all that it must report afterwards. An empty Error means
// that the request must have no error text at all.
struct Answer {
  const char* Name;
  Address Where;
  HttpOptions Options;
  Result Outcome;
  long ResponseCode;
  std::string Error;  // without the " (GET url)" that follows it
  std::string Bytes;
};
// googletest prints a parameter through this function; without it, a failure would show the raw
// bytes of the struct.
void PrintTo(const Answer& param, std::ostream* out) { *out << param.Name; }

class AnswerTest : public HttpTest, public testing::WithParamInterface<Answer> {};

TEST_P(AnswerTest, AnAnswerKeepsItsStatusAndBody) {
  const Answer& expected = GetParam();
  // Making the address can start a crafted server, so it happens once and the string is kept. The
  // request must still report this address after a redirect, not the one it ended at.
  const std::string url = expected.Where(*this);
  const auto request = Fetch(url, expected.Options);
  EXPECT_EQ(request->GetResult(), expected.Outcome);
  EXPECT_EQ(request->Failed(), expected.Outcome != Result::Success);
  EXPECT_EQ(request->ResponseCode(), expected.ResponseCode);
  EXPECT_EQ(request->Error(), expected.Error.empty() ? "" : expected.Error + " (GET " + url + ")");
  EXPECT_EQ(request->Bytes(), expected.Bytes);
  EXPECT_EQ(request->Url(), url);
}

// A reason phrase of the server's own, with a blank to trim after it.
const std::string Broke = "HTTP/1.1 500 Something Broke \r\nContent-Length: 5\r\n\r\nsorry";
// The status is the answer, even when the error page is over the limit set for the file.
const std::string StreamedNotFound =
    "HTTP/1.1 404 Not Found\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n0123456789abcdef\r\n";
// The strings used here must be defined above, since objects at namespace scope are initialised in
// the order of their definition. A body of exactly the limit, 6 of 6 bytes, is accepted. An error
// page over the limit keeps its status but loses its body: 12 bytes against 4 when announced, or a
// chunk of hexadecimal 10, that is 16 bytes, when streamed. The 4096-byte page of a redirect does
// not count against the limit of 6 for the file it leads to.
const Answer Answers[] = {
    {"BinaryBody", Served("/bytes"), {}, Result::Success, 200, "", Binary},
    {"BodyAtTheLimit", Served("/bytes"), {.MaxBodyBytes = Binary.size()}, Result::Success, 200, "", Binary},
    {"NotFound", Served("/missing"), {}, Result::ProtocolError, 404, "HTTP/1.1 404 Not Found", "no such page"},
    {"ServerError", Crafted(Broke), {}, Result::ProtocolError, 500, "HTTP/1.1 500 Something Broke", "sorry"},
    {"AnnouncedNotFoundOverTheLimit",
     Served("/missing"),
     {.MaxBodyBytes = 4},
     Result::ProtocolError,
     404,
     "HTTP/1.1 404 Not Found",
     ""},
    {"StreamedNotFoundOverTheLimit",
     Crafted(StreamedNotFound, true),
     {.MaxBodyBytes = 4},
     Result::ProtocolError,
     404,
     "HTTP/1.1 404 Not Found",
     ""},
    {"RedirectBetweenLoopbackHosts", Served("/elsewhere"), {}, Result::Success, 200, "", Binary},
    {"RedirectPageOverTheLimit", Served("/wordy"), {.MaxBodyBytes = Binary.size()}, Result::Success, 200, "", Binary},
    {"Gzip", Crafted(Encoded("gzip", Compressed(Binary, 31))), {}, Result::Success, 200, "", Binary},
    {"Deflate", Crafted(Encoded("deflate", Compressed(Binary, 15))), {}, Result::Success, 200, "", Binary},
    {"AgentAndEncodings",
     Served("/headers"),
     {.UserAgent = "gamehost/1.2"},
     Result::Success,
     200,
     "",
     "gamehost/1.2|gzip, deflate"},
};
INSTANTIATE_TEST_SUITE_P(Http, AnswerTest, testing::ValuesIn(Answers),
                         [](const auto& info) { return std::string(info.param.Name); });

// One transfer that fails. The response code is 0 when no status line arrived, and otherwise the
// code of the answer that was being read when the transfer failed.
struct Failure {
  const char* Name;
  Address Where;
  HttpOptions Options;
  long ResponseCode;
  std::string ErrorStart;  // libcurl's words, or the whole text where the client has its own
};
void PrintTo(const Failure& param, std::ostream* out) { *out << param.Name; }

class FailureTest : public HttpTest, public testing::WithParamInterface<Failure> {};

TEST_P(FailureTest, AFailedTransferIsAConnectionErrorNamingTheAddress) {
  const Failure& expected = GetParam();
  const std::string url = expected.Where(*this);
  const auto request = Fetch(url, expected.Options);
  EXPECT_EQ(request->GetResult(), Result::ConnectionError);
  EXPECT_TRUE(request->Failed());
  EXPECT_EQ(request->ResponseCode(), expected.ResponseCode);
  // Only the start and the end are compared, because libcurl may add details of its own, such as a
  // port, in between.
  EXPECT_THAT(request->Error(), AllOf(StartsWith(Expand(expected.ErrorStart)), EndsWith(" (GET " + url + ")")));
  // Even a transfer stopped for its size must not have kept more bytes than the limit allows.
  EXPECT_LE(request->Bytes().size(), expected.Options.MaxBodyBytes);
}

// Announces 1000 bytes and sends none of them; a case adds a part of the body, a drip, or nothing.
const std::string Headers = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n";
// Lies below the 4096 bytes that /large announces, and is crossed by the third 1024-byte block of
// /endless, at 3072.
const HttpOptions Small{.MaxBodyBytes = 2500};
const std::string OverTheLimit = "The response body exceeds the limit of 2500 bytes";
const std::string HeadersOverTheLimit = "The response headers and trailers exceed the limit of 65536 bytes";
// A complete header line, so repeating it keeps adding valid headers, or trailers after a chunked
// body, without ever reaching the blank line that would end them.
const Endless HeaderLines{"X-Flood: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n"};
// Stops after the last chunk, the one of size 0, but before the blank line that ends the message,
// so whatever follows is read as trailers.
const std::string ChunkedBody = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n";
// Faster than the stall rule allows for: one byte every tenth of a second. The deadline for the
// announced 1000 bytes at the floor rate of 4 KiB a second is 244 ms past the allowance.
const Endless Drip{"x", 100ms};
// BodyCutShort sends 10 of 1000 bytes, which leaves 990. Without an announced length the deadline
// is worked out from the body limit: 2048 bytes at 4096 a second are 500 ms, and with the
// allowance of 500 ms that makes 1000 ms. The higher floor gives the same, as 1 MiB at 2 MiB a
// second is also 500 ms. The range case asks from byte 5 but is answered with bytes 0 to 4. The
// refused redirect keeps the 302 of the answer that asked for it.
const Failure Failures[] = {
    {"ConnectionRefused", ClosedPort(), {}, 0, "Failed to connect"},
    {"DroppedWithoutAnAnswer", Crafted(""), {}, 0, "Empty reply from server"},
    {"BodyCutShort", Crafted(Headers + "0123456789"), {}, 200, "transfer closed with 990 bytes remaining"},
    // The stall timeout counts in whole seconds, so a shorter one is one second.
    {"Stalled", Crafted(Headers, true), {.StallTimeout = 100ms}, 200, "Operation too slow"},
    {"AnnouncedBodyOverTheLimit", Served("/large"), Small, 200, OverTheLimit},
    {"StreamedBodyOverTheLimit", Served("/endless"), Small, 200, OverTheLimit},
    {"RedirectToPlainHttpElsewhere",
     Served("/away"),
     {},
     302,
     "A redirect to the address http://example.invalid/bytes was refused: plain http is followed only from a "
     "loopback host to a loopback host"},
    {"RangeFromElsewhere",
     Crafted("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-4/10\r\nContent-Length: 5\r\n\r\nhello"),
     {.RangeFrom = 5},
     206,
     "The server answered the range from byte 5 with \"Content-Range: bytes 0-4/10\""},
    {"UnknownEncoding",
     Crafted(Encoded("compress", "hello")),
     {},
     200,
     "The response body is in the content encoding \"compress\", which the client does not decode"},
    {"HeaderFlood", Flooded("HTTP/1.1 200 OK\r\n", HeaderLines), {}, 200, HeadersOverTheLimit},
    {"TrailerFlood", Flooded(ChunkedBody, HeaderLines), {}, 200, HeadersOverTheLimit},
    {"DrippedBody",
     Flooded(Headers, Drip),
     {.DeadlineAllowance = 500ms},
     200,
     "The transfer did not end within its deadline of 744 ms"},
    {"DrippedWithoutALength",
     Flooded("HTTP/1.1 200 OK\r\n\r\n", Drip),
     {.MaxBodyBytes = 2048, .DeadlineAllowance = 500ms},
     200,
     "The transfer did not end within its deadline of 1000 ms"},
    {"DrippedWithoutALengthAtAHigherFloor",
     Flooded("HTTP/1.1 200 OK\r\n\r\n", Drip),
     {.MaxBodyBytes = 1 << 20, .DeadlineAllowance = 500ms, .FloorBytesPerSecond = 2 << 20},
     200,
     "The transfer did not end within its deadline of 1000 ms"},
};
INSTANTIATE_TEST_SUITE_P(Http, FailureTest, testing::ValuesIn(Failures),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HttpTest, TextLeavesOutAByteOrderMark) {
  const auto request = Fetch(Url("/bom"));
  EXPECT_EQ(request->Bytes(), "\xEF\xBB\xBFhello");
  EXPECT_EQ(request->Text(), "hello");
}

TEST_F(HttpTest, ALoopbackAddressBypassesAProxyFromTheEnvironment) {
  // A proxy on a closed port: a request sent through it would fail.
  const int socket = BoundSocket();
  const std::string proxy = LoopbackUrl(PortOf(socket), "");
  close(socket);
  // Both spellings are set, so the test does not depend on which one is looked up. They are
  // removed before the expectation, so no later test in this process inherits the dead proxy.
  setenv("http_proxy", proxy.c_str(), 1);
  setenv("HTTP_PROXY", proxy.c_str(), 1);
  const auto request = Fetch(Url("/bytes"));
  unsetenv("http_proxy");
  unsetenv("HTTP_PROXY");
  EXPECT_EQ(request->GetResult(), Result::Success) << request->Error();
}

TEST(UrlPathSegmentTest, EveryByteButTheUnreservedOnesIsEncoded) {
  // The slash is encoded too, so a name stays a single path segment. A character of several UTF-8
  // bytes is encoded byte by byte, with upper-case hexadecimal digits.
  const std::pair<const char*, const char*> cases[] = {
      {"Ab9-._~", "Ab9-._~"}, {"A#1.manifest", "A%231.manifest"},
      {"a b?c", "a%20b%3Fc"}, {"100%", "100%25"},
      {"x/y", "x%2Fy"},       {"\xC3\xA9", "%C3%A9"},
  };
  for (const auto& [name, segment] : cases) EXPECT_EQ(net::UrlPathSegment(name), segment) << name;
}

TEST_F(HttpTest, ARedirectToHttpsIsFollowed) {
  // The fixture's server speaks plain http, so the followed redirect fails in the TLS handshake,
  // just as the https address fails when it is asked directly.
  const auto direct = Fetch(Url("/bytes", "https"));
  const auto redirected = Fetch(Url("/secure"));
  ASSERT_EQ(redirected->GetResult(), Result::ConnectionError);
  // Cuts off the address at the end, which differs between the two requests, so that only the
  // cause of the failure is compared.
  const auto reason = [](const std::string& error) { return error.substr(0, error.rfind(" (GET ")); };
  EXPECT_EQ(reason(redirected->Error()), reason(direct->Error()));
}

// RTLD_NOLOAD makes dlopen find the library only if the process already has it, so asking does not
// load it.
bool CurlLoaded() { return dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr; }

// Holds only in a process where no earlier request has left libcurl loaded. Delivering, counting
// and waiting on an idle client must work without it, and a wait with nothing pending returns
// false.
TEST_F(HttpTest, LibcurlIsLoadedByTheFirstRequestAndNotBefore) {
  Client().DeliverCompleted();
  EXPECT_EQ(Client().Pending(), 0u);
  EXPECT_FALSE(Client().WaitForCompletion(0ms));
  EXPECT_FALSE(CurlLoaded()) << "a run that makes no request needs no HTTP stack";
  EXPECT_EQ(Fetch(Url("/bytes"))->GetResult(), Result::Success);
  EXPECT_TRUE(CurlLoaded());
}

// The first request is finished before the second starts, so its connection is idle and can be
// used again.
TEST_F(HttpTest, SuccessiveRequestsShareOneConnection) {
  const auto first = Fetch(Url("/peer"));
  const auto second = Fetch(Url("/peer"));
  EXPECT_EQ(first->Text(), second->Text()) << "both came from the same client port";
}

TEST_F(HttpTest, AFinishedRequestIsDoneOnlyOnceDelivered) {
  const auto request = Client().Get(Url("/bytes"));
  EXPECT_EQ(Client().Pending(), 1u);
  bool finished = false;
  // Waiting reports that a transfer has ended but does not change the request, which still counts
  // as pending until it is delivered.
  for (int wait = 0; wait < 100 && !finished; ++wait) finished = Client().WaitForCompletion(100ms);
  ASSERT_TRUE(finished);
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(Client().Pending(), 1u);

  Client().DeliverCompleted();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(Client().Pending(), 0u);
  EXPECT_FALSE(Client().WaitForCompletion(0ms));
}

TEST_F(HttpTest, ARequestOutlivesItsCaller) {
  // Only a weak pointer is kept, so the client alone holds the request alive. Fetch would not do
  // here, as it keeps a shared pointer of its own.
  const std::weak_ptr<HttpRequest> watched = Client().Get(Url("/bytes"));
  for (int frame = 0; frame < 100 && Client().Pending() > 0; ++frame) {
    Client().WaitForCompletion(100ms);
    Client().DeliverCompleted();
  }
  EXPECT_EQ(Client().Pending(), 0u);
  EXPECT_TRUE(watched.expired()) << "a delivered request is no longer held by the client";
}

TEST_F(HttpTest, TheClientEndsWhileATransferIsStalled) {
  CraftedServer& server = Crafted(Headers, true);
  // Left to its stall timeout, the transfer would hold the test up far past any run's limit.
  const auto request = Client().Get(server.Url(), {.StallTimeout = std::chrono::hours(1)});
  // Makes sure the reply has been sent before the client ends, so the client is destroyed in the
  // middle of a transfer and not before the connection was made. The request is never delivered
  // and so stays undone.
  server.AwaitAnswer();
  EndClient();
  EXPECT_FALSE(request->IsDone());
}

// A certificate authority of its own and a loopback https server whose certificate it signed.
class PrivateAuthorityServer {
 public:
  PrivateAuthorityServer() : _folder(MakeFolder()) {
    // The first command makes the authority's key and certificate, the second a key and signing
    // request for the server, and the last signs that request. The loopback address goes into
    // subjectAltName because clients check an IP address against that entry. Joined by &&, the
    // commands stop at the first failure and the script returns its status.
    const std::string script = "cd '" + _folder.string() +
                               "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                               "-keyout ca.key -out ca.pem -days 2 -subj /CN=TestAuthority "
                               "&& openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                               "-keyout server.key -out server.csr -subj /CN=127.0.0.1 "
                               "&& echo subjectAltName=IP:127.0.0.1 > san.ext "
                               "&& openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial "
                               "-extfile san.ext -out server.pem -days 2 2>/dev/null >/dev/null";
    if (std::system(script.c_str()) != 0) throw std::runtime_error("openssl could not make the test certificates");
    // The server is given the certificate and key files when it is constructed, so the script must
    // have run before.
    _server = std::make_unique<httplib::SSLServer>((_folder / "server.pem").c_str(), (_folder / "server.key").c_str());
    _server->Get("/bytes",
                 [](const auto&, auto& response) { response.set_content(Binary, "application/octet-stream"); });
    _port = _server->bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::yield();
  }
  // The thread is joined before the folder is removed and the server destroyed, so nothing is
  // still serving while they go.
  ~PrivateAuthorityServer() {
    _server->stop();
    _thread.join();
    std::filesystem::remove_all(_folder);
  }
  std::string Url() const { return LoopbackUrl(_port, "/bytes", "https"); }
  std::filesystem::path Authority() const { return _folder / "ca.pem"; }

 private:
  static std::filesystem::path MakeFolder() {
    // mkdtemp replaces the X characters in place with a unique ending, so the same string is
    // afterwards the path of the new folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "http-ca-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    return pattern;
  }

  std::filesystem::path _folder;
  std::unique_ptr<httplib::SSLServer> _server;
  int _port = 0;
  std::thread _thread;
};

TEST_F(HttpTest, APrivateAuthorityIsTrustedOnlyWhereItsFileIsGiven) {
  // Destroyed at the end of the test body, before TearDown runs, so the fixture's own ending of
  // the client would come too late for it.
  PrivateAuthorityServer server;
  const auto refused = Fetch(server.Url());
  EXPECT_EQ(refused->GetResult(), Result::ConnectionError);
  EXPECT_THAT(refused->Error(), testing::HasSubstr("certificate"));

  // The same address was refused a moment ago, so the file given with this request is what makes
  // the difference.
  const auto given = Fetch(server.Url(), {.CaFile = server.Authority()});
  EXPECT_EQ(given->GetResult(), Result::Success) << given->Error();
  EXPECT_EQ(given->Bytes(), Binary);

  // The variable is removed right after the request, before anything is checked, so the authority
  // is not trusted by later tests in the process.
  setenv("SSL_CERT_FILE", server.Authority().c_str(), 1);
  const auto fromTheEnvironment = Fetch(server.Url());
  unsetenv("SSL_CERT_FILE");
  EXPECT_EQ(fromTheEnvironment->GetResult(), Result::Success) << fromTheEnvironment->Error();
  EndClient();  // the server would wait for its kept-alive connection to time out
}

}  // namespace
