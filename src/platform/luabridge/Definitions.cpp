/*
 * Turns the class registry into Lua source annotated for the language server. WriteDefinitions
 * opens the host table, then hands each class in registry order to WriteEnum or WriteClass, and
 * WriteClass calls WriteFunction for methods and functions. They append to one stream, so the
 * order of the calls is the order of the text, and a table is created before functions are added
 * to it.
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

// A member may have fewer names than parameters; the rest are numbered from 1. With three
// parameters and the single name x, the results are x, arg2 and arg3.
std::string ParamName(const MemberInfo& member, std::size_t index) {
  return index < member.ParamNames.size() ? member.ParamNames[index] : "arg" + std::to_string(index + 1);
}

void WriteEnum(std::ostream& out, const ClassInfo& info) {
  out << "---@enum host." << info.Name << "\nhost." << info.Name << " = {\n";
  for (const auto& member : info.Members)
    if (member.Kind == MemberKind::Constant) out << "  " << member.Name << " = " << member.Value << ",\n";
  out << "}\n\n";
}

void WriteFunction(std::ostream& out, const ClassRegistry& classes, const ClassInfo& info, const MemberInfo& member) {
  for (std::size_t i = 0; i < member.Params.size(); ++i)
    out << "---@param " << ParamName(member, i) << " " << member.Params[i](classes) << "\n";
  if (member.Result) out << "---@return " << member.Result(classes) << "\n";
  // The colon gives a method its implicit self; a function called without an object gets a dot.
  out << "function host." << info.Name << (member.Kind == MemberKind::Method ? ":" : ".") << member.Name << "(";
  for (std::size_t i = 0; i < member.Params.size(); ++i) out << (i ? ", " : "") << ParamName(member, i);
  out << ") end\n\n";
}

void WriteClass(std::ostream& out, const ClassRegistry& classes, const ClassInfo& info) {
  out << "---@class host." << info.Name;
  if (info.Base) out << " : host." << info.Base->Name;
  out << "\n";
  // Fields and operators belong to the annotation block directly above the table line, so this
  // pass writes them and leaves methods and functions for the second pass, once the table exists.
  for (const auto& member : info.Members) {
    switch (member.Kind) {
      case MemberKind::Property:
      case MemberKind::StaticProperty:
      case MemberKind::Constant:
        out << "---@field " << member.Name << " " << member.Result(classes) << (member.Writable ? "" : " read only")
            << "\n";
        break;
      case MemberKind::Operator: {
        const auto typed = TypedOperators().find(member.Name);
        if (typed == TypedOperators().end() || !member.Result) break;
        out << "---@operator " << typed->second;
        // The second parameter is the other operand, giving mul(number) when it is a number. With
        // a single parameter, as for a negation, the parentheses are left out.
        if (member.Params.size() > 1) out << "(" << member.Params[1](classes) << ")";
        out << ": " << member.Result(classes) << "\n";
        break;
      }
      case MemberKind::Method:
      case MemberKind::Function: break;
    }
  }
  out << "host." << info.Name << " = {}\n\n";
  for (const auto& member : info.Members)
    if (member.Kind == MemberKind::Method || member.Kind == MemberKind::Function)
      WriteFunction(out, classes, info, member);
}

}  // namespace

std::string WriteDefinitions(const ClassRegistry& classes) {
  std::ostringstream out;
  out << "---@meta\n"
         "-- The host classes that Lua reaches through the table host, written by `gamehost lua-api`.\n"
         "-- Point the Lua language server at this file (workspace.library) for completion and checks.\n\n"
         "host = {}\n\n";
  for (const ClassInfo* info : classes.InOrder()) {
    if (info->IsEnum)
      WriteEnum(out, *info);
    else
      WriteClass(out, classes, *info);
  }
  return out.str();
}

}  // namespace luabridge
