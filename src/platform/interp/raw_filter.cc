/*
 * Compiles a filter expression into a flat vector of byte comparisons and runs it on a record's
 * raw bytes. byte_filter has Builder turn the expression's nodes into Test entries, gives up on
 * the whole filter if a node does not fit, and wraps the result in a BytesTest. raw_filter then
 * binds that test to a work area and goes back to the general evaluator when the table or the
 * record's length does not match. The tests hold offsets into one table's records, so they mean
 * nothing for another table.
 */
#include "platform/interp/raw_filter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/expr/node.h"

namespace qel::store {

namespace {

using expr::Node;
using expr::Op;

// One node of the filter. a and b are indexes into the same vector, not pointers, so they hold
// while the vector grows or is moved.
struct Test {
  Op op = Op::Eq;  // Eq, ExactEq, Ne; And, Or, Not over children
  int a = -1, b = -1;
  size_t offset = 0, len = 0;
  std::string literal;
  bool tail_blank = true;  // the literal's bytes past the field's width are blanks
};

bool plain_ascii(const std::string& s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '?'; });
}

// Children are added before their parent, so the root comes last: A="x" .AND. B="y" gives tests 0
// and 1, then the AND as 2. A -1 travels up and refuses the whole filter, since leaving out one
// part would change the answer.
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
  // Takes only a field on the left and a literal on the right. The field's offset and length are
  // fixed here, so running the test needs no lookup by name.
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
    if (t.literal.size() > t.len)
      t.tail_blank = t.literal.find_first_not_of(' ', t.len) == std::string::npos;
    return add(std::move(t));
  }
  const expr::Program& p_;
  const WorkArea& wa_;
};

// As the evaluator compares: `=` up to the literal's length (SET EXACT
// OFF) or both padded with blanks to the longer (ON); `==` byte for byte.
bool equal(const char* rec, const Test& t, bool exact) {
  const char* f = rec + t.offset;
  const std::string& l = t.literal;
  // Most records differ at the first byte: spare them the call.
  if (t.len != 0 && !l.empty() && f[0] != l[0]) return false;
  // The full field width counts, trailing blanks included: a field 5 wide holding AB and three
  // blanks does not equal "AB".
  if (t.op == Op::ExactEq) return t.len == l.size() && std::memcmp(f, l.data(), t.len) == 0;
  // For a field 3 wide holding ABC, "ABC  " matches because the overhang is blank, while "ABCD"
  // matches no record.
  if (l.size() >= t.len) return t.tail_blank && std::memcmp(f, l.data(), t.len) == 0;
  if (std::memcmp(f, l.data(), l.size()) != 0) return false;
  // An empty literal gets here for any field with a width: with EXACT OFF it matches every record,
  // with EXACT ON only a blank field.
  if (!exact) return true;
  for (size_t i = l.size(); i < t.len; ++i)
    if (f[i] != ' ') return false;
  return true;
}

bool run(const std::vector<Test>& tests, int i, const char* rec, bool exact) {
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

class BytesTest final : public RecordTest {
 public:
  BytesTest(const Table& t, std::vector<Test> tests, int root)
      : RecordTest(t), tests_(std::move(tests)), root_(root) {
    // A lone comparison can hold only if the field starts with the literal's first byte, so that
    // byte is offered as a quick rejection. Other roots offer none: under Ne or OR a record with a
    // different first byte can still pass.
    const Test& c = tests_[static_cast<size_t>(root_)];
    if ((c.op == Op::Eq || c.op == Op::ExactEq) && c.len != 0 && !c.literal.empty()) {
      reject_at = static_cast<int>(c.offset);
      reject_unless = c.literal[0];
    }
  }
  bool test(const char* rec, bool exact) const override {
    // One comparison, the common filter, without the walk over the tree.
    const Test& t = tests_[static_cast<size_t>(root_)];
    if (t.op == Op::Eq || t.op == Op::ExactEq) return equal(rec, t, exact);
    return run(tests_, root_, rec, exact);
  }

 private:
  std::vector<Test> tests_;
  int root_;
};

}  // namespace

std::shared_ptr<const RecordTest> byte_filter(const expr::Expression& cond, const WorkArea& wa) {
  if (!wa.table) return nullptr;
  Builder b(cond.program(), wa);
  const int root = b.build(cond.program().root);
  if (root < 0) return nullptr;
  return std::make_shared<BytesTest>(*wa.table, std::move(b.tests), root);
}

std::function<bool()> raw_filter(std::shared_ptr<const RecordTest> bytes, WorkArea& wa,
                                 const Session& s, std::function<bool()> general) {
  // Read before `bytes` is moved into the closure; `bytes` must not be null.
  const uint32_t len = bytes->table->record_length();
  // wa and s are held by reference and must outlive the returned function. s.exact is read at each
  // call, so a later change of SET EXACT takes effect.
  return [bytes = std::move(bytes), &wa, &s, len, general = std::move(general)]() {
    if (wa.table.get() != bytes->table) return general();
    const std::string_view rec = wa.table->raw();
    // The comparisons read at fixed offsets without checking bounds, so a shorter buffer must not
    // reach them.
    if (rec.size() < len) return general();
    return bytes->test(rec.data(), s.exact);
  };
}

}  // namespace qel::store
