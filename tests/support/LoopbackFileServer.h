#pragma once
// A static file server on 127.0.0.1 for tests and benchmarks, serving one folder over plain HTTP
// on a free port, range requests answered, with faults that can be set per path: an error status,
// a connection cut after the headers, a body cut short, other bytes than the file's, a redirect, a
// body without end, the whole file whatever range was asked for, the file gzip-encoded.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace httplib {
class Server;
}

class LoopbackFileServer {
 public:
  struct Status {
    int Code;
  };
  struct DropAfterHeaders {};
  struct Truncate {
    std::size_t Bytes;  // sent of the file before the connection is cut; the length announced is the file's
  };
  struct ReplaceBody {
    std::string Bytes;
  };
  struct RedirectTo {  // with a page about it, as web servers send
    std::string Url;
  };
  struct EndlessBody {};
  struct IgnoreRange {};
  struct Gzipped {};  // sent gzip-encoded to a client that accepts it
  using Fault =
      std::variant<Status, DropAfterHeaders, Truncate, ReplaceBody, RedirectTo, EndlessBody, IgnoreRange, Gzipped>;

  explicit LoopbackFileServer(std::filesystem::path folder);
  ~LoopbackFileServer();
  LoopbackFileServer(const LoopbackFileServer&) = delete;
  LoopbackFileServer& operator=(const LoopbackFileServer&) = delete;

  // "http://127.0.0.1:PORT/", the address of the served folder.
  std::string BaseUrl() const;
  int Port() const { return _port; }
  // path: below the folder, as requested, without the leading "/". The fault answers the
  // firstRequest-th request of the path and every later one; the ones before get the file.
  void SetFault(const std::string& path, Fault fault, int firstRequest = 1);
  void ClearFaults();
  // Every path requested, in order.
  std::vector<std::string> Requests() const;
  // The Range header of each request, in the same order; empty for a request without one.
  std::vector<std::string> Ranges() const;

 private:
  std::filesystem::path _folder;
  std::unique_ptr<httplib::Server> _server;
  int _port = 0;
  std::thread _thread;
  mutable std::mutex _mutex;
  struct FaultRule {
    Fault Answer;
    int FirstRequest;
  };
  std::map<std::string, FaultRule> _faults;
  std::map<std::string, int> _requestCounts;
  std::vector<std::string> _requests;
  std::vector<std::string> _ranges;
};
