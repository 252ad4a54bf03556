/*
 * Builds one Lua text in a string stream, walking the registry in its order and then the script
 * tables. An enum becomes a single table of constants; any other class becomes two types, one for
 * its objects and one for its static table. The writers share nothing but the stream and append to
 * it in turn, so their order is the order of the Lua file, where a table must be created before
 * functions are declared on it. Type names are obtained by calling a member's namers with the
 * registry.
 */
#include "Definitions.h"

#include <map>
#include <sstream>
#include <string_view>

#include "LuaClass.h"

namespace luabridge {
namespace {

// The language server's names of the metamethods it can type; the others are left out.
const std::map<std::string_view, std::string_view>& TypedOperators() {
  static const std::map<std::string_view, std::string_view> names{
      {"__add", "add"}, {"__sub", "sub"}, {"__mul", "mul"},   {"__div", "div"},       {"__mod", "mod"},
      {"__pow", "pow"}, {"__unm", "unm"}, {"__idiv", "idiv"}, {"__concat", "concat"}, {"__len", "len"}};
  return names;
}

std::string ParamName(const MemberInfo& member, std::size_t index) {
  // A record may hold fewer names than parameters. The rest are numbered from one, so an unnamed
  // parameter at index 2 becomes arg3.
  return index < member.ParamNames.size() ? member.ParamNames[index] : "arg" + std::to_string(index + 1);
}

// Instances and the class table are typed apart: host.<Name> is the type of the objects, whose
// members a script reaches through one of them, and host.<Name>.static the type of the table
// host.<Name>, which holds only the static members.
std::string StaticTypeName(const ClassInfo& info) { return "host." + info.Name + ".static"; }

void WriteEnum(std::ostream& out, const ClassInfo& info) {
  out << "---@enum host." << info.Name << "\nhost." << info.Name << " = {\n";
  for (const auto& member : info.Members)
    if (member.Kind == MemberKind::Constant) out << "  " << member.Name << " = " << member.Value << ",\n";
  out << "}\n\n";
}

void WriteField(std::ostream& out, const ClassRegistry& classes, const MemberInfo& member) {
  // Result is called without a test, so a member passed here must have one.
  out << "---@field " << member.Name << " " << member.Result(classes) << (member.Writable ? "" : " read only") << "\n";
}

void WriteOperator(std::ostream& out, const ClassRegistry& classes, const MemberInfo& member) {
  const auto typed = TypedOperators().find(member.Name);
  if (typed == TypedOperators().end() || !member.Result) return;
  // One declaration per kind, so that the server knows which kind of result each operand gives.
  for (const TypeNamer kind : member.KindKeepingOperands)
    out << "---@operator " << typed->second << "(" << kind(classes) << "): " << kind(classes) << "\n";
  // The declarations by kind replace the general one below.
  if (!member.KindKeepingOperands.empty()) return;
  out << "---@operator " << typed->second;
  // Params of an operator begin with the left operand, so index 1 is the other one. With a second
  // parameter of type number, __mul gives "mul(number)"; with a single parameter, __len gives
  // "len" and no parentheses.
  if (member.Params.size() > 1) out << "(" << member.Params[1](classes) << ")";
  out << ": " << member.Result(classes) << "\n";
}

// One overload per bound class of objects the look-up can find, named as the engine names it.
void WriteLookupOverloads(std::ostream& out, const ClassRegistry& classes, const ClassInfo& info,
                          const MemberInfo& member) {
  // NamedResultBase is dereferenced unchecked; the caller tests it first.
  const ClassInfo& base = classes.Get(*member.NamedResultBase);
  for (const ClassInfo* candidate : classes.InOrder()) {
    if (candidate->EngineTypeName.empty() || !candidate->IsA(base)) continue;
    out << "---@overload fun(self: host." << info.Name << ", " << ParamName(member, 0) << ": \""
        << candidate->EngineTypeName << "\"): host." << candidate->Name << "?\n";
  }
}

void WriteFunction(std::ostream& out, const ClassRegistry& classes, std::string_view owner, const MemberInfo& member) {
  // The generic ties the result to the receiver's type, so a call on an object of a derived class
  // is typed as that class. It takes precedence over Result.
  if (member.ReturnsSelf) out << "---@generic Self\n---@param self Self\n";
  for (std::size_t i = 0; i < member.Params.size(); ++i)
    out << "---@param " << ParamName(member, i) << " " << member.Params[i](classes) << "\n";
  if (member.ReturnsSelf)
    out << "---@return Self\n";
  else if (member.Result)
    out << "---@return " << member.Result(classes) << "\n";
  // The colon supplies self, so a method's Params leave it out. A method Find of Foo with one
  // unnamed parameter becomes "function Foo:Find(arg1) end".
  out << "function " << owner << (member.Kind == MemberKind::Method ? ":" : ".") << member.Name << "(";
  for (std::size_t i = 0; i < member.Params.size(); ++i) out << (i ? ", " : "") << ParamName(member, i);
  out << ") end\n\n";
}

// The instances' type, its methods declared on a local table of that type, in a block of its own.
void WriteInstanceClass(std::ostream& out, const ClassRegistry& classes, const ClassInfo& info) {
  // The do block ends the scope of the local table. Without it the locals would pile up in the
  // main chunk, where Lua allows 200.
  out << "do\n---@class host." << info.Name;
  if (info.Base) out << " : host." << info.Base->Name;
  out << "\n";
  // Two passes are needed: field and operator annotations must stand between the class line and
  // the local they describe, while functions can follow only once that table exists.
  for (const auto& member : info.Members) {
    if (member.Kind == MemberKind::Property) WriteField(out, classes, member);
    if (member.Kind == MemberKind::Operator) WriteOperator(out, classes, member);
  }
  out << "local " << info.Name << " = {}\n\n";
  for (const auto& member : info.Members) {
    if (member.Kind != MemberKind::Method) continue;
    if (member.NamedResultBase) WriteLookupOverloads(out, classes, info, member);
    WriteFunction(out, classes, info.Name, member);
  }
  out << "end\n\n";
}

void WriteStaticClass(std::ostream& out, const ClassRegistry& classes, const ClassInfo& info) {
  out << "---@class " << StaticTypeName(info) << "\n";
  for (const auto& member : info.Members)
    if (member.Kind == MemberKind::StaticProperty || member.Kind == MemberKind::Constant)
      WriteField(out, classes, member);
  out << "host." << info.Name << " = {}\n\n";
  for (const auto& member : info.Members)
    if (member.Kind == MemberKind::Function) WriteFunction(out, classes, "host." + info.Name, member);
}

void WriteScriptTable(std::ostream& out, const ScriptTable& table) {
  out << "---@class " << table.Type << "\n";
  for (const auto& field : table.Fields)
    out << "---@field " << field.Name << (field.Optional ? "? " : " ") << field.Type << "\n";
  // Without a global only the type is declared, and no table is created.
  if (!table.Global.empty()) out << table.Global << " = {}\n";
  out << "\n";
}

}  // namespace

std::string WriteDefinitions(const ClassRegistry& classes, const std::vector<ScriptTable>& scriptTables) {
  std::ostringstream out;
  // The table host has to exist before the classes, since each of them assigns a field of it.
  out << "---@meta\n"
         "-- The host classes that Lua reaches through the table host, written by `gamehost lua-api`.\n"
         "-- Point the Lua language server at this file (workspace.library) for completion and checks.\n\n"
         "-- A class of its own, so that a name missing from it is flagged.\n"
         "---@class host.namespace\n"
         "host = {}\n\n";
  for (const ClassInfo* info : classes.InOrder()) {
    if (info->IsEnum) {
      WriteEnum(out, *info);
    } else {
      WriteInstanceClass(out, classes, *info);
      WriteStaticClass(out, classes, *info);
    }
  }
  if (!scriptTables.empty()) out << "-- What scripts make and the host calls.\n\n";
  for (const ScriptTable& table : scriptTables) WriteScriptTable(out, table);
  return out.str();
}

}  // namespace luabridge
