#include "platform/store/interp/raw_filter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/expr/node.h"

namespace qel::store {

namespace {

using expr::Node;
using expr::Op;

struct Test {
  Op op = Op::Eq;  // Eq, ExactEq, Ne; And, Or, Not over children
  int a = -1, b = -1;
  size_t offset = 0, len = 0;
  std::string literal;
};

bool plain_ascii(const std::string& s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '?'; });
}

class Builder {
 public:
  Builder(const expr::Program& p, const WorkArea& wa) : p_(p), wa_(wa) {}
  int build(int32_t n) {
    if (n < 0 || static_cast<size_t>(n) >= p_.nodes.size()) return -1;
    const Node& node = p_.nodes[static_cast<size_t>(n)];
    switch (node.op) {
      case Op::And:
      case Op::Or: {
        const int a = build(node.a), b = build(node.b);
        return a < 0 || b < 0 ? -1 : add({node.op, a, b, 0, 0, {}});
      }
      case Op::Not: {
        const int a = build(node.a);
        return a < 0 ? -1 : add({Op::Not, a, -1, 0, 0, {}});
      }
      case Op::Eq:
      case Op::ExactEq:
      case Op::Ne:
        return leaf(node);
      default:
        return -1;
    }
  }
  std::vector<Test> tests;

 private:
  int add(Test t) {
    tests.push_back(std::move(t));
    return static_cast<int>(tests.size()) - 1;
  }
  int leaf(const Node& cmp) {
    if (cmp.a < 0 || cmp.b < 0) return -1;
    const Node& f = p_.nodes[static_cast<size_t>(cmp.a)];
    const Node& l = p_.nodes[static_cast<size_t>(cmp.b)];
    if (l.op != Op::Literal || !l.literal.is_text() || !plain_ascii(l.literal.text())) return -1;
    // A bare name is a field of the area first; an alias must be this area's.
    if (f.op != Op::Name && !(f.op == Op::Field && f.alias == wa_.alias)) return -1;
    const int field = wa_.table->field_index(f.name);
    Test t{cmp.op, -1, -1, 0, 0, l.literal.text()};
    if (field < 0 || !wa_.table->text_slot(field, t.offset, t.len)) return -1;
    return add(std::move(t));
  }
  const expr::Program& p_;
  const WorkArea& wa_;
};

bool equal(std::string_view rec, const Test& t, bool exact) {
  const std::string_view f = rec.substr(t.offset, t.len);
  const std::string& l = t.literal;
  if (t.op == Op::ExactEq) return f == l;
  const size_t n = exact ? std::max(f.size(), l.size()) : l.size();
  for (size_t i = 0; i < n; ++i)
    if ((i < f.size() ? f[i] : ' ') != (i < l.size() ? l[i] : ' ')) return false;
  return true;
}

bool run(const std::vector<Test>& tests, int i, std::string_view rec, bool exact) {
  const Test& t = tests[static_cast<size_t>(i)];
  switch (t.op) {
    case Op::And:
      return run(tests, t.a, rec, exact) && run(tests, t.b, rec, exact);
    case Op::Or:
      return run(tests, t.a, rec, exact) || run(tests, t.b, rec, exact);
    case Op::Not:
      return !run(tests, t.a, rec, exact);
    case Op::Ne:
      return !equal(rec, t, exact);
    default:
      return equal(rec, t, exact);
  }
}

}  // namespace

std::function<bool()> raw_filter(const expr::Expression& cond, WorkArea& wa, const Session& s,
                                 std::function<bool()> general) {
  if (!wa.table) return {};
  Builder b(cond.program(), wa);
  const int root = b.build(cond.program().root);
  if (root < 0) return {};
  auto tests = std::make_shared<const std::vector<Test>>(std::move(b.tests));
  const Table* table = wa.table.get();
  const uint32_t len = table->record_length();
  return [tests, root, &wa, &s, table, len, general = std::move(general)]() {
    if (wa.table.get() != table) return general();
    const std::string_view rec = table->raw();
    if (rec.size() < len) return general();
    return run(*tests, root, rec, s.exact);
  };
}

}  // namespace qel::store
