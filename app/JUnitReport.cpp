/*
 * Builds the report as one string in two passes: the first groups the results by file and adds up
 * the totals, the second writes a suite for each group with its own sums. Text taken from the
 * results goes through Escaped, so that markup or stray bytes in it cannot break the document.
 */
#include "JUnitReport.h"

#include <cstdio>
#include <map>
#include <string_view>

namespace {

// The length of the UTF-8 sequence at the start of text, 0 when it is not one.
std::size_t SequenceLength(std::string_view text) {
  // The text must not be empty. The lead byte's high bits give the length: 0xC3 shifted right by 5
  // is 0x6, so two bytes are expected, and 0xA9 shifted by 6 is 0x2, a valid continuation.
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xe  ? 3
                             : (lead >> 3) == 0x1e ? 4
                                                   : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t index = 1; index < length; ++index)
    if ((static_cast<unsigned char>(text[index]) >> 6) != 0x2) return 0;
  return length;
}

// XML 1.0 allows no control characters but tab and line ends, not even as references, and the
// file is UTF-8: a script's log may hold any bytes.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (std::size_t index = 0; index < text.size();) {
    const std::size_t length = SequenceLength(std::string_view(text).substr(index));
    // A longer sequence is copied whole. A byte that starts none becomes a question mark and only
    // that byte is skipped, so reading picks up again at the next one.
    if (length != 1) {
      escaped += length == 0 ? std::string("?") : text.substr(index, length);
      index += length == 0 ? 1 : length;
      continue;
    }
    const char c = text[index++];
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default:
        if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r')
          escaped += '?';
        else
          escaped += c;
    }
  }
  return escaped;
}

// Without a line end, find returns npos and substr gives the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

}  // namespace

std::string JUnitXml(const std::vector<TestCaseResult>& results) {
  // The map orders the suites by file name, while cases keep the order they came in. The pointers
  // refer into results, which outlives the map.
  std::map<std::string, std::vector<const TestCaseResult*>> byFile;
  int failures = 0;
  double seconds = 0;
  for (const TestCaseResult& result : results) {
    byFile[result.File].push_back(&result);
    failures += result.Passed ? 0 : 1;
    seconds += result.Seconds;
  }
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"gamehost test\" tests=\"" +
                    std::to_string(results.size()) + "\" failures=\"" + std::to_string(failures) + "\" time=\"" +
                    Seconds(seconds) + "\">\n";
  for (const auto& [file, cases] : byFile) {
    int fileFailures = 0;
    double fileSeconds = 0;
    for (const TestCaseResult* result : cases) {
      fileFailures += result->Passed ? 0 : 1;
      fileSeconds += result->Seconds;
    }
    xml += "  <testsuite name=\"" + Escaped(file) + "\" tests=\"" + std::to_string(cases.size()) + "\" failures=\"" +
           std::to_string(fileFailures) + "\" errors=\"0\" time=\"" + Seconds(fileSeconds) + "\">\n";
    for (const TestCaseResult* result : cases) {
      xml += "    <testcase classname=\"" + Escaped(file) + "\" name=\"" + Escaped(result->Name) + "\" time=\"" +
             Seconds(result->Seconds) + "\">\n";
      // The attribute gets only the first line, because XML readers turn line ends in attributes
      // into spaces; the element's body carries the full message.
      if (!result->Passed)
        xml += "      <failure message=\"" + Escaped(FirstLine(result->Message)) + "\">" + Escaped(result->Message) +
               "</failure>\n";
      // The log is written for passed tests too, and left out when empty.
      if (!result->Log.empty()) xml += "      <system-out>" + Escaped(result->Log) + "</system-out>\n";
      xml += "    </testcase>\n";
    }
    xml += "  </testsuite>\n";
  }
  return xml + "</testsuites>\n";
}
