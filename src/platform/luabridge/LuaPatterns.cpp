/*
 * Runs Lua's four pattern functions on a backtracking matcher that walks subject and pattern as
 * raw pointers. Find and MatchFunction share FindOrMatch, which searches plain text directly and
 * otherwise tries a Matcher at successive starts; NextMatch and GSub drive the same Matcher from
 * where the last match ended. A successful Match leaves its captures in the Matcher, so they must
 * be pushed or read before the next Match resets them. The Matcher's one WorkMeter keeps counting
 * across all starts of a call, so many short attempts add up like one long one.
 */
#include "LuaPatterns.h"

#include <cctype>
#include <cstddef>
#include <cstring>

#include "WorkMeter.h"

namespace luabridge {
namespace {

// Nothing here has a destructor: errors leave by a long jump.

constexpr char Escape = '%';
constexpr int MaxCaptures = 32;  // the interpreter's LUA_MAXCAPTURES
constexpr int MaxDepth = 200;    // the interpreter's MAXCCALLS for patterns
constexpr std::ptrdiff_t Unfinished = -1;
constexpr std::ptrdiff_t Position = -2;

// Goes through unsigned char because the ctype functions are undefined for negative values other
// than EOF, which bytes above 127 would give where char is signed.
unsigned char Byte(const char* at) { return static_cast<unsigned char>(*at); }

// Tests a byte against the letter after '%'. The lower case letter selects the class and the upper
// case one its complement: %d takes '7', %D takes everything but digits.
bool InClass(int c, int cl) {
  bool in = false;
  switch (std::tolower(cl)) {
    case 'a': in = std::isalpha(c); break;
    case 'c': in = std::iscntrl(c); break;
    case 'd': in = std::isdigit(c); break;
    case 'g': in = std::isgraph(c); break;
    case 'l': in = std::islower(c); break;
    case 'p': in = std::ispunct(c); break;
    case 's': in = std::isspace(c); break;
    case 'u': in = std::isupper(c); break;
    case 'w': in = std::isalnum(c); break;
    case 'x': in = std::isxdigit(c); break;
    case 'z': in = c == 0; break;  // kept by the interpreter for old scripts
    // Returns before the complement below, so an escaped character that names no class stands for
    // itself: "%." takes only a dot.
    default: return cl == c;
  }
  return std::isupper(cl) ? !in : in;
}

// A set from its '[' to its closing ']' at last.
bool InSet(int c, const char* p, const char* last) {
  // The answer for a listed byte; "[^" turns it round, and a byte that matches no item gets the
  // opposite.
  bool wanted = true;
  if (p[1] == '^') {
    wanted = false;
    ++p;
  }
  while (++p < last) {
    if (*p == Escape) {
      ++p;
      if (InClass(c, Byte(p))) return wanted;
    } else if (p[1] == '-' && p + 2 < last) {
      p += 2;
      if (Byte(p - 2) <= c && c <= Byte(p)) return wanted;
    } else if (Byte(p) == c) {
      return wanted;
    }
  }
  return !wanted;
}

// Start points into the subject. Length is the byte count once closed, Unfinished between the
// parentheses, or Position for "()", which captures a place and no text.
struct Capture {
  const char* Start;
  std::ptrdiff_t Length;
};

// Holds one subject and pattern for the length of a call. It copies neither, so both strings must
// stay on the Lua stack or in upvalues while it is used. A caller that honours a leading '^'
// removes it first, as here it would be an ordinary character.
class Matcher {
 public:
  Matcher(lua_State* state, const char* subject, std::size_t subjectLength, const char* pattern,
          std::size_t patternLength)
      : _state(state),
        _subject(subject),
        _subjectEnd(subject + subjectLength),
        _patternEnd(pattern + patternLength),
        _meter(state) {}

  // Where a match of the pattern from p that starts at s ends, or null.
  const char* Match(const char* s, const char* p) {
    // Starts each attempt without captures and with the full depth, whatever the attempt before
    // left behind.
    _level = 0;
    _depth = MaxDepth;
    return MatchFrom(s, p);
  }

  // Pushes the captures, or the whole match from s to e when the pattern has none (and s is
  // given); returns their count.
  int PushCaptures(const char* s, const char* e) {
    // string.find passes a null s because it has already pushed the bounds: a pattern without
    // captures then adds nothing, where string.match would get the whole match.
    const int count = (_level == 0 && s) ? 1 : _level;
    luaL_checkstack(_state, count, "too many captures");
    for (int index = 0; index < count; ++index) PushCapture(index, s, e);
    return count;
  }
  void PushCapture(int index, const char* s, const char* e) {
    const char* start = nullptr;
    const std::ptrdiff_t length = CaptureOf(index, s, e, start);
    // CaptureOf has already pushed a position capture, so exactly one value is pushed in either
    // case.
    if (length != Position) lua_pushlstring(_state, start, static_cast<std::size_t>(length));
  }
  // The capture's start and length; a position capture is pushed instead, its length Position.
  std::ptrdiff_t CaptureOf(int index, const char* s, const char* e, const char*& start) {
    // With no captures, index 0 means the whole match, which is why "%1" works in a replacement
    // for a pattern without parentheses. Any other index past the last capture is an error.
    if (index >= _level) {
      if (index != 0) luaL_error(_state, "invalid capture index %%%d", index + 1);
      start = s;
      return e - s;
    }
    const Capture& capture = _captures[index];
    start = capture.Start;
    if (capture.Length == Unfinished) luaL_error(_state, "unfinished capture");
    // Positions count from 1: "()" matched at the third byte gives 3, and at the end of a subject
    // of 5 bytes gives 6.
    if (capture.Length == Position) lua_pushinteger(_state, (capture.Start - _subject) + 1);
    return capture.Length;
  }

  const char* SubjectEnd() const { return _subjectEnd; }
  WorkMeter& Meter() { return _meter; }

 private:
  // The entry for every nested attempt. It spends one level of depth and gives it back on return,
  // so the limit bounds the C stack, not the length of the match.
  const char* MatchFrom(const char* s, const char* p) {
    if (_depth-- == 0) luaL_error(_state, "pattern too complex");
    const char* result = MatchHere(s, p);
    ++_depth;
    return result;
  }

  // Matches the rest of the pattern, looping where there is a single way on and calling MatchFrom
  // only where it may have to come back. A long run of plain characters therefore uses no depth.
  const char* MatchHere(const char* s, const char* p) {
    for (;;) {
      _meter.Add(1);
      if (p == _patternEnd) return s;
      switch (*p) {
        case '(':
          return p + 1 < _patternEnd && p[1] == ')' ? StartCapture(s, p + 2, Position)
                                                    : StartCapture(s, p + 1, Unfinished);
        case ')': return EndCapture(s, p + 1);
        case '$':
          // '$' is an anchor only as the last character of the pattern; elsewhere it falls through
          // and matches itself.
          if (p + 1 == _patternEnd) return s == _subjectEnd ? s : nullptr;
          break;
        case Escape:
          if (p + 1 < _patternEnd) {
            if (p[1] == 'b') {
              s = MatchBalance(s, p + 2);
              if (!s) return nullptr;
              // Passes the four characters of an item such as "%b()"; s is already behind the
              // closing delimiter.
              p += 4;
              continue;
            }
            if (p[1] == 'f') {
              p += 2;
              if (p == _patternEnd || *p != '[') luaL_error(_state, "missing '[' after '%%f' in pattern");
              const char* setEnd = ClassEnd(p);
              // The frontier compares the bytes on both sides of s and consumes neither. Both ends
              // of the subject count as '\0', so "%f[%a]" matches before the first letter of "one"
              // and "%f[%A]" after its last.
              const int before = s == _subject ? '\0' : Byte(s - 1);
              const int at = s < _subjectEnd ? Byte(s) : '\0';
              if (InSet(before, p, setEnd - 1) || !InSet(at, p, setEnd - 1)) return nullptr;
              p = setEnd;
              continue;
            }
            if (std::isdigit(Byte(p + 1))) {
              s = MatchCapture(s, Byte(p + 1));
              if (!s) return nullptr;
              p += 2;
              continue;
            }
          }
          break;
        default: break;
      }
      const char* classEnd = ClassEnd(p);
      const char quantifier = classEnd < _patternEnd ? *classEnd : '\0';
      // A failed single match is still fine under '*', '?' or '-', which accept zero repetitions:
      // the item and its quantifier are skipped and s stays.
      if (!SingleMatch(s, p, classEnd)) {
        if (quantifier == '*' || quantifier == '?' || quantifier == '-') {
          p = classEnd + 1;
          continue;
        }
        return nullptr;
      }
      switch (quantifier) {
        case '?': {
          // Tries with the character first and without it after. A failed attempt has undone its
          // captures, so the second try starts from the same state.
          if (const char* result = MatchFrom(s + 1, classEnd + 1)) return result;
          p = classEnd + 1;
          continue;
        }
        // The first repetition has just matched, so the expansion starts one byte on and may
        // itself take zero.
        case '+': return MaxExpand(s + 1, p, classEnd);
        case '*': return MaxExpand(s, p, classEnd);
        case '-': return MinExpand(s, p, classEnd);
        default:
          ++s;
          p = classEnd;
          continue;
      }
    }
  }

  // Finds the end of one pattern item, where its quantifier would stand. It also rejects a
  // trailing '%' and an unclosed set, so SingleMatch and InSet can read the item without checking
  // again.
  const char* ClassEnd(const char* p) {
    const char c = *p++;
    if (c == Escape) {
      if (p == _patternEnd) luaL_error(_state, "malformed pattern (ends with '%%')");
      return p + 1;
    }
    if (c == '[') {
      if (p < _patternEnd && *p == '^') ++p;
      // The body runs before the test for ']', so a bracket right after "[" or "[^" is a member:
      // "[]]" is a set holding only ']'.
      do {
        if (p == _patternEnd) luaL_error(_state, "malformed pattern (missing ']')");
        if (*(p++) == Escape && p < _patternEnd) ++p;
      } while (p == _patternEnd || *p != ']');
      return p + 1;
    }
    return p;
  }

  bool SingleMatch(const char* s, const char* p, const char* classEnd) const {
    // No item matches past the end, not even '.', which is what ends the expansion loops.
    if (s >= _subjectEnd) return false;
    const int c = Byte(s);
    switch (*p) {
      case '.': return true;
      case Escape: return InClass(c, Byte(p + 1));
      case '[': return InSet(c, p, classEnd - 1);
      default: return Byte(p) == c;
    }
  }

  // Greedy: counts as many repetitions as fit, then gives them back one at a time until the rest
  // matches. For "a*a" on "aaa" it counts 3, fails there, and succeeds with 2.
  const char* MaxExpand(const char* s, const char* p, const char* classEnd) {
    std::ptrdiff_t count = 0;
    while (SingleMatch(s + count, p, classEnd)) {
      ++count;
      _meter.Add(1);
    }
    for (; count >= 0; --count) {
      if (const char* result = MatchFrom(s + count, classEnd + 1)) return result;
    }
    return nullptr;
  }

  // Lazy: tries the rest first and takes one more repetition only when that fails. "<.->" on
  // "<a><b>" therefore ends after "<a>".
  const char* MinExpand(const char* s, const char* p, const char* classEnd) {
    for (;;) {
      if (const char* result = MatchFrom(s, classEnd + 1)) return result;
      if (!SingleMatch(s, p, classEnd)) return nullptr;
      ++s;
    }
  }

  // Needs two delimiters at p. "%b()" on "(a(b)c)" goes through depths 1, 2, 1 and 0, and ends
  // behind the last ')'.
  const char* MatchBalance(const char* s, const char* p) {
    if (p >= _patternEnd - 1) luaL_error(_state, "malformed pattern (missing arguments to '%%b')");
    if (s >= _subjectEnd || *s != *p) return nullptr;
    const char open = p[0];
    const char close = p[1];
    int depth = 1;
    while (++s < _subjectEnd) {
      _meter.Add(1);
      // The closing delimiter is tested first, so when both are the same character the next
      // occurrence closes the match instead of nesting.
      if (*s == close) {
        if (--depth == 0) return s + 1;
      } else if (*s == open) {
        ++depth;
      }
    }
    return nullptr;
  }

  const char* StartCapture(const char* s, const char* p, std::ptrdiff_t what) {
    if (_level >= MaxCaptures) luaL_error(_state, "too many captures");
    _captures[_level] = {s, what};
    // Raised before the rest is matched, since the rest may close this capture or refer to it, and
    // lowered again on failure so that backtracking finds the old count.
    ++_level;
    const char* result = MatchFrom(s, p);
    if (!result) --_level;
    return result;
  }

  const char* EndCapture(const char* s, const char* p) {
    // Closes the innermost open capture: in "((a)b)" the first ')' ends the second capture and the
    // last one ends the first.
    int open = _level - 1;
    while (open >= 0 && _captures[open].Length != Unfinished) --open;
    if (open < 0) luaL_error(_state, "invalid pattern capture");
    _captures[open].Length = s - _captures[open].Start;
    const char* result = MatchFrom(s, p);
    // Reopened on failure, because another attempt may close it at a different place.
    if (!result) _captures[open].Length = Unfinished;
    return result;
  }

  // Matches the text of an earlier, closed capture again: "(%a)%1" accepts "ll" but not "lo". "%0"
  // gives index -1 and is an error.
  const char* MatchCapture(const char* s, int digit) {
    const int index = digit - '1';
    if (index < 0 || index >= _level || _captures[index].Length == Unfinished)
      luaL_error(_state, "invalid capture index %%%d", index + 1);
    // A position capture has a negative length, which no rest of the subject is long enough for.
    const auto length = static_cast<std::size_t>(_captures[index].Length);
    if (static_cast<std::size_t>(_subjectEnd - s) < length) return nullptr;
    _meter.Add(length);
    return std::memcmp(_captures[index].Start, s, length) == 0 ? s + length : nullptr;
  }

  lua_State* const _state;
  const char* const _subject;
  const char* const _subjectEnd;
  const char* const _patternEnd;
  WorkMeter _meter;
  int _level = 0;
  int _depth = MaxDepth;
  Capture _captures[MaxCaptures];
};

// A start position as string.find takes it, counted from 1, negative from the end.
std::size_t StartIndex(lua_Integer position, std::size_t length) {
  if (position > 0) return static_cast<std::size_t>(position);
  if (position == 0) return 1;
  if (position < -static_cast<lua_Integer>(length)) return 1;
  // The unsigned sum wraps round to the intended value: -2 with length 5 gives 4, the last but one
  // byte.
  return length + static_cast<std::size_t>(position) + 1;
}

// strchr also finds the terminator of its list, so a zero byte in the pattern needs the second
// test to count as plain text.
bool HasSpecials(const char* pattern, std::size_t length) {
  for (std::size_t index = 0; index < length; ++index)
    if (std::strchr("^$*+?.([%-", pattern[index]) && pattern[index] != '\0') return true;
  return false;
}

const char* FindPlain(WorkMeter& meter, const char* subject, std::size_t length, const char* text,
                      std::size_t textLength) {
  // An empty text is found at once; this also keeps the code below from reading a first byte and
  // from computing textLength - 1 for zero.
  if (textLength == 0) return subject;
  if (textLength > length) return nullptr;
  const char* const last = subject + (length - textLength);
  for (const char* at = subject; at <= last; ++at) {
    // Jumps to the next possible first byte, no further than the last start where the whole text
    // still fits, then compares the remaining bytes.
    at = static_cast<const char*>(std::memchr(at, text[0], static_cast<std::size_t>(last - at) + 1));
    if (!at) return nullptr;
    meter.Add(textLength);
    if (std::memcmp(at + 1, text + 1, textLength - 1) == 0) return at;
  }
  return nullptr;
}

int FindOrMatch(lua_State* state, bool find) {
  std::size_t length = 0;
  std::size_t patternLength = 0;
  const char* subject = luaL_checklstring(state, 1, &length);
  const char* pattern = luaL_checklstring(state, 2, &patternLength);
  const std::size_t start = StartIndex(luaL_optinteger(state, 3, 1), length) - 1;
  // A start just behind the last byte is allowed, as an empty match can stand there: finding "" in
  // "abc" from 4 gives 4 and 3.
  if (start > length) {
    luaL_pushfail(state);
    return 1;
  }
  if (find && (lua_toboolean(state, 4) || !HasSpecials(pattern, patternLength))) {
    WorkMeter meter(state);
    if (const char* found = FindPlain(meter, subject + start, length - start, pattern, patternLength)) {
      lua_pushinteger(state, (found - subject) + 1);
      lua_pushinteger(state, static_cast<lua_Integer>((found - subject) + patternLength));
      return 2;
    }
    luaL_pushfail(state);
    return 1;
  }
  const bool anchored = patternLength > 0 && *pattern == '^';
  if (anchored) {
    ++pattern;
    --patternLength;
  }
  Matcher matcher(state, subject, length, pattern, patternLength);
  const char* at = subject + start;
  // The end of the subject is tried as a start too, so "$" is found in "abc" at 4, ending at 3. An
  // anchored pattern gets only the first start.
  do {
    if (const char* end = matcher.Match(at, pattern)) {
      if (!find) return matcher.PushCaptures(at, end);
      lua_pushinteger(state, (at - subject) + 1);
      lua_pushinteger(state, end - subject);
      return matcher.PushCaptures(nullptr, nullptr) + 2;
    }
  } while (at++ < matcher.SubjectEnd() && !anchored);
  luaL_pushfail(state);
  return 1;
}

int Find(lua_State* state) { return FindOrMatch(state, true); }
int MatchFunction(lua_State* state) { return FindOrMatch(state, false); }

// What an iterator of gmatch keeps, in a userdata beside the subject and the pattern.
struct Iteration {
  std::size_t Next;     // where the next match may start
  std::size_t LastEnd;  // where the last match ended, or SIZE_MAX
};

// Continues from the state in the closure's upvalues. A '^' is not removed here, so in gmatch it
// matches itself.
int NextMatch(lua_State* state) {
  std::size_t length = 0;
  std::size_t patternLength = 0;
  const char* subject = lua_tolstring(state, lua_upvalueindex(1), &length);
  const char* pattern = lua_tolstring(state, lua_upvalueindex(2), &patternLength);
  auto& iteration = *static_cast<Iteration*>(lua_touserdata(state, lua_upvalueindex(3)));
  Matcher matcher(state, subject, length, pattern, patternLength);
  for (std::size_t at = iteration.Next; at <= length; ++at) {
    const char* end = matcher.Match(subject + at, pattern);
    // Refuses a match ending where the last one ended: "%a*" on "ab" gives "ab" and not also the
    // empty match behind it.
    if (end && static_cast<std::size_t>(end - subject) != iteration.LastEnd) {
      iteration.Next = iteration.LastEnd = static_cast<std::size_t>(end - subject);
      return matcher.PushCaptures(subject + at, end);
    }
  }
  return 0;
}

int GMatch(lua_State* state) {
  std::size_t length = 0;
  luaL_checklstring(state, 1, &length);
  luaL_checkstring(state, 2);
  std::size_t start = StartIndex(luaL_optinteger(state, 3, 1), length) - 1;
  // One past the last valid start, so that the iterator's loop ends at once.
  if (start > length) start = length + 1;
  // Leaves exactly subject and pattern below the new userdata, the order in which NextMatch reads
  // its three upvalues.
  lua_settop(state, 2);
  auto* iteration = static_cast<Iteration*>(lua_newuserdatauv(state, sizeof(Iteration), 0));
  *iteration = {start, static_cast<std::size_t>(-1)};
  lua_pushcclosure(state, &NextMatch, 3);
  return 1;
}

// Adds the replacement text at index 3 for the match from s to e, its captures put in.
void AddReplacementText(Matcher& matcher, lua_State* state, luaL_Buffer& buffer, const char* s, const char* e) {
  std::size_t length = 0;
  const char* text = lua_tolstring(state, 3, &length);
  const char* escape = nullptr;
  while ((escape = static_cast<const char*>(std::memchr(text, Escape, length)))) {
    luaL_addlstring(&buffer, text, static_cast<std::size_t>(escape - text));
    ++escape;
    // After a trailing '%' this reads the zero that ends every Lua string, which leads to the
    // error below.
    if (*escape == Escape) {
      luaL_addchar(&buffer, *escape);
    } else if (*escape == '0') {
      luaL_addlstring(&buffer, s, static_cast<std::size_t>(e - s));
    } else if (std::isdigit(Byte(escape))) {
      const char* start = nullptr;
      const std::ptrdiff_t captured = matcher.CaptureOf(*escape - '1', s, e, start);
      if (captured == Position)
        luaL_addvalue(&buffer);
      else
        luaL_addlstring(&buffer, start, static_cast<std::size_t>(captured));
    } else {
      luaL_error(state, "invalid use of '%c' in replacement string", Escape);
    }
    length -= static_cast<std::size_t>(escape + 1 - text);
    text = escape + 1;
  }
  luaL_addlstring(&buffer, text, length);
}

// Adds the replacement for the match from s to e; returns whether it changed the text.
bool AddReplacement(Matcher& matcher, lua_State* state, luaL_Buffer& buffer, const char* s, const char* e,
                    int replacementType) {
  switch (replacementType) {
    case LUA_TFUNCTION: {
      lua_pushvalue(state, 3);
      const int count = matcher.PushCaptures(s, e);
      lua_call(state, count, 1);
      break;
    }
    case LUA_TTABLE:
      matcher.PushCapture(0, s, e);
      lua_gettable(state, 3);
      break;
    default: AddReplacementText(matcher, state, buffer, s, e); return true;
  }
  if (!lua_toboolean(state, -1)) {
    // Removed before the text is added, because the buffer may keep a value of its own on the
    // stack and expects it on top.
    lua_pop(state, 1);
    luaL_addlstring(&buffer, s, static_cast<std::size_t>(e - s));
    return false;
  }
  if (!lua_isstring(state, -1)) luaL_error(state, "invalid replacement value (a %s)", luaL_typename(state, -1));
  luaL_addvalue(&buffer);
  return true;
}

int GSub(lua_State* state) {
  std::size_t length = 0;
  std::size_t patternLength = 0;
  const char* subject = luaL_checklstring(state, 1, &length);
  const char* pattern = luaL_checklstring(state, 2, &patternLength);
  const int replacementType = lua_type(state, 3);
  // The default cannot cut the work short: a subject of n bytes has at most n + 1 matches, one at
  // each start and one at the end.
  const lua_Integer most = luaL_optinteger(state, 4, static_cast<lua_Integer>(length) + 1);
  luaL_argexpected(state,
                   replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING ||
                       replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                   3, "string/function/table");
  luaL_Buffer buffer;
  luaL_buffinit(state, &buffer);
  const bool anchored = patternLength > 0 && *pattern == '^';
  if (anchored) {
    ++pattern;
    --patternLength;
  }
  Matcher matcher(state, subject, length, pattern, patternLength);
  const char* at = subject;
  const char* lastEnd = nullptr;
  lua_Integer count = 0;
  bool changed = false;
  while (count < most) {
    const char* end = matcher.Match(at, pattern);
    if (end && end != lastEnd) {
      ++count;
      // The call stands before "|| changed" so that it runs for every match; the other way round,
      // it would be skipped after the first change.
      changed = AddReplacement(matcher, state, buffer, at, end, replacementType) || changed;
      // An empty match leaves at in place; the next round finds the same end, refuses it and
      // copies one byte. Replacing "" by "-" in "ab" thus gives "-a-b-" and 3.
      at = lastEnd = end;
    } else if (at < matcher.SubjectEnd()) {
      luaL_addchar(&buffer, *at++);
    } else {
      break;
    }
    if (anchored) break;
  }
  // When every replacement kept its match, the subject itself is returned and the buffer dropped;
  // the count still includes those matches.
  if (!changed) {
    lua_pushvalue(state, 1);
  } else {
    luaL_addlstring(&buffer, at, static_cast<std::size_t>(matcher.SubjectEnd() - at));
    luaL_pushresult(&buffer);
  }
  lua_pushinteger(state, count);
  return 2;
}

}  // namespace

void SetPatternFunctions(lua_State* state, int stringTable) {
  // Made absolute first, since each pushed function would shift what a negative index refers to.
  stringTable = lua_absindex(state, stringTable);
  const luaL_Reg functions[] = {{"find", &Find}, {"match", &MatchFunction}, {"gmatch", &GMatch}, {"gsub", &GSub}};
  for (const luaL_Reg& function : functions) {
    lua_pushcfunction(state, function.func);
    lua_setfield(state, stringTable, function.name);
  }
}

}  // namespace luabridge
