/*
 * Collects what the product card shows into one CardView, starting from the record CN stands on.
 * Showing a card can also write: a deleted product is recalled and duplicate stock cards are
 * folded before the stock is read, so prices and quantities come from the mended card. The seek
 * that sets has_card places MG for the margin and stock fields read after it. Lookups in other
 * tables run under an AreaGuard where they would move the caller's place.
 */
#include "catalogue/main/card_view.h"

#include "catalogue/main/card_repair.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/lookups.h"
#include "trade/posting/sales_line.h"
#include "trade/trade_env.h"

namespace qel::catalogue {

namespace {

using trade::num;
using trade::txt;

std::string trim(const std::string& s) {
  return text::alltrim(s);
}

// Rights are single letters in has_status; their order there does not matter, but their case does.
bool has_right(Context& cx, char letter) {
  return trade::var_text(cx, "has_status").find(letter) != std::string::npos;
}

// A value of another type and an empty time both give an empty text, which lets the caller fall
// back on a plain date.
std::string stamp(const Value& v) {
  if (v.is_datetime() && v.datetime() != DateTime()) return text::ttoc(v.datetime());
  return {};
}

std::string stamp_line(Context& cx, const std::string& lead, const std::string& time,
                       const std::string& user) {
  // The line is dropped only when both parts are blank; a time without a user still shows.
  if (trim(time).empty() && trim(user).empty()) return {};
  return lead + time + "  " + (trim(user).empty() ? std::string() : user_name(cx, user));
}

// Padding makes a short class readable by position: "BX2" is complete, while "A" becomes "A" and
// two blanks and fails at the second letter.
bool complete_class(const std::string& c) {
  const std::string t = text::pad_right(c, 3);
  return std::string("ABCD").find(t[0]) != std::string::npos &&
         std::string("XYZ").find(t[1]) != std::string::npos &&
         std::string("123").find(t[2]) != std::string::npos && t[0] != ' ';
}

// False for a table that is not open, a missing tag or a missing key alike. On success the alias
// stays on the record found, which the supplier lookup then reads.
bool holds(store::Session& s, const char* alias, int tag, const std::string& key) {
  store::WorkArea* wa = s.area(alias);
  if (!wa || !s.set_order(*wa, tag)) return false;
  return s.seek(*wa, Value(key));
}

}  // namespace

// The key is padded to four characters for the seek. An unknown code is returned as it came, so
// the card still shows something.
std::string user_name(Context& cx, const std::string& code) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (store::WorkArea* wa = s.area("KODY");
      wa && s.set_order(*wa, 1) && s.seek(*wa, Value(text::pad_right(code, 4))))
    return trim(txt(s, "KODY", "imie")) + " " + trim(txt(s, "KODY", "nazwisko"));
  return code;
}

std::string card_caption(Context& cx) {
  store::Session& s = *cx.session;
  return "[" + trim(text::str(num(s, "CN", "indeks"), 8)) + "]  -  (" +
         trim(txt(s, "CN", "kod_prod")) + ") " + trim(txt(s, "CN", "nazwa"));
}

CardView pole_ref(Context& cx, const std::string& kind) {
  CardView v;
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "CN")) return v;
  // Step 1 and 27: the caller's table and order come back.
  const int area = s.current();
  store::WorkArea* back = s.area(area);
  const int order = back ? s.order_number(*back) : 0;

  v.caption = card_caption(cx);
  undelete_goods(cx);
  // Taken after the undeletion. The repair, the kit stock and the summaries below depend on it, so
  // none of them runs for an index read at the end of CN.
  v.has_product = !s.eof("CN");
  const double ind = num(s, "CN", "indeks");
  v.indeks = ind;
  // Padded so that positions 0 and 4 can be read even from a blank field.
  const std::string uzup = text::pad_right(txt(s, "CN", "uzup"), 10);
  v.fixed_asset = trim(txt(s, "CN", "status_6")) == "T";
  v.service = uzup[0] == 'U';
  v.kit = txt(s, "CN", "zestaw") == "Z";
  // A blank typ_zest gives a space, which matches none of the kinds tested below.
  v.kit_kind = text::pad_right(txt(s, "CN", "typ_zest"), 1)[0];
  if (trade::is_open(s, "DST")) {
    store::AreaGuard g(s);
    if (holds(s, "DST", 1, text::str(num(s, "CN", "dostawca"), 6))) {
      std::string names;
      // Empty name fields are skipped without leaving a double blank: "A", "" and "B" give "A B".
      for (int i = 1; i <= 4; ++i) {
        const std::string n = trim(txt(s, "DST", "nazwa_" + std::to_string(i)));
        if (!n.empty()) names += (names.empty() ? "" : " ") + n;
      }
      v.supplier_name = names;
    }
  }
  const int vat = static_cast<int>(num(s, "CN", "vat"));
  // Only -1 and -2 bring a note; with other rates it stays empty.
  v.vat_note = vat == -1 ? "(zw)" : vat == -2 ? "(np)" : "";
  const char disc = uzup[4];
  // The letter is the fifth character of uzup and the percentage the two digits before it: "05C"
  // there gives "C -  5%".
  if (disc >= 'A' && disc <= 'K')
    v.discount_note =
        std::string(1, disc) + " - " + text::str(text::val(text::substr(uzup, 2, 2)), 2) + "%";
  {
    const Value t = trade::val(s, "CN", "time_rej");
    std::string when = stamp(t);
    // Records without a registration time show the date in data_rej instead.
    if (when.empty()) {
      const Value d = trade::val(s, "CN", "data_rej");
      if (d.is_date() && !d.date().empty()) when = text::dtoc(d.date());
    }
    v.registered = stamp_line(cx, "Rejestracja: ", when, trim(txt(s, "CN", "user_rej")));
    v.corrected = stamp_line(cx, "Korekta: ", stamp(trade::val(s, "CN", "time_upd")),
                             trim(txt(s, "CN", "user_upd")));
  }
  // A pack size of 0 is shown as 1, so the text reads "1 szt" for goods counted in "szt".
  v.packaging = trim(text::str(std::max(1.0, num(s, "CN", "opak_jedn")), 7)) + " " +
                trim(txt(s, "CN", "jedn_miary"));
  const int year = cx.clock().now().date().year();
  v.season = season_labels(
      {static_cast<int>(num(s, "CN", "dod_d_od")), static_cast<int>(num(s, "CN", "dod_m_od")),
       static_cast<int>(num(s, "CN", "dod_d_do")), static_cast<int>(num(s, "CN", "dod_m_do"))},
      year);
  const std::string pic = trim(txt(s, "CN", "pic_file"));
  v.picture =
      pic.empty() ? std::string() : data::fun_pth(trim(trade::var_text(cx, "std_pic_pth"))) + pic;
  const std::string code = txt(s, "CN", "kod_prod");

  double pln_retail = 0;
  if (trade::is_open(s, "MG")) {
    store::AreaGuard g(s);
    if (trade::seek_index(s, "MG", ind)) pln_retail = num(s, "MG", "cenas");
  }
  v.currency = currency_view(cx, ind, pln_retail);

  // Has to come before has_card is worked out, since the repair may recall the product's only
  // card.
  if (v.has_product) v.merged = repair_stock_cards(cx, ind);

  v.has_card = trade::is_open(s, "MG") && v.has_product && trade::seek_index(s, "MG", ind);
  if (!v.has_card) {
    v.card_note = "towar nie występuje w kartotece magazynu nr: " +
                  text::str(trade::var_num(cx, "mag_akt", 1), 2);
  } else {
    // Needs the currency section read above: it supplies both the currency and the retail price
    // the margin is taken from.
    v.margin =
        margin_text(cx, ind, v.currency.margin_currency, v.currency.cenar, v.service || v.kit);
    if (!v.service && !v.kit)
      v.card_note = "Wartość zapasu: " + trim(text::str(num(s, "MG", "stan_wz"), 20, 2)) + " zł";
    v.typ_zam = text::pad_right(text::left(txt(s, "MG", "typ_zam"), 3), 3);
  }
  // The class stays three characters wide without a stock card too.
  if (v.typ_zam.empty()) v.typ_zam = "   ";
  v.class_labels = complete_class(v.typ_zam) || has_right(cx, 'A') || has_right(cx, 'D');
  v.branches = shell::lib::info_odz(cx, code);
  // Set last so that it replaces either of the notes above.
  if (v.fixed_asset) v.card_note = "EWIDENCJA ŚRODKÓW TRWAŁYCH";

  // A kit of kind 'D' has stock of its own, and one of kind 'P' only with test_prd_stan on. For
  // other kits, those without a kind included, the stock is asked for below.
  const bool own_stock =
      !v.kit || v.kit_kind == 'D' || (v.kit_kind == 'P' && trade::var_flag(cx, "test_prd_stan"));
  if (v.has_card) {
    v.cenas = num(s, "MG", "cenas");
    v.cenab = num(s, "MG", "cenab");
    v.cenar = num(s, "MG", "cenar");
    v.lokal = trim(txt(s, "MG", "lokal"));
    v.lokal_rez = trim(txt(s, "MG", "lokal_rez"));
    v.stan_min = num(s, "MG", "stan_min");
    v.stan_max = num(s, "MG", "stan_max");
    v.stan_opt = num(s, "MG", "stan_opt");
    if (own_stock) {
      v.stan = num(s, "MG", "stan");
      v.stan_dp = num(s, "MG", "stan_dp");
    }
  }
  if (!own_stock && v.has_product) {
    store::AreaGuard g(s);
    // The call leaves its two results in the variables sstk and sstp, so they are read straight
    // after it.
    trade::ask_stan_zest(cx, ind);
    v.stan = trade::var_num(cx, "sstk");
    v.stan_dp = trade::var_num(cx, "sstp");
  }

  if (v.has_product) {
    v.summary = warehouse_summary(cx, ind);
    v.reservations = sibling_reservations(cx, ind);
    store::AreaGuard g(s);
    v.special_prices = holds(s, "CS", 2, text::str(ind, 8));
    v.packaging_levels = holds(s, "KPL", 1, text::str(ind, 8));
  }
  // A fixed asset keeps an empty graph. The book stock is sought in MG again rather than taken
  // from stan, which for some kits holds the figure asked for above, while the graph undoes
  // movements from the card's own stock.
  if (!v.fixed_asset) {
    double book = 0;
    if (trade::is_open(s, "MG")) {
      store::AreaGuard g(s);
      if (trade::seek_index(s, "MG", ind)) book = num(s, "MG", "stan");
    }
    v.graph = turnover_graph(cx, ind, book, kind, cx.clock().now().date());
  }

  // The table is selected first, then its order is set back only if one of the steps changed it.
  s.select(area);
  if (store::WorkArea* wa = s.area(area); wa && s.order_number(*wa) != order)
    s.set_order(*wa, order);
  return v;
}

}  // namespace qel::catalogue
