// The document view: the header read back from its file, what is enabled
// for the document's state, the captions of its kind and the line grid.
#include <string_view>

#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/dates.h"
#include "stock/document/kinds.h"
#include "stock/window/desk.h"
#include "trade/documents/header_sets.h"
#include "trade/trade_env.h"

namespace qel::stock {

using trade::var_flag;
using trade::var_num;
using trade::var_text;

namespace {

// These buttons are switched as one group in pole_pok: a kind can be chosen only while neither
// mm_rejestr nor mm_fix is set.
const char* const kKindButtons[] = {"bt_pz", "bt_pzk", "bt_pw",  "bt_pwk", "bt_rw",  "bt_rwk",
                                    "bt_dw", "bt_dwk", "bt_mmp", "bt_mmm", "bt_mmk", "bt_zl"};

}  // namespace

// Built from number, two-digit year and letter: a date in 2024 gives 24 through the remainder by
// 100. An unregistered document, or one with number zero, gets the dashes instead. A missing or
// empty mm_data counts as year 0, so the date is not asked for a year it does not have.
std::string Desk::number_label() const {
  Context& cx = cx_;
  if (!registered() || var_num(cx, "mm_numer") == 0) return "-----/--/---";
  const Value d = cx.vars->get("mm_data");
  const int yy = d.is_date() && !d.date().empty() ? d.date().year() % 100 : 0;
  return text::str(var_num(cx, "mm_numer"), 5) + "/" + two(yy) + "/" + var_text(cx, "mm_litera");
}

// Rebuilds the whole view from the stored header. Area kDokArea must still hold the alias DOK,
// since the steps after this work on it by that name; otherwise the clerk is told to log in again
// and the desk is released.
void Desk::pole_ref() {
  c("lab_mies").caption = shell::lib::mies(static_cast<int>(var_num(cx_, "mmm_miesiac"))) + " " +
                          text::str(var_num(cx_, "mmm_rok"), 4);
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area(kDokArea);
  if (!wa || wa->alias != "DOK") {
    tell("Zaloguj się ponownie na stanowisku...", "Drobny problem...", 3);
    release();
    return;
  }
  // A header that cannot be read is replaced by the initial values from init_mag. Either way the
  // variables are ready, so true is passed on and pole_pok does not read the file a second time.
  if (!read_header()) trade::init_mag(cx_);
  pole_init(true);
}

// Puts DOK on its first record before the display. The area is tested first because this is also
// called by name, without the alias check of pole_ref.
void Desk::pole_init(bool header_read) {
  store::Session& s = *cx_.session;
  if (!s.area(kDokArea)) {
    release();
    return;
  }
  s.go_top("DOK");
  pole_pok(header_read);
}

// Shows the header variables in the controls. The order is locks, reset of the kind-dependent
// controls, the settings of the present kind, then the values. While notref is set the values in
// the boxes are kept and only captions, locks and visibility are renewed, apart from the few boxes
// set outside its guards.
void Desk::pole_pok(bool header_read) {
  if (!header_read) read_header();
  store::Session& s = *cx_.session;
  // The two flags lock differently: mm_rejestr closes the fields and the action buttons, while
  // mm_fix alone closes just the kind buttons and bt_zam.
  const bool reg = var_flag(cx_, "mm_rejestr");
  const bool fix = var_flag(cx_, "mm_fix");
  set_read_only(
      {"pole_data", "pole_datas", "pole_dok", "pole_ktr", "pole_termin", "pole_indeks",
       "pole_ilosc", "pole_cenar", "pole_cenas", "pole_uwagi", "pole_lok", "pole_ser", "pole_gwar"},
      reg);
  enable({"ch_dnf", "ch_prod"}, !reg);
  enable({"bt7", "bt14", "bt21", "bt30", "bt45", "bt60", "ch_salon", "ch_wlasne"}, !reg);
  c("bt_new_dok").caption = reg ? "Przygotowanie" : "Skasowanie";
  enable({"bt_rej_dok", "bt_rej2", "bt_buf_dok"}, !reg);
  for (const char* b : kKindButtons) c(b).enabled = !reg && !fix;
  c("bt_zam").enabled = !reg && !fix;
  store::WorkArea* dok = s.area(kDokArea);
  // Printing does not depend on registration, only on DOK being open with at least one record.
  c("bt_dr_dok").enabled = dok && s.reccount("DOK") > 0;

  // Kind-dependent controls, reset first.
  c("lab_mm").caption = "";
  // Everything one kind may show is hidden first, so that nothing of the previous kind stays
  // behind when the kind changes.
  show({"bm1", "bm2", "bm3", "bm4", "bm5", "bm6", "pole_mag", "lab_mm"}, false);
  c("pole_odb4").visible = true;
  c("lab_dst").caption = "";
  c("bt_read").enabled = false;
  c("bt_read").caption = "";
  for (const char* b : {"ch_salon", "ch_wlasne", "ch_prod"}) {
    c(b).visible = false;
    // The box is hidden in both cases, but its tick is cleared only when the values are to be
    // filled again below.
    if (!notref) set(b, Value(false));
  }
  show({"pole_koszt2", "pole_koszt1", "lab_koszt"}, false);
  c("ch_dnf").visible = false;
  show({"bt_zb", "bt_zg"}, false);
  if (!notref) {
    set("pole_koszt2", Value(0.0));
    set("pole_koszt1", Value(0.0));
  }
  const std::string kind = var_text(cx_, "mm_rodzaj");
  set("pole_typ", Value(kind));
  // This stands outside the notref guard: "T" ticks the box even when the values are kept, while
  // any other value leaves the tick as it was.
  if (var_text(cx_, "mm_prod") == "T") set("ch_prod", Value(true));
  c("lab_nr_fak").caption = number_label();
  set("pole_nr", Value(var_num(cx_, "mm_numer"), 0));
  set("pole_rr", Value(var_num(cx_, "mm_rok"), 0));
  set("pole_op", Value(var_text(cx_, "mm_litera")));

  const KindView* k = kind_view(kind);
  c("lab_typ").caption = k ? k->title : "???";
  if (k) {
    c("lab_ktr").caption = k->contractor;
    c("lab1").caption = k->town;
    c("lab2").caption = k->address;
    c("lab3").caption = k->tax;
    c("lab5").caption = k->due;
    show({"bt_p", "bt_g", "bt_k", "bt7", "bt14", "bt21", "bt30", "bt45", "bt60", "lab_forma"},
         k->payment);
    // The button bt_rej_dok already carries the registration lock set above, so it serves here as
    // the test for an open document. An empty read text means that the kind has nothing to read
    // in.
    if (*k->read && c("bt_rej_dok").enabled) {
      c("bt_read").enabled = true;
      c("bt_read").caption = read_caption(cx_, k->read);
    }
    c("lab_koszt").caption = "Koszty dodat.netto:";
    show({"pole_koszt2", "pole_koszt1", "lab_koszt"}, k->costs);
    // Two letters cover a document and its correction together: PW. and PWK, or RW. and RWK. PZ.,
    // MM. and ZL. are compared whole, so PZK gets none of the PZ. boxes.
    const std::string sk = kind.substr(0, 2);
    if (kind == "PZ.") {
      c("ch_dnf").visible = true;
      c("ch_wlasne").visible = true;
      c("ch_wlasne").caption = "zakup środka trwałego";
    } else if (sk == "PW") {
      c("ch_prod").visible = true;
    } else if (sk == "RW") {
      c("ch_salon").visible = true;
      c("ch_salon").caption = "doposażenie pojazdów - salon";
      c("ch_wlasne").visible = true;
      c("ch_wlasne").caption = "pojazdy własne - eksploatacja";
    } else if (kind == "MM.") {
      c("lab_mm").caption = "Przesunięcie do magazynu: ";
      show({"lab_mm", "pole_mag", "bm1", "bm2", "bm3", "bm4", "bm5", "bm6"}, true);
      // The six buttons are shown but start disabled.
      enable({"bm1", "bm2", "bm3", "bm4", "bm5", "bm6"}, false);
      c("pole_odb4").visible = false;
    } else if (kind == "ZL.") {
      show({"bt_zb", "bt_zg"}, true);
    }
  }

  if (!notref) {
    const std::string dokv = var_text(cx_, "mm_dok");
    // The mark is 17 characters between two '#' signs, at positions 0 and 18. The length is tested
    // first so that position 18 exists.
    if (kind.starts_with("RW") && dokv.size() >= 19 && dokv[0] == '#' && dokv[18] == '#') {
      if (var_text(cx_, "mm_system") == "YOP") set("ch_salon", Value(true));
      if (var_text(cx_, "mm_system") == "VUD") set("ch_wlasne", Value(true));
    }
    shown_plik_ = pole_plik_;
    set("pole_data", cx_.vars->get("mm_data"));
    set("pole_datas", cx_.vars->get("mm_data_dok"));
    set("pole_dok", Value(dokv));
    set("pole_ktr", Value(var_num(cx_, "mm_ktr"), 0));
    for (int i = 1; i <= 4; ++i)
      set("pole_odb" + std::to_string(i), Value(var_text(cx_, "mm_ktr_" + std::to_string(i))));
    set("pole_nip", Value(var_text(cx_, "mm_nip")));
    set("pole_termin", cx_.vars->get("mm_termin"));
    set("pole_waluta", Value(var_text(cx_, "mm_waluta", "PLN")));
    c("lab_bd").caption = c("lab_kd").caption = text("pole_waluta");
    set("pole_kurs", Value(var_num(cx_, "mm_kurs", 1)));
    set("pole_tab", Value(var_text(cx_, "mm_tab")));
    set("pole_tab2", Value(var_text(cx_, "mm_tab2")));
    set("pole_tabd", cx_.vars->get("mm_tabd"));
    set("pole_tabd2", cx_.vars->get("mm_tabd2"));
    set("pole_koszt1", Value(var_num(cx_, "mm_koszt_dew")));
    set("pole_koszt2", Value(var_num(cx_, "mm_koszt")));
    set("ch_dnf", Value(var_text(cx_, "mm_dnf") == "T"));
    set("ch_prod", Value(var_text(cx_, "mm_prod") == "T"));
    // Only sets the tick and does not clear it, because the box may already have been ticked from
    // mm_system just above.
    if (var_text(cx_, "mm_nyf") == "T") set("ch_wlasne", Value(true));
    set("pole_system", Value(var_text(cx_, "mm_system").empty() ? std::string("QEL")
                                                                : var_text(cx_, "mm_system")));
    for (const auto& key : trade::kRateSuffixes) {
      const std::string k2(key);
      set("pole_n" + k2, Value(var_num(cx_, "mm_r" + k2)));
    }
    // Net amounts exist for every rate key, VAT amounts only for the rates in kTaxedRates.
    for (int r : trade::kTaxedRates)
      set("pole_v" + std::to_string(r), Value(var_num(cx_, "mm_v" + std::to_string(r))));
    set("pole_brutto", Value(var_num(cx_, "mm_brutto")));
    // Currency fields start read-only in złoty.
    set_read_only({"pole_cenat", "pole_waluta", "pole_kurs", "pole_taryfa", "pole_rab"}, true);
    set("pole_cenat", Value(0.0));
    const std::string forma = var_text(cx_, "mm_forma");
    if (kind == "PZ." || kind == "PZK") {
      c("lab_forma").caption = forma == "G"   ? "GOTÓWKA"
                               : forma == "P" ? "PRZELEW"
                               : forma == "K" ? "KOMPENSATA"
                                              : "???";
      // A supplier that is not found leaves the status empty, which falls through to the domestic
      // caption, as does any status other than Z or U.
      const bool found = seek_code(s, "DST", var_num(cx_, "mm_ktr"));
      const std::string st = found ? trade::txt(s, "DST", "status") : std::string();
      c("lab_dst").caption = st == "Z"   ? "dostawca zagraniczny"
                             : st == "U" ? "dostawca unijny"
                                         : "dostawca krajowy";
    } else if (kind == "DW." || kind == "DWK") {
      // The same choice for customers, looked up in ODB in place of DST.
      const bool found = seek_code(s, "ODB", var_num(cx_, "mm_ktr"));
      const std::string st = found ? trade::txt(s, "ODB", "status") : std::string();
      c("lab_dst").caption = st == "Z"   ? "odbiorca zagraniczny"
                             : st == "U" ? "odbiorca unijny"
                                         : "odbiorca krajowy";
    }
    set("pole_uwagi", Value(var_text(cx_, "mm_uw1")));
    // pole_zag comes after the filling because it reads the kind from pole_typ and the code from
    // pole_ktr, both set above.
    clear_line_fields();
    pole_zag();
  } else {
    // With notref set the boxes keep what they hold, and fun_zap_mag runs in place of the refill.
    fun_zap_mag();
  }
  // The flag holds for one display only; the next call fills the boxes from the variables again.
  notref = false;
  enable({"bt_usun", "bt_popraw", "bt_nowa"}, false);
  totals();
  changed();
}

// Decides whether the currency fields of a line may be used. They open only on an unregistered
// PZ., PZK, DW. or DWK whose partner is found with status Z or U. With supplier_read the status
// comes from supplier_ and the search is saved, but only for suppliers; customers are sought in
// any case.
void Desk::pole_zag(bool supplier_read) {
  // Run at every line: the controls found once.
  static const char* const kControls[] = {"pole_cenat", "pole_waluta", "pole_kurs", "pole_taryfa",
                                          "pole_rab",   "bt_w1",       "bt_w2",     "bt_tr",
                                          "pole_typ",   "pole_indeks"};
  // The numbers are positions in kControls and must follow its order: 0 to 4 are boxes, 5 to 7
  // buttons, 8 the kind and 9 the index. A name added to the list moves the bounds used by the
  // loops below.
  enum : size_t { cFields = 0, cButtons = 5, cTyp = 8, cIndeks };
  const Bound& ctl = bind(view_controls_, kControls);
  auto currency_open = [&](bool on) {
    for (size_t i = cFields; i < cButtons; ++i) ctl[i].read_only = !on;
    for (size_t i = cButtons; i < cTyp; ++i) ctl[i].enabled = on;
  };
  // Closed first, so that each early return below leaves the currency fields locked.
  currency_open(false);
  const std::string kind = ctl.text(cTyp);
  const bool open = !ctl[cIndeks].read_only && !registered();
  if (!open) return;
  const char* alias = kind == "PZ." || kind == "PZK"   ? "DST"
                      : kind == "DW." || kind == "DWK" ? "ODB"
                                                       : nullptr;
  if (!alias) return;
  store::Session& s = *cx_.session;
  // The supplier the header was saved with is not sought again.
  const bool read = supplier_read && std::string_view(alias) == "DST";
  // The code is taken from the box, not from mm_ktr, so a code just typed counts before the header
  // is saved.
  if (!read && !seek_code(s, alias, num("pole_ktr"))) return;
  const std::string st = read ? supplier_.status : trade::txt(s, alias, "status");
  if (st == "Z" || st == "U") currency_open(true);
}

}  // namespace qel::stock
