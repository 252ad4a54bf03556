#pragma once
// A row of calls function(self) made under one protected call instead of one each: the protected
// call is a large part of what a short call costs, so callers that make many from top level (the
// Updates of a frame) make them in rows.
#include <type_traits>

#include "LuaCall.h"
#include "LuaValue.h"
#include "StackGuard.h"

namespace luabridge {

// One call of a row: the function and its one argument, both in the registry.
struct SelfCall {
  RegistryValue Function;
  RegistryValue Self;
};

// What a row's body reads through its one argument. Rest hands out the calls after the first,
// one at a time: bool Next(SelfCall&) noexcept fills in the next one, or says there is none. It
// is asked between two calls, inside the protected call, which a C++ exception must not cross.
// The body asks a copy of it, so whatever must outlive the row (how far it got) is kept through
// a reference, and a Rest has no destructor.
template <class Rest>
struct Row {
  LuaHandleHost* Host;
  SelfCall Call;
  Rest* More;
};

// The row that CallRow hands its body, or a Lua error. A script can reach the body (debug.getinfo
// of its level) and call it with anything: only the argument that CallRow offered, once, is a row.
const void* TakeOfferedRow(lua_State* state);

// The protected body of a row; inlined with its source's Next, which costs a call otherwise.
template <class Rest>
int RunRow(lua_State* state) {
  // Nothing here has a destructor: a Lua error leaves this frame by a long jump.
  static_assert(std::is_trivially_destructible_v<Rest>);
  const auto& row = *static_cast<const Row<Rest>*>(TakeOfferedRow(state));
  // In locals, which the calls into Lua leave alone, instead of fields read again after each.
  LuaHandleHost& host = *row.Host;
  Rest rest = *row.More;
  SelfCall call = row.Call;
  // The function called last stays at index 2: the calls of a row mostly call one function.
  call.Function.Push(state);
  int kept = call.Function.Ref;
  do {
    StartTopLevelCall(host);
    if (call.Function.Ref != kept) [[unlikely]] {
      call.Function.Push(state);
      lua_replace(state, 2);
      kept = call.Function.Ref;
    }
    lua_pushvalue(state, 2);
    call.Self.Push(state);
    lua_call(state, 1, 0);
  } while (rest.Next(call));
  return 0;
}

// Pushes the body of a row marked as one, so that a traceback finds its level.
void PushRowBody(lua_State* state, lua_CFunction body);

// The row a body may take while it lives; none again when it ends, whether the body took it or not.
class RowOffer {
 public:
  explicit RowOffer(const void* row);
  ~RowOffer();
  RowOffer(const RowOffer&) = delete;
  RowOffer& operator=(const RowOffer&) = delete;
};

// Makes first, then each call that rest hands out, from top level (AtTopLevel). Each call is what
// it would be alone: it starts the instruction budget afresh, and its Lua error, with the
// traceback the call would have alone, ends the row and is thrown as a LuaException; the calls
// after it are not asked for.
template <class Rest>
void CallRow(LuaHandleHost& host, SelfCall first, Rest& rest) {
  lua_State* state = host.State();
  const StackGuard guard(state);
  Row<Rest> row{&host, first, &rest};
  const RowOffer offer(&row);
  PushRowBody(state, &RunRow<Rest>);
  lua_pushlightuserdata(state, &row);
  // From top level, so under the environment's handler.
  FinishCall(state, CallHandler{1, false}, 1, 0);
}

// Pushes the traceback of the stack, message first, as the stand-alone interpreter writes it. A
// row's own level, the bottom one, is left out: a call made inside a row, or from code that a
// call of a row runs, reads as it would without the row.
void PushTraceback(lua_State* state, const char* message);

}  // namespace luabridge
