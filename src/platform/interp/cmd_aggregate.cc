// COUNT, SUM and AVERAGE over the records of a scope.
#include <algorithm>

#include "platform/interp/statement.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"

namespace qel::interp {

namespace {

// What follows TO: variables, or ARRAY name.
struct Targets {
  std::vector<std::string> names;
  std::string array;
  bool given() const { return !names.empty() || !array.empty(); }
};

// An empty name or list is refused, so after success given() is true; read_clauses relies on that
// to notice a second TO.
bool read_targets(Stmt& st, Targets& t) {
  if (st.r.keyword("ARRAY")) {
    t.array = st.r.name();
    return !t.array.empty() || st.fail(err::kSyntax);
  }
  t.names = st.name_list();
  return !t.names.empty() || st.fail(err::kSyntax);
}

// Items, scope clauses and TO in any order; items only where `items` is given.
bool read_clauses(Stmt& st, std::vector<expr::Expression>* items, Scope& scope, Targets& to) {
  Reader& r = st.r;
  // True where an item may come next: at the start and after a comma. Text that is no clause and
  // comes while it is false goes to st.done(), so "SUM a b" stops at b. COUNT passes null and the
  // flag then stays false, which keeps `items` from being dereferenced.
  bool item_allowed = items != nullptr;
  bool failed = false;
  while (!r.at_end()) {
    if (read_scope_clause(r, scope, st.env(), failed)) {
      if (failed) return false;
      // A scope met after the first item closes the list: in "SUM a ALL b" the b is not read as an
      // item.
      item_allowed = items && items->empty();  // SUM ALL a, b
      continue;
    }
    if (r.keyword("NOOPTIMIZE")) continue;
    if (r.keyword("TO")) {
      if (to.given()) return st.fail(err::kUnknownPhrase, "Powtórzona fraza TO.");
      if (!read_targets(st, to)) return false;
      item_allowed = false;
      continue;
    }
    if (!item_allowed) return st.done();
    auto e = st.expression();
    if (!e) return false;
    items->push_back(std::move(*e));
    item_allowed = r.punct(',');
  }
  return true;
}

void store_results(Stmt& st, const Targets& to, const std::vector<Value>& results) {
  vars::VarStore& vs = st.env().vars();
  if (!to.array.empty()) {
    // The array gets one element even when there are no results. Elements count from 1, results
    // from 0.
    vs.declare_array(to.array, std::max<size_t>(results.size(), 1));
    for (size_t k = 0; k < results.size(); ++k) vs.array(to.array)->set_item(k + 1, results[k]);
    return;
  }
  for (size_t k = 0; k < to.names.size() && k < results.size(); ++k)
    vs.set(to.names[k], results[k]);
}

bool numeric_field(char t) {
  return t == 'N' || t == 'F' || t == 'I' || t == 'Y' || t == 'B';
}

// SUM / AVERAGE: totals of the items over the records taken.
bool totals(Stmt& st, bool average) {
  std::vector<expr::Expression> items;
  Scope scope;
  Targets to;
  if (!read_clauses(st, &items, scope, to)) return false;
  store::WorkArea* wa = st.area();
  if (!wa) return false;
  if (items.empty()) {  // every numeric field
    for (const store::FieldDef& f : wa->table->fields())
      if (numeric_field(f.type)) items.push_back(*expr::Expression::compile(f.name, st.errors()));
  }
  // Compared after the default list is filled in, so "SUM TO a, b" needs a table with exactly two
  // numeric fields. An array needs no such check, as it is sized from the results.
  if (!to.names.empty() && to.names.size() != items.size())
    return st.fail(err::kSyntax, "Liczba zmiennych po TO nie odpowiada liczbie wyrażeń.");
  std::vector<double> sum(items.size(), 0.0);
  std::vector<int> dec(items.size(), 0);
  uint32_t taken = 0;
  ScopeWalk walk(st.env(), wa->number, scope, Scope::Kind::All);
  while (walk.next()) {
    ++taken;
    for (size_t k = 0; k < items.size(); ++k) {
      Value v;
      if (!items[k].evaluate(st.env(), v)) return false;
      if (v.is_null()) continue;
      // One value of another type ends the command. Targets are written only after the whole walk,
      // so they keep their old values.
      if (!v.is_number()) return st.fail(err::kDataTypeMismatch, {});
      sum[k] += v.number();
      dec[k] = std::max(dec[k], v.decimals());
    }
  }
  // The loop also ends when the walk fails; without this test partial totals would be taken for
  // complete ones.
  if (walk.failed()) return false;
  std::vector<Value> results;
  for (size_t k = 0; k < items.size(); ++k) {
    // With no record taken the average is 0, not 0 / 0.
    double r = average ? (taken ? sum[k] / taken : 0.0) : sum[k];
    // A sum keeps the most decimals met in its item: 1.5 and 2.25 give 3.75. An average shows at
    // least SET DECIMALS places: 1, 2 and 2 under a setting of 2 give 1.67.
    int places = average ? std::max(dec[k], st.s().decimals) : dec[k];  // an average is computed
    results.emplace_back(text::round_half(r, places), places);
  }
  if (to.given()) {
    store_results(st, to, results);
    return true;
  }
  std::string heading, line;
  for (size_t k = 0; k < items.size(); ++k) {
    std::string v = text::display(results[k]);
    // Each column is as wide as the longer of its heading and its value, so the two lines stay
    // aligned: "qty" over "1250" takes four characters.
    size_t w = std::max(text::length(items[k].text()), text::length(v));
    if (k) heading += ' ', line += ' ';
    heading += text::pad_left(items[k].text(), w);
    line += text::pad_left(v, w);
  }
  st.in.out.line(heading);
  st.in.out.line(line);
  return true;
}

}  // namespace

// COUNT [scope] [FOR] [WHILE] [TO var]
bool cmd_count(Stmt& st) {
  Scope scope;
  Targets to;
  if (!read_clauses(st, nullptr, scope, to)) return false;
  // The clause reader is shared with SUM and AVERAGE and accepts TO ARRAY, so COUNT has to refuse
  // it here.
  if (!to.array.empty()) return st.fail(err::kSyntax);
  store::WorkArea* wa = st.area();
  if (!wa) return false;
  uint32_t n = 0;
  ScopeWalk walk(st.env(), wa->number, scope, Scope::Kind::All);
  while (walk.next()) ++n;
  if (walk.failed()) return false;
  Value result(static_cast<double>(n), 0);
  if (to.given())
    st.env().vars().set(to.names.front(), result);
  else
    st.in.out.line(text::display(result));
  return true;
}

bool cmd_sum(Stmt& st) {
  return totals(st, false);
}

bool cmd_average(Stmt& st) {
  return totals(st, true);
}

}  // namespace qel::interp
