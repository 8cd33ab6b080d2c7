/*
 * Browses the customs tariffs in CLA and lets the user pick, correct or add one. The grid moves
 * the table's current row, and przegladaj copies that row into the boxes and makes them read-only.
 * nowy_wpis and skoryguj open the boxes for typing, zapamietaj saves them through save_tariff and
 * returns to browsing, and wybierz hands the current row to the caller. The current row of CLA is
 * thus the state shared by the grid, the boxes and the choice.
 */
#include "prices/tariff_window.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "prices/form_kit.h"
#include "prices/price_type.h"
#include "prices/tariffs.h"
#include "prices/vat_rates.h"
#include "trade/trade_env.h"

namespace qel::prices {

using kit::q;

TariffWindow::TariffWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.always_on_top = true}), cx_(cx) {
  setObjectName("get_tr");
  setWindowTitle("Taryfy celne");
  auto* outer = new QVBoxLayout(this);
  // Done before the grid exists, so that the window opens on the row of the last chosen code.
  open_tariffs(cx);
  if (trade::is_open(*cx.session, "CLA")) {
    // Order 1 is the one the code lookups in CLA use, so the grid lists the rows by code.
    if (store::WorkArea* wa = cx.session->area(cx.session->area_of("CLA")))
      cx.session->set_order(*wa, 1);
    source_ = std::make_unique<ui::AliasGridSource>(cx, "CLA");
    grid_ = new ui::GridView(*source_, this);
    grid_->setObjectName("Grid1");
    grid_->set_columns(
        {source_->column("taryfa", "Taryfa", 100), source_->column("opis", "Opis", 260),
         source_->column("stawka", q("Cło %"), 60), source_->column("stawka_2", "Pod.gran.%", 70),
         source_->column("podatek", "Akcyza %", 70)});
    grid_->setMinimumSize(600, 240);
    outer->addWidget(grid_);
    // Moving to another row reloads the boxes, which drops anything typed and not saved.
    connect(grid_, &ui::GridView::row_changed, this, [this] { przegladaj(); });
    connect(grid_, &ui::GridView::row_activated, this, [this] { wybierz(); });
  }
  auto* g = new QGridLayout();
  outer->addLayout(g);
  const std::pair<const char*, const char*> fields[] = {{"pole_taryfa", "Taryfa"},
                                                        {"pole_opis", "Opis"},
                                                        {"pole_clo", "Cło"},
                                                        {"pole_podgr", "Pod.gr."},
                                                        {"pole_akcyza", "Akcyza:"}};
  int row = 0;
  for (auto [name, caption] : fields) {
    kit::label(g, std::string("lbl_") + name, caption, row, 0);
    boxes_[name] = kit::box(g, name, row, 1);
    ++row;
  }
  // Four, two, two and one digits with three dots make 12 characters, the length to which codes
  // are padded for the lookup.
  boxes_["pole_taryfa"]->setInputMask("9999.99.99.9");
  const std::tuple<const char*, const char*, void (TariffWindow::*)()> acts[] = {
      {"bt_nowy", "Nowy wpis", &TariffWindow::nowy_wpis},
      {"bt_usun", "Usuń wpis", nullptr},
      {"bt_zapamietaj", "Zapamiętaj", &TariffWindow::zapamietaj},
      {"bt_skoryguj", "Skoryguj", &TariffWindow::skoryguj},
      {"bt_koniec", "Koniec", nullptr}};
  int col = 0;
  for (auto [name, caption, act] : acts) {
    buttons_[name] = kit::button(g, name, caption, row, col++);
    // Entries with a null act are not connected here; bt_koniec gets its reject just below.
    if (act)
      connect(buttons_[name], &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  }
  connect(buttons_["bt_koniec"], &QPushButton::clicked, this, [this] { reject(); });
  set_escape([] {});  // Esc does nothing
  // Has to follow the loops above: it writes to the boxes, and mode reaches into buttons_, where a
  // missing name would give a null pointer.
  przegladaj();
  buttons_["bt_usun"]->setEnabled(false);
}

TariffWindow::~TariffWindow() = default;

ui::TextBox* TariffWindow::box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

QPushButton* TariffWindow::button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

// Switches between browsing and typing. Saving and starting a new entry exclude each other, so a
// second nowy_wpis cannot wipe a half-typed one.
void TariffWindow::mode(bool edit) {
  for (auto& [name, b] : boxes_) b->setReadOnly(!edit);
  buttons_["bt_zapamietaj"]->setEnabled(edit);
  buttons_["bt_nowy"]->setEnabled(!edit);
}

void TariffWindow::przegladaj() {
  Tariff t = current_tariff(cx_);
  boxes_["pole_taryfa"]->set_value(t.taryfa);
  boxes_["pole_opis"]->set_value(text::rtrim(t.opis));
  kit::set_number(boxes_["pole_clo"], t.stawka, 2);
  kit::set_number(boxes_["pole_podgr"], t.stawka_2, 2);
  kit::set_number(boxes_["pole_akcyza"], t.podatek, 2);
  mode(false);
}

void TariffWindow::skoryguj() {
  mode(true);
}

// Clears the boxes without touching the table; a row is added at the earliest when zapamietaj
// runs.
void TariffWindow::nowy_wpis() {
  boxes_["pole_taryfa"]->set_value("");
  boxes_["pole_opis"]->set_value("");
  for (const char* n : {"pole_clo", "pole_podgr", "pole_akcyza"}) kit::set_number(boxes_[n], 0, 2);
  mode(true);
  boxes_["pole_taryfa"]->setFocus();
}

void TariffWindow::zapamietaj() {
  std::string code = kit::text_of(boxes_["pole_taryfa"]);
  // An empty masked box still returns its three dots. Left as they are, they would count as a code
  // and get past the check for an entry with neither code nor description.
  if (text::alltrim(code) == "...") code.clear();
  Tariff t{code, kit::text_of(boxes_["pole_opis"]), kit::number_of(boxes_["pole_clo"]),
           kit::number_of(boxes_["pole_podgr"]), kit::number_of(boxes_["pole_akcyza"])};
  // After a refusal the boxes stay open with the typed values, ready to be corrected.
  if (!save_tariff(cx_, t)) return;
  buttons_["bt_usun"]->setEnabled(true);
  buttons_["bt_skoryguj"]->setEnabled(true);
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
    grid_->setFocus();
  }
  // Reads the saved row back from the table, so the boxes show what was stored, and ends the
  // typing mode.
  przegladaj();
}

// The result variables are set before accept, so they are ready when the caller gets control back.
void TariffWindow::wybierz() {
  choose_tariff(cx_);
  accept();
}

}  // namespace qel::prices
