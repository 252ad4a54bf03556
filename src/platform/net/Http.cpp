#include "Http.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "Addresses.h"
#include "CurlLibrary.h"
#include "platform/base/Text.h"

namespace net {
namespace {

constexpr long MaxRedirects = 10;
constexpr long ReceiveBufferBytes = 256 * 1024;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Headers and trailers of one request, redirects included. A static file server sends well under
// 2 KiB of them; libcurl keeps every line it passes on, so without a cap a server that sends
// trailer lines without end fills the memory.
constexpr std::size_t MaxHeaderBytes = 64 * 1024;

void InitializeCurl() {
  LoadCurlLibrary();
  // Never undone: curl_global_cleanup is not thread-safe, and a later engine of the same process
  // starts a client again.
  static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (initialized != CURLE_OK)
    throw std::runtime_error(std::string("cannot start libcurl: ") + curl_easy_strerror(initialized));
}

// A header line ends in CR LF and separates its words with spaces or tabs; HTTP knows no other
// blanks, so a vertical tab or form feed stays part of the status text.
constexpr std::string_view HeaderBlanks = " \t\r\n";
constexpr std::string_view ContentEncoding = "content-encoding:";

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiCleanup {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

}  // namespace

struct HttpClient::Outcome {
  std::shared_ptr<HttpRequest> Request;
  HttpRequest::Result Result = HttpRequest::Result::Success;
  long ResponseCode = 0;
  std::string Error;
  std::string Body;
};

// One GET at a time over a single easy handle, so that connections stay open from one request to
// the next. It runs on a multi handle rather than through curl_easy_perform so that Interrupt can
// wake it from another thread at once, whatever it is waiting for: a progress callback, the other
// way to end a transfer early, comes only every half second or so while a connection is being
// made and about once a second while a transfer stalls.
class HttpClient::Transfer {
 public:
  Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // received: counts the body's bytes as they arrive, for any thread to read.
  Outcome Run(const std::string& url, const HttpOptions& options, std::atomic<std::uint64_t>& received);
  // From any thread: ends the transfer in progress, and every later one, at once.
  void Interrupt();

 private:
  // Why the client cut the transfer short itself.
  enum class Cut { None, BodyLimit, HeaderLimit, Deadline };

  CURLcode Perform(const HttpOptions& options, std::chrono::steady_clock::time_point start);
  static std::string TrustedCaFile(const HttpOptions& options);
  std::chrono::milliseconds Deadline(const HttpOptions& options) const;
  bool RangeStartsAt(std::uint64_t first) const;
  std::string FailureText(CURLcode result, bool overBodyLimit, const HttpOptions& options) const;
  // Nothing may unwind through libcurl.
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) noexcept;
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) noexcept;

  std::unique_ptr<CURL, EasyCleanup> _easy;
  std::unique_ptr<CURLM, MultiCleanup> _multi;
  std::atomic<bool> _interrupted = false;
  char _curlError[CURL_ERROR_SIZE] = {};
  // Of the transfer in progress.
  std::string _statusLine;
  std::string _contentRange;  // of the last response
  std::string _contentEncoding;
  std::string _refusedRedirect;
  std::string _systemCaFile;  // the store libcurl was built with; empty: its folder of authorities
  std::string _body;
  std::atomic<std::uint64_t>* _received = nullptr;
  std::size_t _maxBody = 0;
  std::size_t _headerBytes = 0;
  Cut _cut = Cut::None;
};

HttpClient::Transfer::Transfer() {
  InitializeCurl();
  _easy.reset(curl_easy_init());
  _multi.reset(curl_multi_init());
  if (!_easy || !_multi) throw std::runtime_error("cannot start the HTTP client: libcurl has no handle to give");
  CURL* easy = _easy.get();
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed by Run, which checks each target and leaves the bodies of redirects
  // out of the file's.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // A proxy from the environment would carry a plain-http request for a loopback address off the
  // machine; https goes through one end to end verified.
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
  // A name still being resolved when the client goes away would otherwise hold up the destructor
  // until the resolver thread returns; detached, it ends on its own.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // With the default 16 KiB, a large body costs many more reads and callbacks: a 1 MiB download
  // over loopback takes about twice as long.
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, ReceiveBufferBytes);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, _curlError);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  const char* systemCaFile = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_CAINFO, &systemCaFile) == CURLE_OK && systemCaFile) _systemCaFile = systemCaFile;
}

HttpClient::Outcome HttpClient::Transfer::Run(const std::string& url, const HttpOptions& options,
                                              std::atomic<std::uint64_t>& received) {
  CURL* easy = _easy.get();
  _received = &received;
  _maxBody = options.MaxBodyBytes;
  _headerBytes = 0;
  _cut = Cut::None;
  _refusedRedirect.clear();
  _curlError[0] = '\0';
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.ConnectTimeout.count()));
  const long stallSeconds = static_cast<long>(std::chrono::ceil<std::chrono::seconds>(options.StallTimeout).count());
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(stallSeconds, 1L));
  const std::string range = options.RangeFrom > 0 ? std::to_string(options.RangeFrom) + "-" : "";
  curl_easy_setopt(easy, CURLOPT_RANGE, range.empty() ? nullptr : range.c_str());
  // libcurl decodes these itself; a body in any other encoding fails rather than pass for the file.
  // A range is of the encoded bytes, which no decoder can start in the middle of, so the rest of a
  // file is asked for as it is.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, range.empty() ? "gzip, deflate" : "identity");
  const std::string caFile = TrustedCaFile(options);
  const std::string& trusted = caFile.empty() ? _systemCaFile : caFile;
  curl_easy_setopt(easy, CURLOPT_CAINFO, trusted.empty() ? nullptr : trusted.c_str());
  curl_easy_setopt(easy, CURLOPT_USERAGENT, options.UserAgent.empty() ? nullptr : options.UserAgent.c_str());

  const auto start = std::chrono::steady_clock::now();
  std::string address = url;
  CURLcode result = CURLE_OK;
  long responseCode = 0;
  for (long redirects = 0;; ++redirects) {
    _statusLine.clear();
    _contentRange.clear();
    _contentEncoding.clear();
    _body = {};
    received = 0;
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    result = Perform(options, start);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode);
    const char* target = nullptr;
    if (result != CURLE_OK || responseCode / 100 != 3 ||
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &target) != CURLE_OK || !target)
      break;
    if (redirects == MaxRedirects) {
      result = CURLE_TOO_MANY_REDIRECTS;
      break;
    }
    // Plain http only ever leads from this machine to this machine.
    if (!IsHttps(target) && !(IsPlainLoopbackHttp(target) && IsLoopbackHost(HostOf(address)))) {
      _refusedRedirect = target;
      break;
    }
    address = target;
  }

  Outcome outcome;
  outcome.ResponseCode = responseCode;
  outcome.Body = std::move(_body);
  const std::string request = " (GET " + url + ")";
  // OnBody refuses bytes for no other reason than the limit.
  const bool overBodyLimit = _cut == Cut::BodyLimit;
  if (!_refusedRedirect.empty()) {
    outcome.Result = HttpRequest::Result::ConnectionError;
    outcome.Error = "A redirect to the address " + _refusedRedirect +
                    " was refused: plain http is followed only from a loopback host to a loopback host" + request;
    outcome.Body.clear();
  } else if (outcome.ResponseCode >= 300 && (result == CURLE_OK || overBodyLimit)) {
    // A redirect that names no target is no more the file than an error page is.
    outcome.Result = HttpRequest::Result::ProtocolError;
    outcome.Error = _statusLine + request;
  } else if (result != CURLE_OK) {
    outcome.Result = HttpRequest::Result::ConnectionError;
    outcome.Error = FailureText(result, overBodyLimit, options) + request;
  } else if (outcome.ResponseCode == 206 && !RangeStartsAt(options.RangeFrom)) {
    // Bytes of another part of the file would be taken for the ones asked for.
    outcome.Result = HttpRequest::Result::ConnectionError;
    outcome.Body.clear();
    outcome.Error = "The server answered the range from byte " + std::to_string(options.RangeFrom) + " with \"" +
                    _contentRange + "\"" + request;
  }
  return outcome;
}

std::string HttpClient::Transfer::TrustedCaFile(const HttpOptions& options) {
  if (!options.CaFile.empty()) return options.CaFile.string();
  const char* environment = std::getenv("SSL_CERT_FILE");
  return environment ? environment : "";
}

bool HttpClient::Transfer::RangeStartsAt(std::uint64_t first) const {
  const std::string expected = "bytes " + std::to_string(first) + "-";
  std::string_view value = _contentRange;
  const auto colon = value.find(':');
  if (colon == std::string_view::npos) return false;
  value = base::Trim(value.substr(colon + 1), HeaderBlanks);
  return value.starts_with(expected);
}

std::string HttpClient::Transfer::FailureText(CURLcode result, bool overBodyLimit, const HttpOptions& options) const {
  if (_cut == Cut::HeaderLimit)
    return "The response headers and trailers exceed the limit of " + std::to_string(MaxHeaderBytes) + " bytes";
  if (_cut == Cut::Deadline)
    return "The transfer did not end within its deadline of " + std::to_string(Deadline(options).count()) + " ms";
  if (overBodyLimit) return "The response body exceeds the limit of " + std::to_string(options.MaxBodyBytes) + " bytes";
  if (result == CURLE_BAD_CONTENT_ENCODING)
    return "The response body is in the content encoding \"" + _contentEncoding +
           "\", which the client does not decode (it takes gzip and deflate)";
  return _curlError[0] ? _curlError : curl_easy_strerror(result);
}

CURLcode HttpClient::Transfer::Perform(const HttpOptions& options, std::chrono::steady_clock::time_point start) {
  CURLM* multi = _multi.get();
  curl_multi_add_handle(multi, _easy.get());
  // Left so only when interrupted, when nobody reads the outcome, or should the multi handle fail.
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int running = 1;
  while (running > 0 && !_interrupted) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (running == 0) break;
    // Read afresh each round: the deadline tightens once a response announces its length.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(start + Deadline(options) -
                                                                            std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero()) {
      _cut = Cut::Deadline;
      result = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    const int wait = static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), 1000));
    if (curl_multi_poll(multi, nullptr, 0, wait, nullptr) != CURLM_OK) break;
  }
  int queued = 0;
  while (const CURLMsg* message = curl_multi_info_read(multi, &queued))
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  curl_multi_remove_handle(multi, _easy.get());
  return result;
}

std::chrono::milliseconds HttpClient::Transfer::Deadline(const HttpOptions& options) const {
  curl_off_t announced = -1;
  curl_easy_getinfo(_easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  std::uint64_t expected = options.MaxBodyBytes;
  if (announced >= 0) expected = std::min<std::uint64_t>(expected, static_cast<std::uint64_t>(announced));
  return options.DeadlineAllowance + std::chrono::milliseconds(expected * 1000 / options.FloorBytesPerSecond);
}

void HttpClient::Transfer::Interrupt() {
  _interrupted = true;
  curl_multi_wakeup(_multi.get());
}

std::size_t HttpClient::Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) noexcept {
  auto& transfer = *static_cast<Transfer*>(self);
  const std::string_view line(data, size * count);
  transfer._headerBytes += line.size();
  if (transfer._headerBytes > MaxHeaderBytes) {
    transfer._cut = Cut::HeaderLimit;
    return 0;
  }
  // Each response of a redirect chain begins with its status line; the last one is the answer.
  if (line.starts_with("HTTP/")) {
    transfer._statusLine = base::Trim(line, HeaderBlanks);
    transfer._contentRange.clear();
  } else if (base::StartsWithNoCase(line, "content-range:")) {
    transfer._contentRange = base::Trim(line, HeaderBlanks);
  } else if (base::StartsWithNoCase(line, ContentEncoding)) {
    transfer._contentEncoding = base::Trim(line.substr(ContentEncoding.size()), HeaderBlanks);
  }
  return line.size();
}

std::size_t HttpClient::Transfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) noexcept {
  auto& transfer = *static_cast<Transfer*>(self);
  const std::size_t bytes = size * count;
  long responseCode = 0;
  curl_easy_getinfo(transfer._easy.get(), CURLINFO_RESPONSE_CODE, &responseCode);
  // A redirect's page is not the file, and is no part of its size.
  if (responseCode / 100 == 3) return bytes;
  if (transfer._body.empty()) {
    curl_off_t announced = -1;
    curl_easy_getinfo(transfer._easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // An announced length over the limit fails the transfer before its body is held. An encoded
    // body's length is not the file's: a small file's gzip form is larger than the file.
    const bool encoded = !transfer._contentEncoding.empty();
    if (!encoded && announced > 0 && static_cast<std::uint64_t>(announced) > transfer._maxBody) {
      transfer._cut = Cut::BodyLimit;
      return 0;
    }
    if (announced > 0) transfer._body.reserve(std::min<std::size_t>(announced, transfer._maxBody));
  }
  if (bytes > transfer._maxBody - transfer._body.size()) {
    transfer._cut = Cut::BodyLimit;
    return 0;
  }
  transfer._body.append(data, bytes);
  transfer._received->store(transfer._body.size(), std::memory_order_relaxed);
  return bytes;
}

std::string UrlPathSegment(std::string_view name) {
  constexpr char Digits[] = "0123456789ABCDEF";
  std::string segment;
  segment.reserve(name.size());
  for (const char c : name) {
    // ASCII only, whatever the process locale says is a letter.
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      segment += c;
    } else {
      segment += '%';
      const auto byte = static_cast<unsigned char>(c);
      segment += Digits[byte >> 4];
      segment += Digits[byte & 0xF];
    }
  }
  return segment;
}

std::string HttpRequest::Text() const {
  std::string_view text = _body;
  if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
  return std::string(text);
}

// What the main thread and the worker share. It lives here so that a file naming the client
// compiles no threads.
struct HttpClient::Shared {
  std::mutex Mutex;
  std::condition_variable WakeWorker;
  std::condition_variable Completed;
  std::deque<std::shared_ptr<HttpRequest>> Queue;
  std::vector<std::unique_ptr<Outcome>> Finished;
  std::size_t Pending = 0;
  bool Stopping = false;
  Transfer Current;  // run by the worker alone; the destructor interrupts it
  std::thread Worker;
};

HttpClient::HttpClient() = default;

void HttpClient::Start() {
  _shared = std::make_unique<Shared>();
  _shared->Worker = std::thread(&HttpClient::Work, this);
}

HttpClient::~HttpClient() {
  if (!_shared) return;
  {
    std::lock_guard lock(_shared->Mutex);
    _shared->Stopping = true;
  }
  _shared->WakeWorker.notify_one();
  _shared->Current.Interrupt();
  _shared->Worker.join();
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, HttpOptions options) {
  if (!_shared) Start();
  std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url), options));
  {
    std::lock_guard lock(_shared->Mutex);
    _shared->Queue.push_back(request);
    ++_shared->Pending;
  }
  _shared->WakeWorker.notify_one();
  return request;
}

void HttpClient::DeliverCompleted() {
  if (!_shared) return;
  std::vector<std::unique_ptr<Outcome>> finished;
  {
    std::lock_guard lock(_shared->Mutex);
    finished.swap(_shared->Finished);
    _shared->Pending -= finished.size();
  }
  for (const auto& outcome : finished) {
    HttpRequest& request = *outcome->Request;
    request._responseCode = outcome->ResponseCode;
    request._error = std::move(outcome->Error);
    request._body = std::move(outcome->Body);
    request._result = outcome->Result;
  }
}

bool HttpClient::WaitForCompletion(std::chrono::milliseconds timeout) {
  if (!_shared) return false;
  std::unique_lock lock(_shared->Mutex);
  return _shared->Completed.wait_for(lock, timeout, [this] { return !_shared->Finished.empty(); });
}

std::size_t HttpClient::Pending() const {
  if (!_shared) return 0;
  std::lock_guard lock(_shared->Mutex);
  return _shared->Pending;
}

void HttpClient::Work() {
  std::unique_lock lock(_shared->Mutex);
  for (;;) {
    _shared->WakeWorker.wait(lock, [this] { return _shared->Stopping || !_shared->Queue.empty(); });
    if (_shared->Stopping) return;
    std::shared_ptr<HttpRequest> request = std::move(_shared->Queue.front());
    _shared->Queue.pop_front();
    lock.unlock();
    // The address and options are never written after Get, so they are read here unlocked.
    auto outcome =
        std::make_unique<Outcome>(_shared->Current.Run(request->_url, request->_options, request->_received));
    outcome->Request = std::move(request);
    lock.lock();
    _shared->Finished.push_back(std::move(outcome));
    _shared->Completed.notify_all();
  }
}

}  // namespace net
