/*
 * Carries one code replacement through the price list CN, the stock cards MG and the substitutes
 * ZAMIEN. The steps pass goods along by position, not by argument: a seek leaves CN on a record,
 * and the card lookup then puts MG on the card with that record's indeks. So the old goods' limits
 * have to be read before CN is moved to the new code.
 */
#include "trade/exchange/replacement.h"

#include <algorithm>
#include <vector>

#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::trade {
namespace {

constexpr int kByCode = 2;         // cennik2: kod_prod
constexpr int kByReplacement = 5;  // cennik5: zamiennik

// CN's order and record, given back at the end.
class CnPlace {
 public:
  explicit CnPlace(store::Session& s) : s_(s), wa_(s.area("CN")) {
    if (!wa_) return;
    order_ = s.order_number(*wa_);
    eof_ = s.eof("CN");
    recno_ = s.recno("CN");
  }
  ~CnPlace() {
    if (!wa_) return;
    s_.set_order(*wa_, order_);
    if (!eof_) s_.go(recno_, "CN");
  }
  CnPlace(const CnPlace&) = delete;
  CnPlace& operator=(const CnPlace&) = delete;

 private:
  store::Session& s_;
  store::WorkArea* wa_;
  int order_ = 0;
  bool eof_ = true;
  uint32_t recno_ = 0;
};

// The stock card of the goods current in CN; appended with the index alone when `make`.
bool card_of_current(store::Session& s, bool make) {
  const double ind = num(s, "CN", "indeks");
  if (seek_index(s, "MG", ind)) return true;
  return make && s.append_blank("MG") && s.replace("MG", {{"indeks", Value(ind, 0)}});
}

void hand_over_limits(store::Session& s, const std::string& kod_p) {
  if (!card_of_current(s, false)) return;
  // A negative limit is handed over as 0: -1 and 20 give lo 0 and hi 20.
  const double lo = std::max(num(s, "MG", "stan_min"), 0.0);
  const double hi = std::max(num(s, "MG", "stan_max"), 0.0);
  s.replace("MG", {{"stan_min", Value(0)}, {"stan_max", Value(0)}});
  if (lo == 0 && hi == 0) return;
  if (!seek_in(s, "CN", kByCode, Value(kod_p)) || !card_of_current(s, true)) return;
  Fields f;
  // A negative limit on the new card stays as it is; one of 0 or more is overwritten, not added
  // to: 5 over 3 gives 5.
  if (num(s, "MG", "stan_min") >= 0) f.emplace_back("stan_min", Value(lo));
  if (num(s, "MG", "stan_max") >= 0) f.emplace_back("stan_max", Value(hi));
  if (!f.empty()) s.replace("MG", f);
}

void add_substitute(store::Session& s, const std::string& kod_o, const std::string& kod_p) {
  // Both codes come padded to 20 characters, so the joined key keeps AB with C apart from A with
  // BC.
  if (!is_open(s, "ZAMIEN") || seek_in(s, "ZAMIEN", 1, Value(kod_o + kod_p))) return;
  if (s.append_blank("ZAMIEN"))
    s.replace(
        "ZAMIEN",
        {{"kod_prod", Value(kod_o)}, {"kod_prod_z", Value(kod_p)}, {"kod_zam1", Value("ZAM")}});
}

// Goods whose replacement code is kod_o, found before any is changed.
void repoint(store::Session& s, const std::string& kod_o, const std::string& kod_p) {
  // Writing zamiennik changes the key this walk follows, so a skip after a write could miss goods
  // still to come; the record numbers do not depend on it.
  std::vector<uint32_t> recs;
  if (seek_in(s, "CN", kByReplacement, Value(kod_o)))
    for (; !s.eof("CN") && text::upper(txt(s, "CN", "zamiennik")) == kod_o; s.skip(1, "CN"))
      recs.push_back(s.recno("CN"));
  for (uint32_t r : recs) {
    s.go(r, "CN");
    s.replace("CN", {{"zamiennik", Value(kod_p)}, {"kod_zam", Value("ZAM")}});
    if (card_of_current(s, false))
      s.replace("MG", {{"stan_min", Value(0)}, {"stan_max", Value(0)}});
  }
}

}  // namespace

double def_zam_pr(Context& cx, const std::string& kod_o, const std::string& kod_p) {
  const std::string o = text::pad_right(text::upper(kod_o), 20);
  const std::string p = text::pad_right(text::upper(kod_p), 20);
  store::Session& s = *cx.session;
  if (text::alltrim(o).empty() || !is_open(s, "CN")) return 0;
  AreaGuard guard(cx);
  CnPlace place(s);
  if (seek_in(s, "CN", kByCode, Value(o))) {
    s.replace("CN",
              {{"zamiennik", Value(p)}, {"kod_zam", Value("ZAM")}, {"blok_licz", Value("T")}});
    hand_over_limits(s, p);
  }
  add_substitute(s, o, p);
  // With equal codes the goods now name their own code, so repoint would find them and zero the
  // limits just handed back to them.
  if (o != p) repoint(s, o, p);
  return 0;
}

}  // namespace qel::trade
