// The aids beside the line fields: the tariff picker, the customs price and

#include <optional>
// the price history, the markup groups and the rate tables, and the work
// copy DKT of the lines that the supplier-order picker reads.
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "stock/window/desk.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

// The whole text is compared, so the point in "PZ." counts.
bool foreign_purchase(const std::string& kind) {
  return kind == "PZ." || kind == "PZK";
}

}  // namespace

std::string Desk::bt_ind_tip() {
  return text("pole_typ") == "PZ." && num("pole_ktr") != 0
             ? "prawy klawisz - lista zamówień niezrealizowanych"
             : std::string();
}

void Desk::build_dkt() {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  // Dropped before DOK is looked up: without DOK no old copy stays behind.
  drop_dkt();
  store::WorkArea* dok = s.area("DOK");
  if (!dok) return;
  s.select(0);
  if (!s.create_cursor("DKT", dok->table->fields())) return;
  // Held in an optional so that it can end at reset(), after the scan and before the index is
  // built.
  std::optional<shell::lib::RecordGuard> back(std::in_place, s, "DOK");
  s.scan(*dok, [&] {
    std::vector<std::pair<std::string, Value>> row;
    // A field that gives no value is left out of the row and stays as append_blank made it.
    for (const auto& f : dok->table->fields())
      if (auto v = s.field("DOK", f.name)) row.push_back({f.name, *v});
    s.append_blank("DKT");
    s.replace("DKT", row);
    return true;
  });
  back.reset();
  // STR pads the number to eight places, 42 becoming six spaces and "42", so the text key sorts by
  // number and kontr_kat starts at the ninth place.
  s.index_on(*s.area("DKT"), "dk1", "STR(indeks, 8) + kontr_kat");
}

void Desk::drop_dkt() {
  store::Session& s = *cx_.session;
  if (store::WorkArea* w = s.area("DKT")) s.close(w->number);
}

// glob_taryfa carries the code both ways: the field's text goes in, and what stands there after
// get_tr comes back. A blank result leaves field and focus alone.
void Desk::bt_tr() {
  trade::set_var(cx_, "glob_taryfa", Value(text("pole_taryfa")));
  run_named("get_tr");
  const std::string t = trade::var_text(cx_, "glob_taryfa");
  if (t.find_first_not_of(' ') != std::string::npos) {
    set("pole_taryfa", Value(t));
    focus = num("pole_cenat") != 0 ? "pole_taryfa" : "pole_cenat";
    notref = true;
  }
  changed();
}

// A code counts as entered when its first character is not a space.
void Desk::taryfa_left() {
  if (c("pole_taryfa").read_only) {
    focus = "pole_cenar";
  } else {
    const std::string t = text("pole_taryfa");
    focus = !t.empty() && t[0] != ' ' ? "bt_cen" : "bt_tr";
  }
  changed();
}

// The two rates are added, not compounded: price 100, rates 10 and 5, exchange rate 4 give 460 in
// pole_cenar2, and a discount of 10 gives 414 in pole_cenar. Without a tariff match both rates
// stay 0.
void Desk::customs_price() {
  const double f = num("pole_cenat");
  if (!foreign_purchase(text("pole_typ")) || f == 0) return;
  store::Session& s = *cx_.session;
  double d = 0, t = 0;
  const std::string code = text("pole_taryfa");
  if (trade::is_open(s, "CLA") && code.find_first_not_of(' ') != std::string::npos &&
      trade::seek_in(s, "CLA", 1, Value(code))) {
    d = trade::num(s, "CLA", "stawka");
    t = trade::num(s, "CLA", "stawka_2");
  }
  const double r = num("pole_kurs");
  const double b = num("pole_rab");
  const double before = f * (100 + d + t) / 100 * r;
  set("pole_cenar2", Value(before));
  set("pole_cenar", Value(before * (100 - b) / 100));
}

void Desk::bt_cen() {
  notref = true;
  customs_price();
  trade::set_var(cx_, "glob_ktr", Value(num("pole_ktr"), 0));
  // An open history is closed first, so hist_cen starts anew with the current item and the
  // glob_ktr just set.
  close_price_history();
  focus = "pole_cenar";
  run_named("hist_cen", {Value("Z"), Value(num("pole_indeks"), 0), Value("zak_obj.pole_cenar")});
  changed();
}

void Desk::close_price_history() {
  if (cx_.windows && cx_.windows->is_open("hist_cen")) cx_.windows->close("hist_cen");
}

void Desk::rate_tables() {
  // The button is off while tab_kur is being brought up and on again once the call returns.
  c("Command3").enabled = false;
  // An open table window only comes to the front.
  if (!cx_.windows || !cx_.windows->bring_to_front("tab_kur")) run_named("tab_kur");
  c("Command3").enabled = true;
  changed();
}

}  // namespace qel::stock
