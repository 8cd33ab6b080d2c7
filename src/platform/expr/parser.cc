/*
 * Compiles the text of an expression into a flat array of nodes by recursive descent. Both entry
 * points tokenize the source, empty the program and start a Parser, where each precedence level
 * calls the next tighter one, and brackets, arguments and subscripts start again at the loosest.
 * Operands are added before the node that uses them, so nodes refer to each other by index and a
 * parent's index is higher than its children's. A method that fails fills the shared Failure and
 * returns false, and its callers pass that up without trying another reading.
 */
#include "platform/expr/parser.h"

#include <algorithm>
#include <vector>

#include "platform/expr/builtins.h"
#include "platform/expr/lexer.h"
#include "platform/expr/text_util.h"

namespace qel::expr {

namespace {

class Parser {
 public:
  Parser(const std::vector<Token>& t, Program& p, Failure& why) : t_(t), p_(p), why_(why) {}

  bool run() {
    if (!expr(p_.root)) return false;
    return peek().kind == Tok::End || syntax("Nieoczekiwany element wyrażenia");
  }

  // Where the expression ended: the start of the first token not taken.
  bool run_prefix(size_t& used) {
    if (!expr(p_.root)) return false;
    // Blanks before that token count as used: for "x + 1 FOR y > 2" this is 6, the offset of the
    // F.
    used = peek().pos;
    return true;
  }

 private:
  using Level = bool (Parser::*)(int32_t&);

  // Looking past the end gives the last token again, so lookahead such as peek(1) stays inside the
  // vector.
  const Token& peek(size_t k = 0) const { return t_[std::min(i_ + k, t_.size() - 1)]; }
  bool accept(Tok k) {
    if (peek().kind != k) return false;
    ++i_;
    return true;
  }

  bool syntax(const char* what) {
    // `pos` counts from 0 and the message from 1: a stray operator at the very start is reported
    // at position 1.
    return why_.set(err::kSyntax,
                    std::string(what) + " (pozycja " + std::to_string(peek().pos + 1) + ").");
  }

  // Adds a node; refuses trees deeper than kMaxDepth.
  bool add(Node n, int32_t& out) {
    // A leaf has depth 1, a parent one more than its deepest child. nested() cannot replace this
    // check: a long flat chain needs no deeper recursion here, yet it builds a tree that leans
    // ever deeper to the left. a + a + ... with 512 operands has depth 512 and passes; one more
    // operand is refused.
    int d = 1;
    if (n.a >= 0) d = std::max(d, depth_[n.a] + 1);
    if (n.b >= 0) d = std::max(d, depth_[n.b] + 1);
    for (int32_t x : n.args) d = std::max(d, depth_[x] + 1);
    if (d > kMaxDepth) return syntax("Wyrażenie jest zbyt złożone");
    p_.nodes.push_back(std::move(n));
    // Must grow in step with p_.nodes, because one index serves both vectors.
    depth_.push_back(d);
    out = static_cast<int32_t>(p_.nodes.size() - 1);
    return true;
  }

  bool binary(Op op, int32_t l, int32_t r, int32_t& out) {
    Node n;
    n.op = op;
    n.a = l;
    n.b = r;
    return add(std::move(n), out);
  }

  bool unary_node(Op op, int32_t x, int32_t& out) {
    Node n;
    n.op = op;
    n.a = x;
    return add(std::move(n), out);
  }

  // One left-associative level: operand (op operand)*.
  bool chain(Level next, Op (*op_of)(Tok), int32_t& out) {
    // The left operand sits in `out` and each new node replaces it: a - b - c gives a = 0, b = 1,
    // a - b = 2, c = 3 and the root 4, that is (a - b) - c. Op::Literal from `op_of` means that
    // the token is no operator of this level; the loop then ends without taking it.
    if (!(this->*next)(out)) return false;
    for (Op op; (op = op_of(peek().kind)) != Op::Literal;) {
      ++i_;
      int32_t r = -1;
      if (!(this->*next)(r) || !binary(op, out, r, out)) return false;
    }
    return true;
  }

  static Op or_op(Tok k) { return k == Tok::Or ? Op::Or : Op::Literal; }
  static Op and_op(Tok k) { return k == Tok::And ? Op::And : Op::Literal; }
  static Op rel_op(Tok k) {
    switch (k) {
      case Tok::Eq:
        return Op::Eq;
      case Tok::ExactEq:
        return Op::ExactEq;
      case Tok::Ne:
        return Op::Ne;
      case Tok::Lt:
        return Op::Lt;
      case Tok::Le:
        return Op::Le;
      case Tok::Gt:
        return Op::Gt;
      case Tok::Ge:
        return Op::Ge;
      case Tok::Dollar:
        return Op::Contains;
      default:
        return Op::Literal;
    }
  }
  static Op add_op(Tok k) {
    return k == Tok::Plus ? Op::Add : k == Tok::Minus ? Op::Sub : Op::Literal;
  }
  static Op mul_op(Tok k) {
    switch (k) {
      case Tok::Star:
        return Op::Mul;
      case Tok::Slash:
        return Op::Div;
      case Tok::Percent:
        return Op::Mod;
      default:
        return Op::Literal;
    }
  }
  static Op pow_op(Tok k) { return k == Tok::Power ? Op::Pow : Op::Literal; }

  // Every way down into nesting passes here, so that no input can run the stack out.
  bool nested(Level level, int32_t& out) {
    // The whole expression already takes one level, so 99 brackets around a value pass and the
    // 100th is refused.
    if (nest_ >= kMaxNesting) return syntax("Wyrażenie jest zbyt złożone");
    ++nest_;
    bool ok = (this->*level)(out);
    --nest_;
    return ok;
  }

  bool expr(int32_t& out) { return nested(&Parser::or_level, out); }
  bool or_level(int32_t& out) { return chain(&Parser::and_level, or_op, out); }
  bool and_level(int32_t& out) { return chain(&Parser::not_level, and_op, out); }
  bool not_level(int32_t& out) {
    // The operand is a whole comparison: .NOT. a = b negates the result of a = b. A repeated .NOT.
    // calls this level again without going through expr(), hence its own pass through nested().
    if (!accept(Tok::Not)) return rel_level(out);
    int32_t x = -1;
    return nested(&Parser::not_level, x) && unary_node(Op::Not, x, out);
  }
  bool rel_level(int32_t& out) { return chain(&Parser::add_level, rel_op, out); }
  bool add_level(int32_t& out) { return chain(&Parser::mul_level, add_op, out); }
  bool mul_level(int32_t& out) { return chain(&Parser::pow_level, mul_op, out); }
  // Powers group from the left and signs bind tighter than they do: 2 ^ 3 ^ 2 is 64, and -2 ^ 2 is
  // 4.
  bool pow_level(int32_t& out) { return chain(&Parser::sign_level, pow_op, out); }
  bool sign_level(int32_t& out) {
    Tok k = peek().kind;
    if (k != Tok::Minus && k != Tok::Plus) return primary(out);
    ++i_;
    int32_t x = -1;
    return nested(&Parser::sign_level, x) &&
           unary_node(k == Tok::Minus ? Op::Neg : Op::Pos, x, out);
  }

  bool primary(int32_t& out) {
    const Token& t = peek();
    switch (t.kind) {
      case Tok::Literal: {
        Node n;
        n.literal = t.literal;
        ++i_;
        return add(std::move(n), out);
      }
      case Tok::LParen:
        ++i_;
        // Brackets leave no node behind; they count towards the nesting limit but not towards the
        // depth of the tree.
        if (!expr(out)) return false;
        return accept(Tok::RParen) || syntax("Brak nawiasu zamykającego");
      case Tok::Ident:
        return name(out);
      case Tok::End:
      case Tok::RParen:
      case Tok::RBracket:
      case Tok::Comma:
        // The expression stopped where a value was due, as in "a +" or "f(a, )". Tokens that are
        // merely out of place get the syntax error with a position instead.
        return why_.set(err::kMissingOperand);
      default:
        return syntax("Oczekiwano wartości");
    }
  }

  bool name(int32_t& out) {
    std::string first = peek().text;
    ++i_;
    if (peek().kind == Tok::LParen) return call(std::move(first), out);
    Node n;
    n.op = Op::Name;
    n.name = first;
    // The separator is taken only when a name follows it; otherwise it stays as the first token
    // not taken.
    if ((peek().kind == Tok::Dot || peek().kind == Tok::Arrow) && peek(1).kind == Tok::Ident) {
      i_ += 1;
      // For m.x the prefix is dropped and the node holds only x; before any other separator the
      // first name is kept as the alias, in upper case.
      n.op = n.name == "m" ? Op::Var : Op::Field;
      if (n.op == Op::Field) n.alias = name_upper(n.name);
      n.name = peek().text;
      ++i_;
      // One token more decides between a field and an object: a.b stays a Field, while a.b.c and
      // a.b(1) become Member nodes whose path starts with the head as it was read.
      if (n.op == Op::Field && (peek().kind == Tok::LParen || more_members()))
        return member({first, n.name}, out);
      if (n.op == Op::Var && more_members()) return member({n.name}, out);
      // m.name(i) can only be an array element.
      if (n.op == Op::Var && accept(Tok::LParen)) return subscripts(std::move(n), Tok::RParen, out);
    }
    if (n.op != Op::Field && accept(Tok::LBracket))
      return subscripts(std::move(n), Tok::RBracket, out);
    return add(std::move(n), out);
  }

  bool more_members() const { return peek().kind == Tok::Dot && peek(1).kind == Tok::Ident; }

  // head.member.member… [(args)]: what stands after alias.field for an object.
  bool member(std::vector<std::string> path, int32_t& out) {
    Node n;
    n.op = Op::Member;
    while (more_members()) {
      path.push_back(peek(1).text);
      i_ += 2;
    }
    n.path = std::move(path);
    n.name = n.path.front();
    if (peek().kind == Tok::LParen) {
      ++i_;
      // Tells a.b.c() from a.b.c, since `args` is empty in both.
      n.call = true;
      if (!accept(Tok::RParen)) {
        do {
          int32_t x = -1;
          if (!argument(x)) return false;
          n.args.push_back(x);
        } while (accept(Tok::Comma));
        if (!accept(Tok::RParen)) return syntax("Brak nawiasu zamykającego");
      }
    }
    return add(std::move(n), out);
  }

  // name[i] or name[i, j] (after the opening bracket)
  bool subscripts(Node n, Tok closer, int32_t& out) {
    // Replaces Name or Var, so x[1] and m.x[1] end up as the same kind of node with the name x.
    n.op = Op::Element;
    for (int k = 0; k < 2; ++k) {
      int32_t x = -1;
      if (!expr(x)) return false;
      n.args.push_back(x);
      if (!accept(Tok::Comma)) break;
    }
    if (!accept(closer)) return syntax("Brak nawiasu zamykającego");
    return add(std::move(n), out);
  }

  bool call(std::string fname, int32_t& out) {
    ++i_;  // (
    Node n;
    n.name = std::move(fname);
    if (!accept(Tok::RParen)) {
      do {
        int32_t x = -1;
        if (!argument(x)) return false;
        n.args.push_back(x);
      } while (accept(Tok::Comma));
      if (!accept(Tok::RParen)) return syntax("Brak nawiasu zamykającego");
    }
    return resolve(std::move(n), out);
  }

  // An argument; @name passes a variable by reference.
  bool argument(int32_t& out) {
    if (!accept(Tok::At)) return expr(out);
    if (peek().kind != Tok::Ident) return syntax("Oczekiwano nazwy zmiennej");
    Node n;
    n.op = Op::Ref;
    n.name = peek().text;
    ++i_;
    // @m.x and @x give the same Ref to x. No other prefix is taken here.
    if (n.name == "m" && (peek().kind == Tok::Dot || peek().kind == Tok::Arrow) &&
        peek(1).kind == Tok::Ident) {
      n.name = peek(1).text;
      i_ += 2;
    }
    return add(std::move(n), out);
  }

  bool resolve(Node n, int32_t& out) {
    // Built-ins are looked up first, so one of them hides a store function of the same name. A
    // name found in neither place is not an error here: it becomes a Call. Only built-ins have
    // their argument count compared, with kMany standing for no upper limit.
    if (const Builtin* b = find_builtin(n.name)) {
      size_t c = n.args.size();
      if (c < b->min_args || (b->max_args != kMany && c > b->max_args))
        return why_.set(err::kBadArgument,
                        "Nieprawidłowa liczba argumentów funkcji " + name_upper(n.name) + "().");
      n.op = Op::Builtin;
      n.fn = b;
    } else if (auto s = store_fn_by_name(n.name)) {
      n.op = Op::Store;
      n.store = *s;
    } else {
      n.op = Op::Call;
    }
    return add(std::move(n), out);
  }

  const std::vector<Token>& t_;
  size_t i_ = 0;
  Program& p_;
  Failure& why_;
  std::vector<int> depth_;  // of each node's subtree
  int nest_ = 0;
};

}  // namespace

bool parse(std::string_view src, Program& out, Failure& why) {
  std::vector<Token> tokens;
  if (!tokenize(src, tokens, why)) return false;
  // The program must be empty before the Parser starts: depth_ begins empty and is indexed by node
  // number, so nodes left from an earlier parse would put the two out of step.
  out = Program();
  return Parser(tokens, out, why).run();
}

bool parse_prefix(std::string_view src, Program& out, size_t& used, Failure& why) {
  std::vector<Token> tokens;
  Failure stopped;
  // The result is not checked, because what follows the expression need not consist of tokens.
  // Those read before that point are parsed, and `stopped` matters only if the parse fails.
  tokenize_prefix(src, tokens, stopped);
  out = Program();
  Failure failed;
  if (Parser(tokens, out, failed).run_prefix(used)) return true;
  // Text that is no token explains the failure better than the missing operand it leaves.
  why = stopped ? stopped : failed;
  return false;
}

}  // namespace qel::expr
