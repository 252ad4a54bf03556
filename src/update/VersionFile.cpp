#include "VersionFile.h"

#include <charconv>
#include <pugixml.hpp>
#include <string>

namespace host {
namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A decimal 32-bit integer with an optional sign, white space allowed around it; nothing else.
std::int32_t ParseNumber(std::string_view text) {
  std::string_view digits = text;
  while (!digits.empty() && IsXmlSpace(digits.front())) digits.remove_prefix(1);
  while (!digits.empty() && IsXmlSpace(digits.back())) digits.remove_suffix(1);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // from_chars would take a sign of its own after ours.
  std::int64_t magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  const bool allDigits = !digits.empty() && digits.front() >= '0' && digits.front() <= '9' &&
                         end == digits.data() + digits.size() && error == std::errc();
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (!allDigits || value < INT32_MIN || value > INT32_MAX)
    throw VersionFileError("The Number \"" + std::string(text) + "\" of the last Ver element is not a 32-bit integer");
  return static_cast<std::int32_t>(value);
}

// Walks the tree in document order without recursion, so a deeply nested file cannot exhaust
// the stack.
pugi::xml_node LastVerElement(const pugi::xml_document& document) {
  pugi::xml_node last;
  pugi::xml_node node = document.first_child();
  while (node) {
    if (node.type() == pugi::node_element && std::string_view(node.name()) == "Ver") last = node;
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling()) node = node.parent();
    if (node) node = node.next_sibling();
  }
  return last;
}

}  // namespace

Ver VersionFile::Parse(std::string_view text) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
  if (!parsed)
    throw VersionFileError(std::string("The version file is not well-formed XML: ") + parsed.description() +
                           " at offset " + std::to_string(parsed.offset));
  const pugi::xml_node last = LastVerElement(document);
  if (!last) throw VersionFileError("The version file has no Ver element");
  const pugi::xml_attribute number = last.attribute("Number");
  if (!number) throw VersionFileError("The last Ver element has no Number attribute");
  const pugi::xml_attribute explain = last.attribute("Explain");
  if (!explain) throw VersionFileError("The last Ver element has no Explain attribute");
  Ver version;
  version.Number = ParseNumber(number.value());
  version.Explain = explain.value();
  return version;
}

}  // namespace host
