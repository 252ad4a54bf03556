/*
 * Parses the version XML in stages: well-formedness, then the last Ver element, then its
 * attributes. Each stage throws VersionFileError with its own message, so a Ver is returned only
 * when both attributes exist and Number fits.
 */
#include "VersionFile.h"

#include <cstdint>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>

#include "platform/engine/NumberText.h"

namespace host {
namespace {

// A decimal 32-bit integer with an optional sign, white space allowed around it; nothing else.
std::int32_t ParseNumber(std::string_view text) {
  // A std::logic_error from the parser and a value out of range both end at the single throw
  // below; other exception types pass through.
  try {
    const long long value = engine::NumberText::ParseInteger(text);
    if (value >= INT32_MIN && value <= INT32_MAX) return static_cast<std::int32_t>(value);
  } catch (const std::logic_error&) {
  }
  throw VersionFileError("The Number \"" + std::string(text) + "\" of the last Ver element is not a 32-bit integer");
}

// Walks the tree in document order without recursion, so a deeply nested file cannot exhaust
// the stack.
pugi::xml_node LastVerElement(const pugi::xml_document& document) {
  pugi::xml_node last;
  pugi::xml_node node = document.first_child();
  while (node) {
    // Each match replaces the one before, so a Ver nested in a later element wins over an earlier
    // one at the top.
    if (node.type() == pugi::node_element && std::string_view(node.name()) == "Ver") last = node;
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling()) node = node.parent();
    // Climbing past the document node leaves a null node, which ends the outer loop.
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
  // Only a missing attribute fails here; an empty Explain is accepted.
  if (!explain) throw VersionFileError("The last Ver element has no Explain attribute");
  Ver version;
  version.Number = ParseNumber(number.value());
  version.Explain = explain.value();
  return version;
}

}  // namespace host
