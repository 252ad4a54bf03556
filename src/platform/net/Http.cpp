#include "Http.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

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

  Outcome Run(const std::string& url, const HttpOptions& options);
  // From any thread: ends the transfer in progress, and every later one, at once.
  void Interrupt();

 private:
  // Why the client cut the transfer short itself.
  enum class Cut { None, BodyLimit, HeaderLimit, Deadline };

  CURLcode Perform(const HttpOptions& options);
  std::chrono::milliseconds Deadline(const HttpOptions& options) const;
  std::string FailureText(CURLcode result, bool overBodyLimit, long responseCode, const HttpOptions& options) const;
  // Nothing may unwind through libcurl.
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) noexcept;
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) noexcept;

  std::unique_ptr<CURL, EasyCleanup> _easy;
  std::unique_ptr<CURLM, MultiCleanup> _multi;
  std::atomic<bool> _interrupted = false;
  char _curlError[CURL_ERROR_SIZE] = {};
  // Of the transfer in progress.
  std::string _statusLine;
  std::string _body;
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
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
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
}

HttpClient::Outcome HttpClient::Transfer::Run(const std::string& url, const HttpOptions& options) {
  CURL* easy = _easy.get();
  _statusLine.clear();
  _body = {};
  _maxBody = options.MaxBodyBytes;
  _headerBytes = 0;
  _cut = Cut::None;
  _curlError[0] = '\0';
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.ConnectTimeout.count()));
  const long stallSeconds = static_cast<long>(std::chrono::ceil<std::chrono::seconds>(options.StallTimeout).count());
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(stallSeconds, 1L));
  // Fails the transfer on an announced Content-Length; OnBody counts what actually arrives.
  const auto announcedLimit = std::min<std::uint64_t>(options.MaxBodyBytes, std::numeric_limits<curl_off_t>::max());
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(announcedLimit));

  const CURLcode result = Perform(options);
  Outcome outcome;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.ResponseCode);
  outcome.Body = std::move(_body);
  const std::string request = " (GET " + url + ")";
  // OnBody refuses bytes for no other reason than the limit.
  const bool overBodyLimit = result == CURLE_FILESIZE_EXCEEDED || _cut == Cut::BodyLimit;
  if (outcome.ResponseCode >= 400 && (result == CURLE_OK || overBodyLimit)) {
    outcome.Result = HttpRequest::Result::ProtocolError;
    outcome.Error = _statusLine + request;
  } else if (result != CURLE_OK) {
    outcome.Result = HttpRequest::Result::ConnectionError;
    outcome.Error = FailureText(result, overBodyLimit, outcome.ResponseCode, options) + request;
  }
  return outcome;
}

std::string HttpClient::Transfer::FailureText(CURLcode result, bool overBodyLimit, long responseCode,
                                              const HttpOptions& options) const {
  if (_cut == Cut::HeaderLimit)
    return "The response headers and trailers exceed the limit of " + std::to_string(MaxHeaderBytes) + " bytes";
  if (_cut == Cut::Deadline)
    return "The transfer did not end within its deadline of " + std::to_string(Deadline(options).count()) + " ms";
  if (overBodyLimit) return "The response body exceeds the limit of " + std::to_string(options.MaxBodyBytes) + " bytes";
  if (result == CURLE_UNSUPPORTED_PROTOCOL && responseCode / 100 == 3) {
    // The redirect's target has become the effective address.
    const char* target = nullptr;
    curl_easy_getinfo(_easy.get(), CURLINFO_EFFECTIVE_URL, &target);
    return "A redirect to the non-https address " + std::string(target ? target : "") + " was refused";
  }
  return _curlError[0] ? _curlError : curl_easy_strerror(result);
}

CURLcode HttpClient::Transfer::Perform(const HttpOptions& options) {
  CURLM* multi = _multi.get();
  curl_multi_add_handle(multi, _easy.get());
  // Left so only when interrupted, when nobody reads the outcome, or should the multi handle fail.
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  const auto start = std::chrono::steady_clock::now();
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
  if (line.starts_with("HTTP/")) transfer._statusLine = base::Trim(line, HeaderBlanks);
  return line.size();
}

std::size_t HttpClient::Transfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) noexcept {
  auto& transfer = *static_cast<Transfer*>(self);
  const std::size_t bytes = size * count;
  if (bytes > transfer._maxBody - transfer._body.size()) {
    transfer._cut = Cut::BodyLimit;
    return 0;
  }
  if (transfer._body.empty()) {
    curl_off_t announced = -1;
    curl_easy_getinfo(transfer._easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced > 0) transfer._body.reserve(std::min<std::uint64_t>(announced, transfer._maxBody));
  }
  transfer._body.append(data, bytes);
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
    auto outcome = std::make_unique<Outcome>(_shared->Current.Run(request->_url, request->_options));
    outcome->Request = std::move(request);
    lock.lock();
    _shared->Finished.push_back(std::move(outcome));
    _shared->Completed.notify_all();
  }
}

}  // namespace net
