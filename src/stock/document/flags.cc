// The document's switches and the line's contract: the contract pickers,
// the vehicle boxes with the basis field they shape, the non-invoiced and
// production boxes, and the service flag of the entry.
#include "platform/vars/var_store.h"
#include "stock/window/desk.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

// Turns the document's boxes and kind into captions, field limits and related values, so the form
// follows what the clerk ticks. The handlers of ch_salon and ch_wlasne both pass through
// ch_wlasne_changed, and vehicle_boxes settles the basis field from the kind and the two boxes.
// The contract pickers exchange data through the glob_knot variables: the fields go out, the
// procedure runs, the variables come back.
bool starts(const std::string& kind, const char* two) {
  return kind.compare(0, 2, two) == 0;
}

}  // namespace

void Desk::bt_knot(bool right) {
  trade::set_var(cx_, "glob_knot", Value(text("pole_knot")));
  trade::set_var(cx_, "glob_knot_nr", Value(num("pole_knot_nr"), 0));
  trade::set_var(cx_, "glob_knot_dt", Value(date("pole_knot_dt")));
  // Both procedures get the same arguments; get_kone reads them by position as contractor 0, an
  // empty name and the item index.
  run_named(right ? "get_knot" : "get_kone",
            {Value("O"), Value(0), Value(std::string()), Value(num("pole_indeks"), 0)});
  std::string code = trade::var_text(cx_, "glob_knot");
  const auto b = code.find_first_not_of(' ');
  code =
      b == std::string::npos ? std::string() : code.substr(b, code.find_last_not_of(' ') - b + 1);
  set("pole_knot", Value(code));
  set("pole_knot_nr", Value(trade::var_num(cx_, "glob_knot_nr"), 0));
  const Value dt = cx_.vars->get("glob_knot_dt");
  set("pole_knot_dt", dt.is_date() ? dt : Value(Date()));
  changed();
}

void Desk::basis_field(bool vin) {
  c("lab4").caption = vin ? "numer VIN" : "podstawa";
  c("pole_dok").max_length = vin ? 19 : 20;
  c("pole_dok").upper = vin;
  c("lab_vin").visible = vin;
}

void Desk::vehicle_boxes() {
  const bool rw = starts(text("pole_typ"), "RW");
  const bool one = flag("ch_salon") || flag("ch_wlasne");
  basis_field(rw && one);
}

void Desk::ch_salon_clicked() {
  // The two boxes exclude each other except on PZ kinds, where both may stay ticked.
  if (flag("ch_salon") && !starts(text("pole_typ"), "PZ")) set("ch_wlasne", Value(false));
  ch_wlasne_changed(false, false);
  vehicle_boxes();
  changed();
}

void Desk::ch_wlasne_clicked() {
  if (flag("ch_wlasne")) {
    set("ch_salon", Value(false));
    trade::set_var(cx_, "mm_nyf", Value(std::string()));
  }
  ch_wlasne_changed(true, true);
}

void Desk::ch_wlasne_changed(bool by_clerk, bool shape_basis) {
  const std::string kind = text("pole_typ");
  const bool own = flag("ch_wlasne");
  if (shape_basis) {
    // Only an own-asset document of a kind other than RW, reshaped without a click, skips
    // vehicle_boxes and sets mm_nyf to "T"; a click that ticks the box has just emptied mm_nyf.
    if (by_clerk || !own || starts(kind, "RW")) {
      vehicle_boxes();
    } else {
      c("lab4").caption = "podstawa";
      trade::set_var(cx_, "mm_nyf", Value("T"));
    }
  }
  // A fixed-asset purchase names the entry's fields for the asset.
  const bool asset = own && starts(kind, "PZ");
  c("Label5").caption = asset ? "Numer NYF" : "Indeks towaru:";
  c("Label6").caption = asset ? "Num.ewidenc." : "Oznaczenie:";
  c("lab_uw").caption = asset ? "Numer seryjny" : "Uwagi:";
  if (by_clerk) fun_zap_mag();
  changed();
}

void Desk::ch_dnf_changed() {
  c("ch_dnf").red = flag("ch_dnf");
  changed();
}

void Desk::ch_prod_changed(bool by_clerk) {
  // From the second line on, a click cannot leave the box ticked.
  if (by_clerk && num("pole_lp") > 1) set("ch_prod", Value(false));
  basis_field(false);
  if (starts(text("pole_typ"), "PW"))
    c("lab_ktr").caption = flag("ch_prod") ? "Zlecenie" : "Kategoria";
  if (by_clerk) {
    set("pole_ktr", Value(0.0));
    set("pole_dok", Value(std::string()));
    set("pole_datas", Value(cx_.clock().today()));
  }
  changed();
}

// Any value but "T" counts as goods: "N" and "" both empty the location and set the quantity to 0,
// while "T" gives USLUGA and 1.
void Desk::usluga_set(const std::string& s) {
  set("pole_usluga", Value(s));
  set("pole_lok", Value(std::string(s == "T" ? "USLUGA" : "")));
  set("pole_lok_r", Value(std::string()));
  c("pole_lok").red = s == "T";
  set("pole_ilosc", Value(s == "T" ? 1.0 : 0.0, 3));
}

}  // namespace qel::stock
