// The supplier's open order lines (get_twz, "Zamówienia niezrealizowane"):
// what is still expected of each line and what the receipt already holds
// of its item and contract; the chosen line's item and contract go back to
// the line entry.
#include <QPushButton>
#include <optional>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "stock/document/cursor_picker.h"
#include "stock/document/pickers.h"
#include "stock/window/desk.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

// Lists a supplier's order lines that still await goods and returns the chosen one through glob_
// variables. build_open_order_lines joins each open ZMP_D line with its order, its item card and
// the quantities in DKT, and stores the result in the cursor ZND. The window shows that cursor and
// refills it on activation or through ref_zam, keeping any filter on one order. On choosing, take
// publishes the item, contract and price for the line entry to read.
constexpr const char* kList = "ZND";

using ui::q;

// Gives the date the form it has inside the ZMA_D key: 12 October 2024 becomes "2024.10.12". A
// value that is no date, or an empty date, adds nothing to the key.
std::string ymd(const Value& v) {
  if (!v.is_date() || v.date().empty()) return "";
  const Date d = v.date();
  return text::str(d.year(), 4) + "." + two(d.month()) + "." + two(d.day());
}

class GetTwz : public CursorPicker {
 public:
  GetTwz(Context& cx, double ktr, const std::string& ops)
      : CursorPicker(cx, kList, true), ktr_(ktr) {
    setObjectName("get_twz");
    setWindowTitle(
        q("Zamówienia niezrealizowane: [" + text::alltrim(text::str(ktr, 6)) + "] - " + ops));
    // The cursor must have its rows and indexes before the grid columns refer to them.
    build_open_order_lines(cx_, ktr_);
    build({});
    ui::AliasGridSource& src = source();
    std::vector<ui::GridColumn> cols = {
        src.column("indeks", "Indeks", 60),
        src.computed("ALLTRIM(nazwa) + ' - ' + ALLTRIM(nazwa_brd)", "Nazwa", 220),
        src.column("kod_prod", "Oznaczenie", 120),
        src.column("ilosc", "Zamówiono", 70),
        src.computed("IIF(realizacja = 0, '', STR(realizacja, 12, 3))", "Zrealizowano", 70),
        src.column("jedn_miary", "Jm.", 30),
        src.column("kontr_kat", "Kontrakt", 60),
        src.column("num_zam", "Zamówienie", 120),
        src.column("dat_zam", "z dnia", 70),
        src.computed("ilosc - realizacja", "Oczekujemy", 70),
        src.column("na_pz", "Na PZ jest", 70)};
    // The position in cols counts here: 1 is the computed name column, and zn2 is the index on
    // UPPER(nazwa) made by build_open_order_lines. A column inserted before it would get the order
    // instead.
    cols[1].order = "zn2";  // the name column orders by name
    grid()->set_columns(std::move(cols));
    filter_ = new QPushButton(QString::fromUtf8("Filtr -   włącz"), this);
    filter_->setObjectName("Command3");
    buttons()->insertWidget(0, filter_);
    connect(filter_, &QPushButton::clicked, this, [this] { toggle_filter(); });
    // Lets other code refill an open window by method name, with the same effect as activating it.
    add_method("ref_zam", [this](std::vector<Value>&) {
      refresh();
      return Value(true);
    });
  }

 protected:
  void activated() override { refresh(); }

 private:
  // Refilling replaces the rows but not order_, so the filter is applied again and the clerk stays
  // within the chosen order.
  void refresh() {
    build_open_order_lines(cx_, ktr_);
    apply_filter();
  }

  void apply_filter() {
    store::Session& s = *cx_.session;
    store::WorkArea* w = s.area(kList);
    if (!w) return;
    // An empty order_ stands for no filter. Otherwise the predicate compares num_zam with order_
    // each time it runs, and the text beside it states the same condition.
    if (order_.empty())
      s.set_filter(*w, nullptr, std::string());
    else
      s.set_filter(
          *w, [this, &s] { return trade::txt(s, kList, "num_zam") == order_; },
          "num_zam == '" + order_ + "'");
    s.go_top(kList);
    if (grid()) grid()->refresh();
  }

  void toggle_filter() {
    store::Session& s = *cx_.session;
    if (order_.empty()) {
      // On an empty list order_ stays empty, so the button leaves the filter off.
      if (!s.eof(kList)) order_ = trade::txt(s, kList, "num_zam");
    } else {
      order_.clear();
    }
    const bool on = !order_.empty();
    // The caption names what the next click will do, not the present state; the colour marks an
    // active filter.
    filter_->setText(QString::fromUtf8(on ? "Filtr  -  wyłącz" : "Filtr  -  włącz"));
    filter_->setStyleSheet(on ? "background-color: rgb(0,255,255)" : "");
    apply_filter();
  }

  void take() override {
    store::Session& s = *cx_.session;
    // Without a row the texts go out empty and the numbers as 0. Desk::bt_ind takes a glob_indeks
    // of 0 as nothing chosen and leaves the line alone.
    const bool row = trade::is_open(s, kList) && !s.eof(kList);
    auto t = [&](const char* f) { return row ? trade::val(s, kList, f) : Value(std::string()); };
    auto n = [&](const char* f, int dec) {
      return Value(row ? trade::num(s, kList, f) : 0.0, dec);
    };
    trade::set_var(cx_, "glob_knot", t("kontr_kat"));
    trade::set_var(cx_, "glob_knot_nr", n("kontr_nr", 0));
    trade::set_var(cx_, "glob_knot_dt", row ? trade::val(s, kList, "kontr_dt") : Value(Date()));
    trade::set_var(cx_, "glob_indeks", n("indeks", 0));
    trade::set_var(cx_, "glob_nazwa_1", t("nazwa"));
    trade::set_var(cx_, "glob_nazwa_2", t("nazwa_brd"));
    trade::set_var(cx_, "glob_kod_prod", t("kod_prod"));
    trade::set_var(cx_, "glob_kod_dostaw", t("kod_dostaw"));
    trade::set_var(cx_, "glob_vat", n("vat", 0));
    trade::set_var(cx_, "glob_pkwiu", t("pkwiu"));
    trade::set_var(cx_, "glob_jm", t("jedn_miary"));
    // Stays 0 when there is no row, MG is closed or the item has no card there.
    double cenab = 0;
    if (row && trade::is_open(s, "MG")) {
      store::AreaGuard guard(s);
      // The seek moves the record in MG, so a guard on that record surrounds it and is released
      // before the area guard ends.
      std::optional<shell::lib::RecordGuard> back(std::in_place, s, "MG");
      if (trade::seek_index(s, "MG", trade::num(s, kList, "indeks")))
        cenab = trade::num(s, "MG", "cenab");
      back.reset();
    }
    trade::set_var(cx_, "glob_cenab", Value(cenab, 2));
  }

  double ktr_;
  std::string order_;
  QPushButton* filter_ = nullptr;
};

}  // namespace

// Creates ZND with its indexes on the first call and later only empties it, so an open grid keeps
// its cursor between refills. If ZMP_D is closed or the supplier has no open line, the list is
// left empty.
void build_open_order_lines(Context& cx, double ktr) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  store::WorkArea* list = s.area(kList);
  if (!list) {
    s.select(0);
    const store::Structure f = {
        {"INDEKS", 'N', 8, 0},      {"NAZWA", 'C', 50, 0},    {"NAZWA_BRD", 'C', 50, 0},
        {"KOD_PROD", 'C', 20, 0},   {"ILOSC", 'N', 12, 3},    {"REALIZACJA", 'N', 12, 3},
        {"JEDN_MIARY", 'C', 6, 0},  {"KONTR_KAT", 'C', 7, 0}, {"KONTR_NR", 'N', 6, 0},
        {"KONTR_DT", 'D', 8, 0},    {"NUM_ZAM", 'C', 20, 0},  {"DAT_ZAM", 'D', 8, 0},
        {"KOD_DOSTAW", 'C', 20, 0}, {"VAT", 'N', 2, 0},       {"PKWIU", 'C', 20, 0},
        {"NA_PZ", 'N', 12, 3},      {"REKORD", 'N', 8, 0}};
    if (!s.create_cursor(kList, f)) return;
    list = s.area(kList);
    s.index_on(*list, "zn1", "indeks");
    s.index_on(*list, "zn2", "UPPER(nazwa)");
    s.index_on(*list, "zn3", "UPPER(kod_prod)");
    s.set_order(*list, "zn3");
  }
  s.zap(kList);
  if (!trade::is_open(s, "ZMP_D")) return;
  // The key is the supplier's number in six places followed by a blank status, so the seek lands
  // on the first open line. The loop below ends at another supplier or at a filled status, which
  // relies on index 2 keeping the open lines together.
  const std::string from = text::str(ktr, 6) + " ";
  if (!trade::seek_in(s, "ZMP_D", 2, Value(from))) return;
  const double mag = trade::var_num(cx, "mag_akt", 1);
  while (!s.eof("ZMP_D") && trade::num(s, "ZMP_D", "kontrahent") == ktr &&
         text::alltrim(trade::txt(s, "ZMP_D", "status")).empty()) {
    const double ilosc = trade::num(s, "ZMP_D", "ilosc");
    const double real = trade::num(s, "ZMP_D", "realizacja");
    // A line delivered in full or beyond is left out: 10 ordered and 10 received is skipped, 10
    // and 4 stays with 6 expected. The skip has to come before continue, or the loop would stay on
    // this record for good.
    if (ilosc <= real) {
      s.skip(1, "ZMP_D");
      continue;
    }
    const double ind = trade::num(s, "ZMP_D", "indeks");
    const std::string knot = trade::txt(s, "ZMP_D", "kontr_kat");
    // Remembers the order line, because the lookups below work in other tables before its
    // remaining fields are read; it is also stored in rekord.
    const uint32_t rec = s.recno("ZMP_D");
    std::string num_zam;
    Value dat_zam{Date()};
    {
      store::AreaGuard inner(s);
      // Warehouse in two places, register number in six, date and time, with no separators:
      // warehouse 1, number 123 and 12 October 2024 begin the key as " 1   1232024.10.12". If no
      // order matches, the number and date stay empty but the line is still listed.
      const std::string key = text::str(mag, 2) + text::str(trade::num(s, "ZMP_D", "num_ewid"), 6) +
                              ymd(trade::val(s, "ZMP_D", "data")) +
                              trade::txt(s, "ZMP_D", "godzina");
      if (trade::is_open(s, "ZMA_D") && trade::seek_in(s, "ZMA_D", 4, Value(key))) {
        dat_zam = trade::val(s, "ZMA_D", "data");
        // Order 17 of year 24 with the contractor's own number A5 reads "   17/24 (A5)". This text
        // is also what the filter compares.
        num_zam = text::str(trade::num(s, "ZMA_D", "zamowienie"), 5) + "/" +
                  two(static_cast<int>(trade::num(s, "ZMA_D", "rok"))) + " (" +
                  text::alltrim(trade::txt(s, "ZMA_D", "zam_ktr")) + ")";
      }
    }
    double na_pz = 0;
    // Desk::bt_ind builds DKT before opening the window; without it the quantity is 0. The sum
    // goes by item and contract, not by order, so two order lines that share both show the same
    // figure.
    if (store::WorkArea* dkt = s.area("DKT")) {
      store::AreaGuard inner(s);
      s.scan(*dkt, [&] {
        if (trade::num(s, "DKT", "indeks") == ind && trade::txt(s, "DKT", "kontr_kat") == knot)
          na_pz += trade::num(s, "DKT", "ilosc");
        return true;
      });
    }
    const bool cn = trade::seek_index(s, "CN", ind);
    // Reads the CN record found just above, so nothing may move CN before the replace below is
    // done. An item without a card gets empty texts and a VAT of 0.
    auto c = [&](const char* f) { return cn ? trade::val(s, "CN", f) : Value(std::string()); };
    // Returns to the order line, since the replace still reads its contract number and date and
    // the skip at the end has to start from it.
    s.go(rec, "ZMP_D");
    s.append_blank(kList);
    s.replace(kList, {{"indeks", Value(ind, 0)},
                      {"num_zam", Value(num_zam)},
                      {"dat_zam", dat_zam},
                      {"ilosc", Value(ilosc, 3)},
                      {"realizacja", Value(real, 3)},
                      {"kontr_kat", Value(knot)},
                      {"kontr_nr", trade::val(s, "ZMP_D", "kontr_nr")},
                      {"kontr_dt", trade::val(s, "ZMP_D", "kontr_dt")},
                      {"rekord", Value(static_cast<double>(rec), 0)},
                      {"na_pz", Value(na_pz, 3)},
                      {"nazwa", c("nazwa")},
                      {"nazwa_brd", c("nazwa_brd")},
                      {"jedn_miary", c("jedn_miary")},
                      {"kod_prod", c("kod_prod")},
                      {"kod_dostaw", c("kod_dostaw")},
                      {"vat", cn ? trade::val(s, "CN", "vat") : Value(0.0, 0)},
                      {"pkwiu", c("pkwiu")}});
    s.skip(1, "ZMP_D");
  }
  s.go_top(kList);
}

void register_get_twz(Registry& r) {
  ui::add_window_class(r, "get_twz", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // The supplier comes first and its name second; without a numeric first argument the list is
    // built for supplier 0.
    const double ktr = !a.empty() && a[0].is_number() ? a[0].number() : 0;
    const std::string ops = a.size() > 1 && a[1].is_text() ? a[1].text() : std::string();
    return new GetTwz(cx, ktr, ops);
  });
  r.add("get_twz", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("get_twz"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::stock
