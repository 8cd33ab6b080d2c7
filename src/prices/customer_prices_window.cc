/*
 * Builds the ceny_spec window and keeps the customer boxes, the price grid and the item boxes in
 * step with prices_. Rows reach the grid by way of the work cursor CS_LIST, which fill() empties
 * and refills, so the grid is not tied to the shared table itself. The button handlers read the
 * boxes or the cursor's current row, hand the values to prices_, and refill the list after a
 * change of customer or price. The constructor makes the cursor before the grid source, and the
 * boxes before the first show_item() and show_customer().
 */
#include "prices/customer_prices_window.h"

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
#include "prices/list_cursor.h"
#include "shell/lib/producer_code.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

using kit::q;

// The one name that ties together the cursor, the grid source, fill(), usun() and the destructor.
constexpr const char* kSpecialList = "CS_LIST";

}  // namespace

SpecialWindow::SpecialWindow(Context& cx, double ktr, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), prices_(cx, ktr) {
  setObjectName("ceny_spec");
  setWindowTitle("Ceny specjalne");
  set_escape_closes(true);
  date_boxes({"pole_od", "pole_do"});
  auto* outer = new QVBoxLayout(this);
  auto* top = new QGridLayout();
  outer->addLayout(top);
  kit::label(top, "lbl_kontrahent", "Kontrahent:", 0, 0);
  boxes_["pole_kontrahent"] = kit::box(top, "pole_kontrahent", 0, 1);
  klient_ = kit::button(top, "bt_klient", "?", 0, 2);
  connect(klient_, &QPushButton::clicked, this, [this] { klient(); });
  const char* names[] = {"pole_nazwa_1", "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4",
                         "pole_nip"};
  const char* caps[] = {"", "", "Kod poczt./Miasto:", "Adres:", "NIP"};
  // Grid row 0 holds the customer code, so the five boxes take rows 1 to 5, with pole_nip on row
  // 5.
  for (int i = 0; i < 5; ++i) {
    kit::label(top, std::string("lbl_") + names[i], caps[i], 1 + i, 0);
    boxes_[names[i]] = kit::box(top, names[i], 1 + i, 1, 0, 2);
  }
  // fill() writes to these fields by name, so a column added here needs its value there. The
  // registration time and user are not part of the list.
  store::Structure f = {fd("KONTRAHENT", 'N', 6), fd("INDEKS", 'N', 8),    fd("NAZWA", 'C', 50),
                        fd("KOD_PROD", 'C', 20),  fd("CENAS", 'N', 11, 3), fd("WALUTA_S", 'C', 3),
                        fd("CENAR", 'N', 11, 3),  fd("WALUTA_R", 'C', 3),  fd("DATA_STR", 'D', 8),
                        fd("DATA_WAZ", 'D', 8)};
  fresh_cursor(cx, kSpecialList, f);
  source_ = std::make_unique<ui::AliasGridSource>(cx, kSpecialList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns(
      {source_->column("kontrahent", "Kontrahent", 70), source_->column("indeks", "Indeks", 70),
       source_->column("nazwa", "Nazwa", 160), source_->column("kod_prod", "Oznaczenie", 110),
       source_->column("cenas", "Cena det.", 80), source_->column("waluta_s", "Wal.", 40),
       source_->column("cenar", "Cena hurt..", 80), source_->column("waluta_r", "Waluta", 40),
       source_->column("data_str", "Data od", 80), source_->column("data_waz", "Data do", 80)});
  grid_->setMinimumSize(760, 220);
  outer->addWidget(grid_);
  connect(grid_, &ui::GridView::header_clicked, this, [this](int col) {
    // Only header numbers 1 and 2 reorder the list. The number is kept in order_ and passed to
    // rows() as it is, and the export uses it too.
    if (col == 1 || col == 2) {
      order_ = col;
      fill();
    }
  });
  auto* g = new QGridLayout();
  outer->addLayout(g);
  const std::pair<const char*, const char*> item[] = {{"pole_indeks", "Indeks"},
                                                      {"pole_tnazwa", "Nazwa"},
                                                      {"pole_tnazwa_brd", ""},
                                                      {"pole_kod", "Oznaczenie:"},
                                                      {"pole_jm", "Jedn.m."},
                                                      {"pole_vat", "VAT %"},
                                                      {"pole_cenas", "Cena detaliczna"},
                                                      {"pole_cenar", "Cena hurtowa"},
                                                      {"pole_od", "Termin od:"},
                                                      {"pole_do", "do:"}};
  // Ends at 10 after the ten entries, and the buttons further down take that value as their grid
  // row.
  int row = 0;
  for (auto [name, caption] : item) {
    kit::label(g, std::string("lbl_") + name, caption, row, 0);
    boxes_[name] = kit::box(g, name, row, 1);
    ++row;
  }
  // These boxes only display what the customer and item lookups return. pole_cenar is not among
  // them because show_item() locks or opens it for each item.
  for (const char* n :
       {"pole_kontrahent", "pole_nazwa_1", "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4",
        "pole_nip", "pole_tnazwa", "pole_tnazwa_brd", "pole_kod", "pole_jm", "pole_vat"})
    boxes_[n]->setReadOnly(true);
  QPushButton* tow = kit::button(g, "bt_towar", "?", 0, 2);
  connect(tow, &QPushButton::clicked, this, [this] { towar(); });
  connect(boxes_["pole_indeks"], &ui::TextBox::left, this, [this] { indeks_wpisany(); });
  waluta_ = new QComboBox();
  waluta_->setObjectName("pole_waluta");
  waluta_->setEditable(true);
  // The array counts from 1. Without it the list stays empty, but the box is editable, so a
  // currency can still be typed.
  if (const auto* a = cx.vars->array("tb_wal"))
    for (size_t i = 1; i <= a->rows(); ++i) waluta_->addItem(q(a->item(i)->text()));
  waluta_->setCurrentText("ZLP");
  // Row 6 is that of pole_cenas, so the currency stands beside the retail price; an entry inserted
  // above it in the item table would break the match.
  g->addWidget(waluta_, 6, 2);
  // The period offered runs 30 days ahead: opened on 1 March, the window proposes 1 March to 31
  // March.
  const Date today = cx.clock().today();
  boxes_["pole_od"]->set_value(text::dtoc(today));
  boxes_["pole_do"]->set_value(text::dtoc(today.plus_days(30)));
  const std::tuple<const char*, const char*, void (SpecialWindow::*)()> acts[] = {
      {"bt_dodaj", "Dodaj", &SpecialWindow::dodaj},
      {"bt_usun", "Usuń", &SpecialWindow::usun},
      {"bt_eksport", "Eksport cen", &SpecialWindow::eksport},
      {"bt_koniec", "Koniec", nullptr}};
  int col = 0;
  for (auto [name, caption, act] : acts) {
    QPushButton* b = kit::button(g, name, caption, row, col++);
    // The init-capture gives the lambda its own copy of act, which it needs because the loop
    // variable is gone by the time the button is clicked.
    if (act) connect(b, &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
    if (std::string(name) == "bt_koniec")
      connect(b, &QPushButton::clicked, this, [this] { reject(); });
    if (std::string(name) == "bt_eksport") b->setToolTip(q("eksport do: " + prices_.export_path()));
  }
  // Index 0 is not looked up, so this starts the item boxes empty, with VAT 22 and the wholesale
  // price locked.
  show_item(prices_.item(0));
  show_customer();
  fill();
}

// Closes the cursor opened by the constructor, which would otherwise stay open in the session
// after the window is gone.
SpecialWindow::~SpecialWindow() {
  close_alias(cx_, kSpecialList);
}

// Uses find because operator[] would insert a null entry for an unknown name and cannot be called
// on a const map.
ui::TextBox* SpecialWindow::box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

void SpecialWindow::show_customer() {
  kit::set_number(boxes_["pole_kontrahent"], prices_.customer(), 0);
  const char* names[] = {"pole_nazwa_1", "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4",
                         "pole_nip"};
  // The box names must stay in the order of names(), since the two are matched by position.
  for (int i = 0; i < 5; ++i) boxes_[names[i]]->set_value(text::rtrim(prices_.names()[i]));
}

void SpecialWindow::show_item(const ItemShown& it) {
  kit::set_number(boxes_["pole_indeks"], it.indeks, 0);
  boxes_["pole_tnazwa"]->set_value(text::rtrim(it.nazwa));
  boxes_["pole_tnazwa_brd"]->set_value(text::rtrim(it.nazwa_brd));
  boxes_["pole_kod"]->set_value(text::rtrim(it.kod_prod));
  boxes_["pole_jm"]->set_value(text::rtrim(it.jedn_miary));
  kit::set_number(boxes_["pole_vat"], it.vat, 0);
  // The price is zeroed as well as locked, so a figure typed for the previous item cannot be
  // passed on by dodaj() for an item without a card.
  if (!it.wholesale) kit::set_number(boxes_["pole_cenar"], 0, 3);
  boxes_["pole_cenar"]->setReadOnly(!it.wholesale);
}

// Rebuilds the whole list, so the grid returns to the first row and the earlier position is not
// kept.
void SpecialWindow::fill() {
  store::Session& s = *cx_.session;
  s.zap(kSpecialList);
  for (const SpecialPrice& p : prices_.rows(order_)) {
    s.append_blank(kSpecialList);
    s.replace(kSpecialList, {{"kontrahent", Value(p.kontrahent, 0)},
                             {"indeks", Value(p.indeks, 0)},
                             {"nazwa", Value(p.nazwa)},
                             {"kod_prod", Value(p.kod_prod)},
                             {"cenas", Value(p.cenas, 3)},
                             {"waluta_s", Value(p.waluta_s)},
                             {"cenar", Value(p.cenar, 3)},
                             {"waluta_r", Value(p.waluta_r)},
                             {"data_str", Value(p.data_str)},
                             {"data_waz", Value(p.data_waz)}});
  }
  s.go_top(kSpecialList);
  grid_->refresh();
  grid_->show_current();
}

// Sets the customer by code, without the picker; an unknown code still becomes the current one and
// gives its own, possibly empty, list.
void SpecialWindow::ustaw_klienta(double code) {
  prices_.set_customer(code);
  show_customer();
  fill();
  klient_->setFocus();
}

void SpecialWindow::klient() {
  // Off while the picker runs, so a second click cannot start another one.
  klient_->setEnabled(false);
  prices_.pick_customer();
  show_customer();
  fill();
  klient_->setEnabled(true);
  grid_->setFocus();
}

void SpecialWindow::indeks_wpisany() {
  show_item(prices_.item(kit::number_of(boxes_["pole_indeks"])));
}

void SpecialWindow::towar() {
  // Starts from the index now in the box, not from the item last shown, so pick_item() compares
  // the choice with what the user sees.
  ItemShown it = prices_.item(kit::number_of(boxes_["pole_indeks"]));
  if (!prices_.pick_item(it)) return;
  show_item(it);
  // a picked item is priced next; none leaves the index to be typed
  boxes_[it.indeks != 0 ? "pole_cenas" : "pole_indeks"]->setFocus();
}

void SpecialWindow::dodaj() {
  auto from = text::ctod(kit::text_of(boxes_["pole_od"]));
  auto to = text::ctod(kit::text_of(boxes_["pole_do"]));
  // A date that cannot be read is passed on as an empty Date. The list is refilled only when add()
  // reports success; after a refusal the boxes keep what was typed.
  if (prices_.add(kit::number_of(boxes_["pole_indeks"]), kit::number_of(boxes_["pole_cenas"]),
                  kit::number_of(boxes_["pole_cenar"]), waluta_->currentText().toStdString(),
                  from ? *from : Date(), to ? *to : Date())) {
    fill();
    grid_->setFocus();
  }
}

void SpecialWindow::usun() {
  store::Session& s = *cx_.session;
  // Covers the empty list, where there is no current row to delete.
  if (s.eof(kSpecialList)) return;
  // Only the fields that remove() needs for its key and question are filled. The customer comes
  // from the row, not from the window, so a row can also be deleted while every customer is
  // listed.
  SpecialPrice p;
  p.kontrahent = trade::num(s, kSpecialList, "kontrahent");
  p.indeks = trade::num(s, kSpecialList, "indeks");
  p.nazwa = trade::txt(s, kSpecialList, "nazwa");
  p.kod_prod = trade::txt(s, kSpecialList, "kod_prod");
  p.cenas = trade::num(s, kSpecialList, "cenas");
  p.waluta_s = trade::txt(s, kSpecialList, "waluta_s");
  if (prices_.remove(p)) fill();
}

void SpecialWindow::eksport() {
  prices_.export_file(order_);
}

}  // namespace qel::prices
