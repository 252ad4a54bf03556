#pragma once
// Text files as the host reads them back before rewriting them: a leading byte-order mark names
// the encoding and is not part of the text; without one the bytes are UTF-8. Malformed text is an
// error rather than a run of replacement characters, so a file rewritten from the result never
// loses what it held.
#include <stdexcept>
#include <string>
#include <string_view>

namespace host {

class MalformedTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of a file's bytes as UTF-8 without a mark. Understands the marks of UTF-8, and of
// UTF-16 and UTF-32 in either byte order.
std::string DecodeText(std::string_view bytes);

}  // namespace host
