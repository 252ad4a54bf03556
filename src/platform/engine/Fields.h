#pragma once
// Reads the authored fields of a component or data asset from its JSON object. Every error names
// the file, the place in it and the field, so content authors can find their mistake.
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Color.h"
#include "Math.h"

namespace engine {

class SceneObject;

// A scene, template or data-asset file that cannot be used as authored.
class AuthoringError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FieldReader {
 public:
  using ObjectResolver = std::function<SceneObject*(std::string_view path)>;

  // where: "file: place" for messages; fields: the JSON object (null for none authored).
  FieldReader(std::string where, const nlohmann::json& fields, ObjectResolver resolver = {});

  bool Has(std::string_view key) const;
  void Read(std::string_view key, bool& out);
  void Read(std::string_view key, int& out);
  void Read(std::string_view key, float& out);
  void Read(std::string_view key, double& out);
  void Read(std::string_view key, std::string& out);
  void Read(std::string_view key, Vector2& out);
  void Read(std::string_view key, Vector3& out);
  void Read(std::string_view key, Quaternion& out);
  // "#RRGGBB"-style text or [r, g, b, a].
  void Read(std::string_view key, Color& out);
  void Read(std::string_view key, std::vector<std::string>& out);

  template <class Enum>
  void ReadEnum(std::string_view key, Enum& out, std::initializer_list<std::pair<std::string_view, Enum>> names) {
    const nlohmann::json* value = Take(key);
    if (!value) return;
    if (value->is_string())
      for (const auto& [name, item] : names)
        if (*value == name) {
          out = item;
          return;
        }
    std::string allowed;
    for (const auto& [name, item] : names) allowed += (allowed.empty() ? "" : ", ") + std::string(name);
    Fail(key, "one of " + allowed + " expected");
  }

  // A list of records, each read by readItem from a reader over one element.
  template <class Item>
  void ReadList(std::string_view key, std::vector<Item>& out,
                const std::function<void(FieldReader&, Item&)>& readItem) {
    const nlohmann::json* value = Take(key);
    if (!value) return;
    if (!value->is_array()) Fail(key, "list expected");
    out.clear();
    for (std::size_t index = 0; index < value->size(); ++index) {
      FieldReader item(_where + "." + std::string(key) + "[" + std::to_string(index) + "]", (*value)[index], _resolver);
      Item record{};
      readItem(item, record);
      item.RejectUnknown();
      out.push_back(std::move(record));
    }
  }

  // A nested record, read by readRecord from a reader over it; false when it is absent or null.
  bool ReadRecord(std::string_view key, const std::function<void(FieldReader&)>& readRecord);

  // A reference to another object of the same file, by its path from a top-level object.
  SceneObject* ReadObject(std::string_view key);

  // Fails when the file holds a field that no Read asked for: a misspelt field is a mistake.
  void RejectUnknown() const;

  [[noreturn]] void Fail(std::string_view key, const std::string& what) const;

 private:
  const nlohmann::json* Take(std::string_view key);
  template <class Number>
  void ReadNumber(std::string_view key, Number& out);

  std::string _where;
  const nlohmann::json& _fields;
  ObjectResolver _resolver;
  std::set<std::string, std::less<>> _taken;
};

}  // namespace engine
