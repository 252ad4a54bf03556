/*
 * Turns the JSON fields of one authored object into typed values, checking each against the type
 * asked for. The Read overloads go through Take, which looks the key up and notes it as known; an
 * absent field leaves the caller's value, and so its default, as it was. A wrong value ends in
 * Fail, which throws an AuthoringError naming place and field. RejectUnknown compares the object's
 * keys with the noted ones, so it must come after the last Read.
 */
#include "Fields.h"

#include <limits>

namespace engine {

// Keeps a reference to the JSON, which must outlive the reader. Null stands for no fields at all.
FieldReader::FieldReader(std::string where, const nlohmann::json& fields, ObjectResolver resolver)
    : _where(std::move(where)), _fields(fields), _resolver(std::move(resolver)) {
  if (!_fields.is_null() && !_fields.is_object()) throw AuthoringError(_where + ": fields must be an object");
}

// Does not note the key: a field that is only asked about here still counts as unknown.
bool FieldReader::Has(std::string_view key) const { return _fields.is_object() && _fields.contains(key); }

const nlohmann::json* FieldReader::Take(std::string_view key) {
  if (!Has(key)) return nullptr;
  _taken.emplace(key);
  return &_fields.find(key).value();
}

void FieldReader::Fail(std::string_view key, const std::string& what) const {
  throw AuthoringError(_where + ": field \"" + std::string(key) + "\": " + what);
}

void FieldReader::Read(std::string_view key, bool& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return;
  if (!value->is_boolean()) Fail(key, "true or false expected");
  out = value->get<bool>();
}

template <class Number>
void FieldReader::ReadNumber(std::string_view key, Number& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return;
  if constexpr (std::is_integral_v<Number>) {
    // A number written as 3.0 is refused too, since the parser stores it as floating point.
    if (!value->is_number_integer()) Fail(key, "whole number expected");
    // Read in a wider type first, so that 3000000000 for an int is reported as out of range
    // instead of wrapping round.
    const auto number = value->get<long long>();
    if (number < std::numeric_limits<Number>::min() || number > std::numeric_limits<Number>::max())
      Fail(key, "number out of range");
    out = static_cast<Number>(number);
  } else {
    if (!value->is_number()) Fail(key, "number expected");
    out = value->get<Number>();
  }
}

void FieldReader::Read(std::string_view key, int& out) { ReadNumber(key, out); }
void FieldReader::Read(std::string_view key, float& out) { ReadNumber(key, out); }
void FieldReader::Read(std::string_view key, double& out) { ReadNumber(key, out); }

void FieldReader::Read(std::string_view key, std::string& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return;
  if (!value->is_string()) Fail(key, "text expected");
  out = value->get<std::string>();
}

void FieldReader::Read(std::string_view key, std::vector<std::string>& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return;
  if (!value->is_array()) Fail(key, "list of text expected");
  // An authored list replaces the default entries rather than adding to them.
  out.clear();
  for (const auto& item : *value) {
    if (!item.is_string()) Fail(key, "list of text expected");
    out.push_back(item.get<std::string>());
  }
}

namespace {
// Demands exactly N numbers. On failure out may be partly filled, so callers pass a local array
// and assign their own value only on success.
template <std::size_t N>
bool ReadFloats(const nlohmann::json& value, float (&out)[N]) {
  if (!value.is_array() || value.size() != N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<float>();
  }
  return true;
}
}  // namespace

void FieldReader::Read(std::string_view key, Vector2& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return;
  float xy[2];
  if (!ReadFloats(*value, xy)) Fail(key, "[x, y] expected");
  out = {xy[0], xy[1]};
}

void FieldReader::Read(std::string_view key, Vector3& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return;
  float xyz[3];
  if (!ReadFloats(*value, xyz)) Fail(key, "[x, y, z] expected");
  out = {xyz[0], xyz[1], xyz[2]};
}

void FieldReader::Read(std::string_view key, Quaternion& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return;
  float xyzw[4];
  if (!ReadFloats(*value, xyzw)) Fail(key, "[x, y, z, w] expected");
  out = {xyzw[0], xyzw[1], xyzw[2], xyzw[3]};
}

void FieldReader::Read(std::string_view key, Color& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return;
  // Text is parsed as a colour code; any other value must be a list of four numbers.
  if (value->is_string()) {
    const auto parsed = ParseHtmlColor(value->get<std::string>());
    if (!parsed) Fail(key, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] expected");
    out = *parsed;
    return;
  }
  float rgba[4];
  if (!ReadFloats(*value, rgba)) Fail(key, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] expected");
  out = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

bool FieldReader::ReadRecord(std::string_view key, const std::function<void(FieldReader&)>& readRecord) {
  const nlohmann::json* value = Take(key);
  // Null counts as absent, yet the key has been noted, so RejectUnknown accepts it.
  if (!value || value->is_null()) return false;
  if (!value->is_object()) Fail(key, "object expected");
  // The nested reader extends the place: key "lock" under "a.json: door" reports errors at
  // "a.json: door.lock". It notes its own keys, so it needs its own RejectUnknown.
  FieldReader record(_where + "." + std::string(key), *value, _resolver);
  readRecord(record);
  record.RejectUnknown();
  return true;
}

SceneObject* FieldReader::ReadObject(std::string_view key) {
  const nlohmann::json* value = Take(key);
  if (!value || value->is_null()) return nullptr;
  if (!value->is_string()) Fail(key, "object path expected");
  // Null or an absent field means no reference, but a path that finds nothing is an error, as is
  // any path when the reader has no resolver.
  SceneObject* object = _resolver ? _resolver(value->get<std::string>()) : nullptr;
  if (!object) Fail(key, "no object at path \"" + value->get<std::string>() + "\"");
  return object;
}

void FieldReader::RejectUnknown() const {
  if (!_fields.is_object()) return;
  for (const auto& [key, value] : _fields.items())
    if (!_taken.contains(key)) throw AuthoringError(_where + ": unknown field \"" + key + "\"");
}

}  // namespace engine
