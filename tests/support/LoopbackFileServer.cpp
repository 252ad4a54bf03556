/*
 * Serves one folder over HTTP to the test's own process, listening on a separate thread. A single
 * handler takes each GET request: it records the path and range, works out whether a fault is due,
 * and answers with the file or with the fault. The records, counts and fault rules are shared
 * between the server's threads and the test's, so they are touched only under the mutex. The
 * constructor returns once the server is running; the destructor stops it and then joins the
 * thread.
 */
#include "LoopbackFileServer.h"

#include <httplib.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

LoopbackFileServer::LoopbackFileServer(std::filesystem::path folder)
    : _folder(std::move(folder)), _server(std::make_unique<httplib::Server>()) {
  // The pattern captures what follows the leading slash, so paths are recorded, counted and
  // matched to faults without it.
  _server->Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string path = request.matches[1];
    // The fault is copied out, so the answer is built without holding the mutex and a later
    // SetFault cannot change it halfway.
    std::optional<Fault> fault;
    {
      std::lock_guard lock(_mutex);
      _requests.push_back(path);
      _ranges.push_back(request.get_header_value("Range"));
      // Counts start at 1 and include requests made before the fault was set. With FirstRequest 2,
      // the first request counts 1 and gets the file, the second counts 2 and gets the fault.
      const int count = ++_requestCounts[path];
      if (const auto found = _faults.find(path); found != _faults.end() && count >= found->second.FirstRequest)
        fault = found->second.Answer;
    }
    const std::filesystem::path file = _folder / path;
    // A path containing ".." counts as a file that does not exist, so without a fault it gets a
    // 404.
    const bool exists = path.find("..") == std::string::npos && std::filesystem::is_regular_file(file);
    if (!fault) {
      if (!exists) {
        response.status = 404;
        return;
      }
      response.set_content(ReadAll(file), "application/octet-stream");
      return;
    }
    std::visit(
        [&](const auto& chosen) {
          using Chosen = std::decay_t<decltype(chosen)>;
          if constexpr (std::is_same_v<Chosen, Status>) {
            response.status = chosen.Code;
          } else if constexpr (std::is_same_v<Chosen, DropAfterHeaders>) {
            // The headers announce a length, then the provider fails on its first call, so the
            // connection is cut before any of the body. A missing file still needs some length to
            // announce, hence 1024.
            response.set_content_provider(exists ? std::filesystem::file_size(file) : 1024, "application/octet-stream",
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
          } else if constexpr (std::is_same_v<Chosen, Truncate>) {
            // The provider runs after this handler has returned, so it shares ownership of the
            // bytes.
            auto bytes = std::make_shared<std::string>(ReadAll(file));
            response.set_content_provider(
                bytes->size(), "application/octet-stream",
                [bytes, sent = chosen.Bytes](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                  // For a file of 10 bytes cut at 4, the first call at offset 0 writes 4 bytes;
                  // the next, at offset 4, fails and cuts the connection 6 bytes short of the
                  // announced length.
                  if (offset >= sent) return false;
                  return sink.write(bytes->data() + offset, sent - offset);
                });
          } else if constexpr (std::is_same_v<Chosen, ReplaceBody>) {
            response.set_content(chosen.Bytes, "application/octet-stream");
          } else if constexpr (std::is_same_v<Chosen, RedirectTo>) {
            response.set_redirect(chosen.Url);
            response.set_content("<html><body>The file has moved to " + chosen.Url + ".</body></html>", "text/html");
          } else if constexpr (std::is_same_v<Chosen, Gzipped>) {
            // The server library compresses text for a client that accepts gzip.
            response.set_content(ReadAll(file), "text/plain");
          } else if constexpr (std::is_same_v<Chosen, IgnoreRange>) {
            // Sent in chunks, of no length known beforehand, so the server library cannot cut a
            // range out of it; and not the partial content status it would give a range request.
            response.status = 200;
            auto bytes = std::make_shared<std::string>(ReadAll(file));
            response.set_chunked_content_provider("application/octet-stream",
                                                  [bytes](std::size_t offset, httplib::DataSink& sink) {
                                                    // The first call writes the whole file, the next
                                                    // finds the offset at its end and closes the chunked
                                                    // body. An empty file is closed on the first call.
                                                    if (offset < bytes->size())
                                                      sink.write(bytes->data() + offset, bytes->size() - offset);
                                                    else
                                                      sink.done();
                                                    return true;
                                                  });
          } else {
            // This is EndlessBody: done() is never called, so the body has no end of its own.
            response.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
              static const std::string block(64 * 1024, 'x');
              return sink.write(block.data(), block.size());
            });
          }
        },
        *fault);
  });
  // Headers and body leave in separate writes; without this, delayed acknowledgements hold each
  // response back for tens of milliseconds.
  _server->set_tcp_nodelay(true);
  // Binding comes before the thread starts, so the port is known, and a failure can be thrown, in
  // the constructor.
  _port = _server->bind_to_any_port("127.0.0.1");
  if (_port <= 0) throw std::runtime_error("the loopback file server found no free port");
  // The wait below lets a test send requests at once, and makes sure that stop() in the destructor
  // finds a running server to stop.
  _thread = std::thread([this] { _server->listen_after_bind(); });
  while (!_server->is_running()) std::this_thread::yield();
}

LoopbackFileServer::~LoopbackFileServer() {
  // Stopping makes the listening call return; joining first would wait forever.
  _server->stop();
  _thread.join();
}

std::string LoopbackFileServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

void LoopbackFileServer::SetFault(const std::string& path, Fault fault, int firstRequest) {
  std::lock_guard lock(_mutex);
  // A new fault replaces the path's earlier one, but the path's request count runs on.
  _faults.insert_or_assign(path, FaultRule{std::move(fault), firstRequest});
}

void LoopbackFileServer::ClearFaults() {
  std::lock_guard lock(_mutex);
  _faults.clear();
}

std::vector<std::string> LoopbackFileServer::Ranges() const {
  std::lock_guard lock(_mutex);
  return _ranges;
}

std::vector<std::string> LoopbackFileServer::Requests() const {
  std::lock_guard lock(_mutex);
  return _requests;
}
