/*
 * Shows the rows of DEFC in a grid, with the prices and margin of the current row below it, and
 * leaves arithmetic and saving to SaleCalc. Choosing a row, a percentage, the VAT box or the save
 * button changes the calculation first and then repaints through show_row. Typing goes through
 * typed, which updates only the figures that depend on it. DEFC should be open before the window
 * is built: otherwise there is no grid and no row is loaded.
 */
#include "prices/sale_calc_window.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "data/tables/append.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "prices/form_kit.h"
#include "shell/lib/producer_code.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

using kit::q;

}  // namespace

SaleCalcWindow::SaleCalcWindow(Context& cx, const std::string& kr, QWidget* parent)
    : ui::Window(parent), cx_(cx), calc_(cx, kr) {
  setObjectName("def_cen");
  setWindowTitle(q("Kalkulacja cen sprzedaży"));
  set_escape_closes(true);
  auto* outer = new QVBoxLayout(this);
  if (cx.session->area_of("DEFC")) {
    source_ = std::make_unique<ui::AliasGridSource>(cx, "DEFC");
    grid_ = new ui::GridView(*source_, this);
    grid_->setObjectName("Grid1");
    auto gross = [this](const char* field) {
      ui::GridColumn c;
      // gross() is read each time a cell is computed, so the VAT box needs only a grid refresh.
      // VAT comes from the cell's own row, as rates can differ: 100 at 23 % shows 123, and a
      // negative rate adds nothing.
      c.compute = [this, f = std::string(field)](const ui::GridRow& r) {
        double v = r.number(f);
        if (calc_.gross()) {
          double vat = r.number("vat");
          v = trade::r2(v * (100 + (vat > 0 ? vat : 0)) / 100);
        }
        return Value(v, 2);
      };
      return c;
    };
    ui::GridColumn kod;
    kod.compute = [this](const ui::GridRow& r) {
      return Value(shell::lib::cnv_prod(cx_, r.text("kod_prod"), r.text("flaga")));
    };
    ui::GridColumn vat;
    vat.compute = [](const ui::GridRow& r) {
      // 5 shows as " 5 %", padded to line up with two-digit rates; -1 shows "zw." and other
      // negative values "np".
      double v = r.number("vat");
      return Value(v >= 0    ? text::pad_left(text::number_text(v, 0), 2) + " %"
                   : v == -1 ? "zw."
                             : "np");
    };
    // A margin of 0 shows as a blank cell.
    auto empty_zero = [](const char* f) {
      ui::GridColumn c;
      c.compute = [f = std::string(f)](const ui::GridRow& r) {
        return r.number(f) == 0 ? Value("") : Value(r.number(f), 1);
      };
      return c;
    };
    std::vector<ui::GridColumn> cols = {source_->column("indeks", "Indeks", 70)};
    // Computed columns carry no header or width of their own, so they get them here;
    // source_->column takes both directly.
    auto named = [](ui::GridColumn c, const char* header, int w) {
      c.header = q(header);
      c.width = w;
      return c;
    };
    cols.push_back(named(kod, "Oznaczenie", 120));
    cols.push_back(source_->column("nazwa", "Nazwa", 160));
    cols.push_back(source_->column("nazwa_brd", "Nazwa org.", 120));
    cols.push_back(source_->column("jedn_miary", "Jedn.m.", 50));
    cols.push_back(source_->column("cenaz", "Cena zak. PLN", 80));
    cols.push_back(named(gross("cenas"), "Cena spr. (dok)", 80));
    cols.push_back(named(empty_zero("marza"), "Marża dok.", 60));
    cols.push_back(named(gross("cena_pln"), "Cena spr. PLN", 80));
    cols.push_back(named(gross("cena_dew"), "Cena spr.dew.", 80));
    cols.push_back(source_->column("waluta_dew", "Wal.", 40));
    cols.push_back(named(empty_zero("marza2"), "MARŻA AKT.", 70));
    cols.push_back(named(vat, "VAT %", 50));
    grid_->set_columns(std::move(cols));
    grid_->setMinimumSize(900, 220);
    outer->addWidget(grid_);
    connect(grid_, &ui::GridView::row_changed, this, [this] { wiersz(); });
  }
  auto* notes = new QGridLayout();
  outer->addLayout(notes);
  kit::label(notes, "lbl_uwaga1", "kolumna 'cena spr. PLN' oznacza cenę wg cennika złotowego", 0,
             0);
  kit::label(notes, "lbl_uwaga2", "kolumna 'cena spr. dew' oznacza cenę wg cennika dewizowego", 1,
             0);
  auto* g = new QGridLayout();
  outer->addLayout(g);
  const std::pair<const char*, const char*> ro[] = {{"pole_indeks", "Indeks"},
                                                    {"pole_kod", "Oznaczenie"},
                                                    {"pole_nazwa", "Nazwa"},
                                                    {"pole_cenaz", "Akt.cena zak.netto"},
                                                    {"pole_srednia", "Średnia cena zakupu"}};
  int row = 0;
  for (auto [name, caption] : ro) {
    kit::label(g, std::string("lbl_") + name, caption, row, 0);
    // show_row and typed find the boxes by these same names. operator[] adds a null pointer for an
    // unknown name, so a renamed box must be renamed there too.
    boxes_[name] = kit::box(g, name, row, 1);
    boxes_[name]->setReadOnly(true);
    ++row;
  }
  kit::label(g, "lbl_stan", "Stan aktualny", row, 1);
  kit::label(g, "lbl_nowe", "Nowe ceny", row, 2);
  ++row;
  labels_["lbl_pln"] = kit::label(g, "lbl_pln", "Cena detaliczna", row, 0);
  boxes_["pole_akt_pln"] = kit::box(g, "pole_akt_pln", row, 1);
  boxes_["pole_nowa_pln"] = kit::box(g, "pole_nowa_pln", row, 2);
  kit::label(g, "lbl_pln_wal", "cennik złotowy  PLN", row, 3);
  ++row;
  labels_["lbl_dew"] = kit::label(g, "lbl_dew", "Cena detaliczna", row, 0);
  boxes_["pole_akt_dew"] = kit::box(g, "pole_akt_dew", row, 1);
  boxes_["pole_nowa_dew"] = kit::box(g, "pole_nowa_dew", row, 2);
  boxes_["pole_akt_wal"] = kit::box(g, "pole_akt_wal", row, 3);
  boxes_["pole_nowa_wal"] = kit::box(g, "pole_nowa_wal", row, 4);
  labels_["lbl_kurs"] = kit::label(g, "lbl_kurs", "kurs", row, 5);
  ++row;
  for (const char* n : {"pole_akt_pln", "pole_akt_dew", "pole_akt_wal"})
    boxes_[n]->setReadOnly(true);
  boxes_["pole_nowa_wal"]->set_upper(true);
  boxes_["pole_nowa_wal"]->set_width_chars(3);
  kit::label(g, "lbl_marza", "Aktualna marża", row, 0);
  boxes_["pole_marza"] = kit::box(g, "pole_marza", row, 1);
  boxes_["pole_marza"]->setReadOnly(true);
  kit::label(g, "lbl_proc", "%", row, 2);
  ++row;
  kit::label(g, "lbl_zmiana", "Zmiana", row, 0);
  int col = 1;
  for (double p : {5.0, 10.0, 25.0, 50.0}) {
    // The percentage gives both name and caption: 5 makes "bt_5" and "5 %".
    const std::string name = "bt_" + text::number_text(p, 0);
    buttons_[name] = kit::button(g, name, text::number_text(p, 0) + " %", row, col++);
    connect(buttons_[name], &QPushButton::clicked, this, [this, p] { zmiana(p); });
  }
  // From here row stays as it is and the remaining controls are placed by offsets from it.
  buttons_["bt_gora"] = kit::button(g, "bt_gora", "w górę", row + 1, 1);
  buttons_["bt_dol"] = kit::button(g, "bt_dol", "w dół", row + 1, 2);
  connect(buttons_["bt_gora"], &QPushButton::clicked, this, [this] {
    // The direction only sets the sign for the percentage buttons; no price moves until one of
    // them is pressed.
    calc_.set_direction(true);
    kit::mark(buttons_["bt_gora"], true);
    kit::mark(buttons_["bt_dol"], false);
  });
  connect(buttons_["bt_dol"], &QPushButton::clicked, this, [this] {
    calc_.set_direction(false);
    kit::mark(buttons_["bt_gora"], false);
    kit::mark(buttons_["bt_dol"], true);
  });
  // Matches SaleCalc, whose direction starts as up.
  kit::mark(buttons_["bt_gora"], true);
  buttons_["bt_zapisz"] = kit::button(g, "bt_zapisz", "Zapisz nową cenę", row + 2, 1, 2);
  connect(buttons_["bt_zapisz"], &QPushButton::clicked, this, [this] { zapisz(); });
  gross_ = kit::check(g, "chk_brutto", "przełącz na ceny z vat-em", row + 2, 3, 2);
  labels_["lbl_brutto"] =
      kit::label(g, "lbl_brutto", "Ceny sprzedaży podane jako \"brutto\"", row + 3, 3, 2);
  labels_["lbl_brutto"]->hide();
  connect(gross_, &QCheckBox::toggled, this, [this](bool on) {
    labels_["lbl_brutto"]->setVisible(on);
    // set_gross loads the row again, so it has to run before show_row paints the result.
    calc_.set_gross(on);
    show_row();
  });
  buttons_["bt_koniec"] = kit::button(g, "bt_koniec", "Koniec", row + 2, 5);
  // Closes without saving the new prices; what was saved earlier stays saved.
  connect(buttons_["bt_koniec"], &QPushButton::clicked, this, [this] { reject(); });
  // textEdited is emitted for the user's typing but not when code sets the text, unlike
  // textChanged.
  for (const char* n : {"pole_nowa_pln", "pole_nowa_dew", "pole_nowa_wal"})
    connect(boxes_[n], &QLineEdit::textEdited, this, [this] { typed(); });
  // Comes last because show_row writes to boxes, labels and buttons that must already exist.
  if (cx.session->area_of("DEFC")) {
    calc_.open();
    show_row();
  }
}

SaleCalcWindow::~SaleCalcWindow() = default;

// An unknown name gives nullptr; find is used because operator[] would add an entry.
ui::TextBox* SaleCalcWindow::box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

QPushButton* SaleCalcWindow::button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

// Repaints the whole form from calc_ and the current row of DEFC, the new-price boxes included. It
// computes nothing itself, so calc_ must be up to date when it is called.
void SaleCalcWindow::show_row() {
  // Held while the code fills the boxes, so that typed does not take half-filled values back into
  // calc_.
  filling_ = true;
  store::Session& s = *cx_.session;
  kit::set_number(boxes_["pole_indeks"], trade::num(s, "DEFC", "indeks"), 0);
  boxes_["pole_kod"]->set_value(
      shell::lib::cnv_prod(cx_, trade::txt(s, "DEFC", "kod_prod"), trade::txt(s, "DEFC", "flaga")));
  boxes_["pole_nazwa"]->set_value(text::rtrim(trade::txt(s, "DEFC", "nazwa")));
  kit::set_number(boxes_["pole_cenaz"], trade::num(s, "DEFC", "cenaz"), 2);
  kit::set_number(boxes_["pole_srednia"], calc_.average_cost(), 2);
  kit::set_number(boxes_["pole_akt_pln"], calc_.cur_pln(), 2);
  kit::set_number(boxes_["pole_akt_dew"], calc_.cur_dew(), 2);
  boxes_["pole_akt_wal"]->set_value(calc_.cur_wal());
  kit::set_number(boxes_["pole_nowa_pln"], calc_.new_pln, 2);
  kit::set_number(boxes_["pole_nowa_dew"], calc_.new_dew, 2);
  boxes_["pole_nowa_wal"]->set_value(calc_.new_wal);
  labels_["lbl_kurs"]->setText(q(text::number_text(calc_.rate(), 4) + " zł"));
  kit::set_number(boxes_["pole_marza"], calc_.margin(), 2);
  const bool dew = calc_.currency_applies();
  // The red label shows which price list, złoty or currency, the net price and margin come from.
  for (auto [name, on] : {std::pair{"lbl_pln", !dew}, std::pair{"lbl_dew", dew}})
    labels_[name]->setStyleSheet(on ? "color: red; font-weight: bold;" : "");
  kit::mark(buttons_["bt_zapisz"], calc_.changed());
  if (grid_) {
    // The calculation rewrites fields of DEFC, margins among them, so the grid has to read its
    // rows again.
    grid_->refresh();
    grid_->show_current();
  }
  filling_ = false;
}

void SaleCalcWindow::typed() {
  if (filling_) return;
  const std::string wal = kit::text_of(boxes_["pole_nowa_wal"]);
  // The rate is looked up only when the symbol differs, not at each digit typed into a price.
  if (wal != calc_.new_wal) calc_.set_currency(wal);
  calc_.new_pln = kit::number_of(boxes_["pole_nowa_pln"]);
  calc_.new_dew = kit::number_of(boxes_["pole_nowa_dew"]);
  // Needs the rate and both prices set above; it decides itself which of the two prices counts.
  calc_.recompute();
  // Only the rate, the margin and the save mark are rewritten. Calling show_row here would
  // reformat the price box while the user is still typing in it.
  filling_ = true;
  labels_["lbl_kurs"]->setText(q(text::number_text(calc_.rate(), 4) + " zł"));
  kit::set_number(boxes_["pole_marza"], calc_.margin(), 2);
  kit::mark(buttons_["bt_zapisz"], calc_.changed());
  filling_ = false;
}

// load reads the current row, so DEFC must already stand on the newly chosen one. New prices left
// unsaved on the previous row are dropped.
void SaleCalcWindow::wiersz() {
  calc_.load();
  show_row();
}

// Builds on the new price held in calc_, which typed keeps in step with the boxes, so a percentage
// pressed after typing applies to the typed price.
void SaleCalcWindow::zmiana(double percent) {
  calc_.change_by(percent);
  show_row();
}

void SaleCalcWindow::zapisz() {
  // Takes the boxes over once more and recomputes, so that save works with the prices on screen
  // and a margin that belongs to them.
  typed();
  calc_.save();
  // save has loaded the row again, so this shows the stored prices as current and clears the mark
  // on the save button.
  show_row();
}

}  // namespace qel::prices
