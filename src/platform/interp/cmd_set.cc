// SET DELETED, EXACT, NEAR (ON | OFF), SET DECIMALS TO, SET FILTER TO, SET
// ORDER TO, and the settings of the screen the console accepts without effect.
#include <array>
#include <cmath>
#include <memory>

#include "platform/interp/raw_filter.h"
#include "platform/interp/statement.h"

namespace qel::interp {

namespace {

bool on_off(Stmt& st, bool& flag) {
  if (st.r.keyword("ON"))
    flag = true;
  else if (st.r.keyword("OFF"))
    flag = false;
  else
    return st.fail(err::kUnknownPhrase, "Oczekiwano ON lub OFF.");
  return st.done();
}

// SET DECIMALS TO [n]: 0 to 18 places; without n back to the 2 of a new session.
bool set_decimals(Stmt& st) {
  if (!st.r.keyword("TO")) return st.fail(err::kUnknownPhrase, "Oczekiwano TO.");
  int places = 2;
  if (!st.r.at_end()) {
    std::optional<Value> n = st.value();
    if (!n) return false;
    if (!n->is_number()) return st.fail(err::kDataTypeMismatch, {});
    if (!(n->number() >= 0 && n->number() < 19))
      return st.fail(err::kBadArgument, "Liczba miejsc dziesiętnych spoza 0..18.");
    places = static_cast<int>(std::trunc(n->number()));
  }
  if (!st.done()) return false;
  st.s().decimals = places;
  return true;
}

// SET FILTER TO [cond] [IN area]: the condition is kept compiled with the area.
bool set_filter(Stmt& st) {
  if (!st.r.keyword("TO")) return st.fail(err::kUnknownPhrase, "Oczekiwano TO.");
  std::optional<expr::Expression> cond;
  if (!st.r.at_end() && st.r.peek_word() != "IN") {
    cond = st.expression();
    if (!cond) return false;
  }
  std::string alias;
  bool given = false;
  if (!st.in_clause(alias, given) || !st.done()) return false;
  store::WorkArea* wa = st.area(alias);
  if (!wa) return false;
  if (!cond) {
    st.s().set_filter(*wa, nullptr, {});
    return true;
  }
  // The filter outlives this statement: it holds the environment it reads.
  std::shared_ptr<store::StoreEnv> env = st.in.env;
  auto e = std::make_shared<expr::Expression>(std::move(*cond));
  std::string text = e->text();
  std::function<bool()> general = [env, e]() { return e->test(*env).value_or(false); };
  std::shared_ptr<const store::RecordTest> bytes = store::byte_filter(*e, *wa);
  if (!bytes) {
    st.s().set_filter(*wa, general, text);
    return true;
  }
  st.s().set_filter(*wa, store::raw_filter(bytes, *wa, st.s(), general), text, bytes);
  return true;
}

// Settings of the interactive screen: accepted, nothing to do in a console.
constexpr std::array<std::string_view, 14> kScreenSettings{
    "TALK",    "SAFETY",     "ECHO",    "BELL", "ESCAPE", "NOTIFY", "STATUS",
    "CONSOLE", "SCOREBOARD", "CENTURY", "DATE", "HOURS",  "MARK",   "POINT"};

}  // namespace

bool cmd_set(Stmt& st) {
  store::Session& s = st.s();
  Reader& r = st.r;
  if (r.keyword("DELETED")) return on_off(st, s.deleted_hidden);
  if (r.keyword("EXACT")) return on_off(st, s.exact);
  if (r.keyword("NEAR")) return on_off(st, s.near);
  if (r.keyword("DECIMALS")) return set_decimals(st);
  if (r.keyword("FILTER")) return set_filter(st);
  if (r.keyword("ORDER")) return set_order(st);
  for (std::string_view w : kScreenSettings)
    if (r.keyword(w)) {
      r.seek(r.text().size());
      return true;
    }
  return st.fail(err::kUnknownPhrase, "Nieznane ustawienie SET " + r.peek_word() + ".");
}

}  // namespace qel::interp
