#pragma once
// A row of calls function(self) made under one protected call instead of one each: the protected
// call is a large part of what a short call costs, so callers that make many from top level (the
// Updates of a frame) make them in rows.
#include "LuaCall.h"
#include "LuaValue.h"

namespace luabridge {

// One call of a row: the function and its one argument, both in the registry.
struct SelfCall {
  RegistryValue Function;
  RegistryValue Self;
};

// Hands out the calls of a row after the first, one at a time. Asked between two calls, inside
// the protected call, which a C++ exception must not cross.
class CallRowSource {
 public:
  // Fills call with the next one; false at the end of the row.
  virtual bool Next(SelfCall& call) noexcept = 0;

 protected:
  ~CallRowSource() = default;
};

// Makes first, then each call that rest hands out, from top level (AtTopLevel). Each call is what
// it would be alone: it starts the instruction budget afresh, and its Lua error, with the
// traceback the call would have alone, ends the row and is thrown as a LuaException; the calls
// after it are not asked for.
void CallRow(LuaHandleHost& host, SelfCall first, CallRowSource& rest);

// Pushes the traceback of the stack, message first, as the stand-alone interpreter writes it. A
// row's own level, the bottom one, is left out: a call made inside a row, or from code that a
// call of a row runs, reads as it would without the row.
void PushTraceback(lua_State* state, const char* message);

}  // namespace luabridge
