#pragma once
// The HTTP client: GET requests run on a worker thread over libcurl, one transfer at a
// time, and their completion reaches the main thread at the start of a frame, so a task waiting
// on a request resumes in the frame loop like any other wait:
//   auto request = engine.Http.Get(url);
//   auto done = [&] { return request->IsDone(); };  co_await WaitUntil{done};
// TLS peers are verified against the system's certificate store or a file of authorities given.
// Redirects are followed to https addresses, and to plain http only from a loopback host to a
// loopback host; the pages of redirects are never part of the body. Bodies in gzip or deflate are
// decoded. Nothing but GET exists: no query or body is sent, and no header but the accepted
// encodings, a range and a user agent.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace net {

struct HttpOptions {
  std::chrono::milliseconds ConnectTimeout{10'000};
  // A transfer that receives no byte for this long fails; a slow but moving one goes on.
  std::chrono::milliseconds StallTimeout{30'000};
  // A body larger than this fails the transfer as soon as it is seen to be larger.
  std::size_t MaxBodyBytes = std::size_t{256} << 20;
  // Every transfer ends by a deadline: this allowance for connecting and round trips, plus the
  // time the expected body takes at the floor rate. The expected body is the length the response
  // announces, or MaxBodyBytes when it announces none; a caller that knows a file's size gives it
  // as MaxBodyBytes.
  std::chrono::milliseconds DeadlineAllowance{30'000};
  // The slowest transfer rate a deadline allows for: below the worst mobile data link still in use
  // (GPRS, about 5 KB/s), so no working connection misses it, yet a server dripping bytes to hold
  // a download open is cut off within minutes for any file the game downloads. A caller that must
  // not wait that long for a file of unknown length raises it.
  std::uint64_t FloorBytesPerSecond = 4 * 1024;
  // Above 0: asks for the body from this byte on. A server that honours it answers 206, with the
  // rest of the body; one that does not answers 200, with all of it.
  std::uint64_t RangeFrom = 0;
  // The certificate authorities (a PEM file) that TLS peers are verified against. Empty: the file
  // SSL_CERT_FILE names, where it is set, else the system's store.
  std::filesystem::path CaFile;
  std::string UserAgent;  // empty: none is sent
};

class HttpRequest {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError };

  const std::string& Url() const { return _url; }
  // Set on the main thread, at the start of the frame after the transfer ended.
  bool IsDone() const { return _result != Result::InProgress; }
  Result GetResult() const { return _result; }
  // ProtocolError: the response carried an HTTP error status (400 or above).
  // ConnectionError: the transfer failed (no connection, TLS, timeout, deadline, cut short, refused
  // redirect, body or headers over their limits, a range other than the one asked for). Bytes of
  // the file that arrived before a transfer was cut short stay in Bytes(). An error status is a ProtocolError even when its
  // body is over the limit: the status is the answer.
  bool Failed() const { return _result == Result::ConnectionError || _result == Result::ProtocolError; }
  long ResponseCode() const { return _responseCode; }  // 0 when no response arrived
  // What went wrong, naming the address: "HTTP/1.1 404 Not Found (GET http://...)". Empty on success.
  const std::string& Error() const { return _error; }
  const std::string& Bytes() const { return _body; }
  // Of the body, while the transfer goes on too: what a progress display shows.
  std::uint64_t BytesReceived() const { return _received.load(std::memory_order_relaxed); }
  // The body as UTF-8 text, without a leading byte-order mark.
  std::string Text() const;

 private:
  friend class HttpClient;
  HttpRequest(std::string url, HttpOptions options) : _url(std::move(url)), _options(options) {}

  std::string _url;
  HttpOptions _options;
  Result _result = Result::InProgress;
  long _responseCode = 0;
  std::string _error;
  std::string _body;
  std::atomic<std::uint64_t> _received = 0;  // written by the worker
};

// A name as one segment of an address's path: every byte but letters, digits and "-._~"
// percent-encoded, so that "#", "?", "%", "/" or a space in a file's name ask for that file.
std::string UrlPathSegment(std::string_view name);

// The worker thread and libcurl start with the first request: a run that makes none loads neither.
class HttpClient {
 public:
  HttpClient();
  // Cuts any transfer short and joins the worker; requests still held stay InProgress forever.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  std::shared_ptr<HttpRequest> Get(std::string url, HttpOptions options = {});

  // Marks the requests finished on the worker as done. The frame loop calls it first in a frame.
  void DeliverCompleted();
  // Blocks until a finished request waits for delivery, or the timeout passes. A loop that only
  // waits on the network sleeps here instead of spinning frames. True when one waits.
  bool WaitForCompletion(std::chrono::milliseconds timeout);
  // Requests not yet delivered, queued or in transfer.
  std::size_t Pending() const;

 private:
  struct Outcome;
  class Transfer;
  struct Shared;
  // Loads libcurl and starts the worker; raises std::runtime_error when libcurl cannot be loaded.
  void Start();
  void Work();

  std::unique_ptr<Shared> _shared;
};

}  // namespace net
