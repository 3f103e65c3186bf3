// The SLR shift-reduce parser of the entry-line language; each phrase is
// evaluated when it is reduced, so no tree is built.
#include "eval/evaluator.h"

#include <array>
#include <cstdint>

#include "core/units.h"
#include "eval/evalops.h"
#include "eval/tokenizer.h"

namespace varnex {

namespace {

constexpr int kStateCount = 30;
constexpr int kTokenCount = 32;
constexpr int kParseStackSize = 200;

enum Nonterminal : uint8_t { ntE, ntT, ntF, ntP, ntU, ntA, kNonterminalCount };

enum ActionKind : uint8_t { actError, actShift, actReduce, actAccept };

struct Action {
  ActionKind kind = actError;
  uint8_t arg = 0;  // target state or rule
  char op = 0;      // operator mark given to a shifted operator
};

using ActionTable = std::array<std::array<Action, kTokenCount>, kStateCount>;

constexpr Action Shift(int state, char op = 0) {
  return {actShift, static_cast<uint8_t>(state), op};
}
constexpr Action Reduce(int rule) { return {actReduce, static_cast<uint8_t>(rule), 0}; }

constexpr void SetRow(ActionTable& t, int state, Action a) {
  for (auto& cell : t[state]) cell = a;
}

constexpr ActionTable BuildActions() {
  ActionTable t{};
  // Where an operand begins.
  for (int s : {0, 9, 12, 13, 14, 15, 16, 20}) {
    t[s][tokMinus] = Shift(5);
    t[s][tokOpen] = Shift(9);
    t[s][tokNumber] = Shift(10);
    t[s][tokRef] = Shift(7);
    t[s][tokFunction] = Shift(11);
  }
  // After a complete expression; ">" "<" and the end only at the outermost level.
  for (int s : {1, 19, 28}) {
    t[s][tokPlus] = Shift(12, opPlus);
    t[s][tokMinus] = Shift(13);
    t[s][tokOr] = Shift(12, opOr);
    t[s][tokAnd] = Shift(12, opAnd);
    t[s][tokPar] = Shift(12, opPar);
    t[s][tokQar] = Shift(12, opQar);
  }
  t[1][tokMax] = Shift(12, opMax);
  t[1][tokMin] = Shift(12, opMin);
  t[1][tokEnd] = {actAccept, 0, 0};
  t[19][tokClose] = Shift(27);
  t[28][tokClose] = Shift(29);
  // After a term.
  const int termReduce[][2] = {{2, 3}, {21, 1}, {22, 2}};
  for (const auto& sr : termReduce) {
    const int s = sr[0];
    SetRow(t, s, Reduce(sr[1]));
    t[s][tokTimes] = Shift(14);
    t[s][tokDivide] = Shift(15, opDivide);
    t[s][tokMod] = Shift(15, opMod);
    t[s][tokRmod] = Shift(15, opRmod);
    t[s][tokImag] = Shift(15, opImag);
    t[s][tokReal] = Shift(15, opReal);
    t[s][tokPercent] = Shift(15, opPercent);
  }
  SetRow(t, 3, Reduce(6));
  SetRow(t, 4, Reduce(8));
  t[4][tokPower] = Shift(16);
  t[5][tokOpen] = Shift(9);
  t[5][tokNumber] = Shift(10);
  t[5][tokRef] = Shift(7);
  t[5][tokFunction] = Shift(11);
  SetRow(t, 6, Reduce(10));
  SetRow(t, 7, Reduce(13));
  t[7][tokColon] = Shift(18);
  SetRow(t, 8, Reduce(12));
  SetRow(t, 10, Reduce(15));
  t[11][tokOpen] = Shift(20);
  SetRow(t, 17, Reduce(9));
  t[18][tokRef] = Shift(26);
  SetRow(t, 23, Reduce(4));
  SetRow(t, 24, Reduce(5));
  SetRow(t, 25, Reduce(7));
  SetRow(t, 26, Reduce(11));
  SetRow(t, 27, Reduce(14));
  SetRow(t, 29, Reduce(16));
  return t;
}

constexpr uint8_t kNoGoto = 0xFF;
using GotoTable = std::array<std::array<uint8_t, kNonterminalCount>, kStateCount>;

constexpr GotoTable BuildGoto() {
  GotoTable g{};
  for (auto& row : g) row.fill(kNoGoto);
  g[0][ntE] = 1;
  g[9][ntE] = 19;
  g[20][ntE] = 28;
  for (int s : {0, 9, 20}) g[s][ntT] = 2;
  g[12][ntT] = 21;
  g[13][ntT] = 22;
  for (int s : {0, 9, 12, 13, 20}) g[s][ntF] = 3;
  g[14][ntF] = 23;
  g[15][ntF] = 24;
  g[16][ntF] = 25;
  for (int s : {0, 9, 12, 13, 14, 15, 16, 20}) {
    g[s][ntP] = 4;
    g[s][ntU] = 6;
    g[s][ntA] = 8;
  }
  g[5][ntU] = 17;
  g[5][ntA] = 8;
  return g;
}

struct Rule {
  uint8_t length;
  Nonterminal produces;
};

constexpr Rule kRules[17] = {
    {0, ntE},                                // unused
    {3, ntE}, {3, ntE}, {1, ntE},            // 1-3
    {3, ntT}, {3, ntT}, {1, ntT},            // 4-6
    {3, ntF}, {1, ntF},                      // 7-8
    {2, ntP}, {1, ntP},                      // 9-10
    {3, ntU}, {1, ntU},                      // 11-12
    {1, ntA}, {3, ntA}, {1, ntA}, {4, ntA},  // 13-16
};

constexpr ActionTable kActions = BuildActions();
constexpr GotoTable kGoto = BuildGoto();

// Rules whose phrase is a reduced phrase passed on unchanged: only the state
// of the top entry changes.
constexpr bool PassesOn(int rule) {
  return rule == 3 || rule == 6 || rule == 8 || rule == 10 || rule == 12;
}

// [below][produced][look]: the state that a phrase reduced to `produced` on
// top of `below` ends in after every reduction that passes its value on. One
// look-up replaces a parse step per rule, and those steps were most of the
// time of a short evaluation.
using ChainTable =
    std::array<std::array<std::array<uint8_t, kTokenCount>, kNonterminalCount>, kStateCount>;

constexpr ChainTable BuildChains() {
  ChainTable c{};
  for (int below = 0; below < kStateCount; ++below) {
    for (int nt = 0; nt < kNonterminalCount; ++nt) {
      for (int look = 0; look < kTokenCount; ++look) {
        uint8_t s = kGoto[below][nt];
        for (int guard = 0; s != kNoGoto && guard < kStateCount; ++guard) {
          const Action a = kActions[s][look];
          if (a.kind != actReduce || !PassesOn(a.arg)) break;
          const uint8_t next = kGoto[below][kRules[a.arg].produces];
          if (next == kNoGoto) break;  // left to the parse step, which reports it
          s = next;
        }
        c[below][nt][look] = s;
      }
    }
  }
  return c;
}

constexpr ChainTable kChains = BuildChains();

struct ParseStack {
  // Slots are written before they are read: clearing all of them for every
  // evaluation cost more than a short evaluation itself.
  ParseStack() {}
  union {
    std::array<Token, kParseStackSize> entries;
  };
  int depth = 0;

  bool Push(EvalState& st, const Token& t) {
    if (depth >= kParseStackSize) {
      EvalHardError(st, "eval stack overrun");
      return false;
    }
    // Field by field: a block copy reads the value's 80 bits and the small
    // fields as one piece, which waits for their separate stores to retire.
    Token& d = entries[depth++];
    d.value = t.value;
    d.func = t.func;
    d.op = t.op;
    d.refLetter = t.refLetter;
    d.refNumber = t.refNumber;
    d.state = t.state;
    return true;
  }
  const Token& Top() const { return entries[depth - 1]; }
};

// The value of a rule's phrase; e points at its leftmost entry.
Ext ReduceValue(EvalState& st, int rule, const Token* e) {
  switch (rule) {
    case 1:
      return ApplyOperator(st, e[1].op, e[0].value, e[2].value);
    case 2:
      return e[0].value - e[2].value;
    case 4:
      return e[0].value * e[2].value;
    case 5:
      return ApplyOperator(st, e[1].op, e[0].value, e[2].value);
    case 7:
      return ApplyPower(st, e[0].value, e[2].value);
    case 9:
      return -e[1].value;
    case 11:
    case 13:
      return 0;  // cell references carry no value here
    case 14:
      return e[1].value;
    case 16:
      return ApplyFunction(st, e[0].func, e[2].value);
    default:
      return e[0].value;  // 3, 6, 8, 10, 12, 15: passed on
  }
}

bool ReduceBy(EvalState& st, ParseStack& stack, int rule, int look) {
  const Rule& r = kRules[rule];
  if (PassesOn(rule) || rule == 15) {
    // One entry becomes one entry: the value stays in its slot.
    Token& e = stack.entries[stack.depth - 1];
    const uint8_t below = stack.entries[stack.depth - 2].state;
    const uint8_t next = kGoto[below][r.produces];
    if (rule == 15 && !IsFinite(e.value)) {
      EvalSoftError(st, "OVR");
      e.value = 0;
    }
    if (next == kNoGoto) {  // unreachable with a consistent table
      stack.depth -= 1;
      EvalHardError(st, "parentheses");
      return false;
    }
    e.func = 0;
    e.op = 0;
    e.refLetter = 0;
    e.refNumber = 0;
    e.state = kChains[below][r.produces][look];
    return true;
  }
  Ext value = ReduceValue(st, rule, &stack.entries[stack.depth - r.length]);
  if (!IsFinite(value)) {
    // Beyond the extended range: never passed on as a number.
    EvalSoftError(st, "OVR");
    value = 0;
  }
  stack.depth -= r.length;
  const uint8_t below = stack.Top().state;
  const uint8_t next = kGoto[below][r.produces];
  if (next == kNoGoto) {  // unreachable with a consistent table
    EvalHardError(st, "parentheses");
    return false;
  }
  Token t;
  t.value = value;
  t.state = kChains[below][r.produces][look];
  return stack.Push(st, t);
}

}  // namespace

EvalResult EvalExpression(std::string_view text, const EvalContext& ctx) {
  EvalState st(text, ctx);
  ParseStack stack;
  stack.Push(st, Token{});
  int look = NextToken(st);
  bool accepted = false;
  while (!accepted && !st.hardError) {
    // Read by reference: a copy of the three bytes costs a stall per step.
    const Action& a = kActions[stack.Top().state][look];
    switch (a.kind) {
      case actShift:
        st.token.state = a.arg;
        st.token.op = a.op;
        if (stack.Push(st, st.token)) look = NextToken(st);
        break;
      case actReduce:
        ReduceBy(st, stack, a.arg, look);
        break;
      case actAccept:
        accepted = true;
        break;
      case actError:
        EvalHardError(st, "parentheses");
        break;
    }
  }
  EvalResult result;
  result.message = std::move(st.EvalMessage);
  result.firstLength = static_cast<uint16_t>(st.firstLength);
  result.errorAt = static_cast<uint16_t>(st.errorAt);
  if (st.hardError) return result;
  result.kind = st.refUsed ? 2 : 1;
  if (st.softError) {
    result.kind += 8;
  } else {
    result.value = stack.Top().value;
  }
  return result;
}

}  // namespace varnex
