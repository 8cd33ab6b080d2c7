#include "data/pricelist/check_kdp.h"

#include <utility>
#include <vector>

#include "data/library/text_functions.h"
#include "data/open/slots.h"
#include "data/pricelist/uzup_slots.h"
#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

using Fields = std::vector<std::pair<std::string, Value>>;

constexpr size_t kCodeWidth = 20;
constexpr size_t kLooseWidth = 18;

Value var(Context& cx, const char* name) {
  const Value* v = cx.vars ? cx.vars->find(name) : nullptr;
  return v ? *v : Value();
}
std::string var_text(Context& cx, const char* name) {
  Value v = var(cx, name);
  return v.is_text() ? v.text() : std::string();
}
double var_number(Context& cx, const char* name) {
  Value v = var(cx, name);
  return v.is_number() ? v.number() : text::val(v.text());
}

bool exact_format(const std::string& f) {
  return f == "S" || f == "U" || f == "F" || f == "V" || f == "T";
}

std::string vehicle_class(const std::string& st_mb) {
  std::string c = text::alltrim(st_mb);
  if (c == "1") return "O";
  if (c == "2") return "U";
  if (c == "S") return "S";
  return "";
}

// The orders the routine sets, put back when it returns, with the caller's area.
class Restore {
 public:
  explicit Restore(store::Session& s) : s_(s), area_(s) {}
  void order(std::string_view alias, int n) {
    store::WorkArea* wa = s_.area(s_.area_of(alias));
    if (!wa) return;
    saved_.emplace_back(std::string(alias), s_.order_number(*wa));
    if (wa->indexes) s_.set_order(*wa, n);
  }
  ~Restore() {
    for (auto& [alias, n] : saved_)
      if (store::WorkArea* wa = s_.area(s_.area_of(alias))) s_.set_order(*wa, n);
  }

 private:
  store::Session& s_;
  store::AreaGuard area_;  // goes after the orders are back
  std::vector<std::pair<std::string, int>> saved_;
};

class Posting {
 public:
  Posting(Context& cx, const PriceRow& row)
      : cx_(cx),
        s_(*cx.session),
        row_(row),
        tpp_(text::upper(text::alltrim(row.tpp))),
        code_(text::pad_right(row.kdp, kCodeWidth)),
        stamp_(cx.clock().now()) {}

  void run() {
    Restore restore(s_);
    restore.order("CN", 2);
    restore.order("MG", 1);
    restore.order("DEW", 1);
    store::WorkArea* cn = s_.area(s_.area_of("CN"));
    if (!cn) return;
    bool exact = exact_format(tpp_);
    std::string key = exact ? code_ : text::left(code_, kLooseWidth);
    if (!s_.seek(*cn, Value(key))) return;
    while (!s_.eof("CN") && matches(exact)) {
      exact ? exact_card() : loose_card();
      set_number(cx_, "glob_lp", var_number(cx_, "glob_lp") + 1);
      s_.skip(1, "CN");
    }
  }

 private:
  static void set_number(Context& cx, const char* name, double v) {
    cx.vars->set(name, Value(v, 0));
  }

  Value cn(const char* f) { return s_.field("CN", f).value_or(Value()); }

  // As order 2 compares: the card's code in upper case.
  bool matches(bool exact) {
    std::string kod = text::pad_right(text::upper(cn("kod_prod").text()), kCodeWidth);
    return exact ? kod == code_ : text::left(kod, kLooseWidth) == text::left(code_, kLooseWidth);
  }

  bool locked() { return text::alltrim(cn("status_2").text()) == "T"; }

  // S, U, F, V, T: the stock card's retail price and the currency record's.
  void exact_card() {
    bool forced = tpp_ == "T" && row_.cs > 0;
    if (tpp_ == "T")
      s_.replace("CN", {{"kat_tow", Value(row_.kmr)},
                        {"uzup", Value(put_slot(cn("uzup").text(), kDiscountGroup, row_.grp))}});
    double indeks = cn("indeks").number();
    seek_or_append("MG", indeks, {{"indeks", Value(indeks, 0)}});
    if (s_.field("MG", "cenas").value_or(Value()).number() == 0 || !locked() || forced)
      s_.replace("MG", {{"cenas", Value(row_.cs)}});
    currency_record(indeks);
    if (dew("cenar") == 0 || !locked() || forced)
      s_.replace("DEW", with_currency({{"cenar", Value(row_.cs)}}));
  }

  // Every other format: the card's slots and the currency record.
  void loose_card() {
    std::string uzup = put_slot(cn("uzup").text(), kCodeFlag, var_text(cx_, "fl"));
    if (tpp_ == "M" || tpp_ == "D" || tpp_ == "E" || tpp_ == "N")
      uzup = put_slot(uzup, kDiscountGroup, var_text(cx_, "grr"));
    if (tpp_ == "P" || tpp_ == "C") {
      uzup = put_slot(uzup, kDiscountGroup, strzero(row_.rbt, 2));
      uzup = put_slot(uzup, kDiscountClass, text::left(text::ltrim(row_.grp), 1));
      uzup = put_slot(uzup, kMarketCode, row_.kmr);
    }
    Fields card{{"uzup", Value(uzup)},
                {"dostawca", Value(var_number(cx_, "dst_cen"), 0)},
                {"status_4", Value(vehicle_class(var_text(cx_, "st_MB")))},
                {"kod_nc", Value(row_.kmr)}};
    if (tpp_ == "D") card.emplace_back("opak_jedn", Value(row_.minp));
    s_.replace("CN", card);
    currency_record(cn("indeks").number());
    if (dew("cenar") == 0 || !locked())
      s_.replace("DEW", with_currency({{"cenar", Value(var_number(cx_, "cn_d"))},
                                       {"cenat", Value(var_number(cx_, "cn_t"))}}));
  }

  double dew(const char* f) { return s_.field("DEW", f).value_or(Value()).number(); }

  Fields with_currency(Fields f) {
    std::string wal = var_text(cx_, "wal_cen");
    for (const char* name : {"waluta", "waluta_r", "waluta_h"}) f.emplace_back(name, Value(wal));
    return f;
  }

  // True when the record was there; otherwise a new one holds `first`.
  bool seek_or_append(const char* alias, double indeks, const Fields& first) {
    store::WorkArea* wa = s_.area(s_.area_of(alias));
    if (!wa) return false;
    if (s_.seek(*wa, Value(number_key(indeks, 8)))) return true;
    s_.select(alias);
    app_bl(cx_);
    s_.replace(alias, first);
    return false;
  }

  void currency_record(double indeks) {
    std::string user = var_text(cx_, "has_user");
    bool had = seek_or_append("DEW", indeks,
                              {{"indeks", Value(indeks, 0)},
                               {"time_rej", Value(stamp_)},
                               {"user_rej", Value(user)},
                               {"jak_rej", Value("A")}});
    if (had)
      s_.replace("DEW",
                 {{"time_upd", Value(stamp_)}, {"user_upd", Value(user)}, {"jak_upd", Value("A")}});
    s_.replace("DEW", {{"kod_prod", Value(code_)}});
  }

  Context& cx_;
  store::Session& s_;
  const PriceRow& row_;
  std::string tpp_;
  std::string code_;
  DateTime stamp_;
};

}  // namespace

void check_kdp(Context& cx, const PriceRow& row) {
  if (!cx.session || !cx.vars || text::alltrim(row.kdp).empty()) return;
  Posting(cx, row).run();
}

}  // namespace qel::data
