/*
 * Lets the user list, type, save and delete exchange rates, working on a named cursor that fill
 * loads from listed_rates and the grid reads through source_. A row change copies the cursor's
 * current row into the boxes; zapisz and usun read the boxes back and hand them to save_rate or
 * delete_rate. Closing goes through finish, which does its work once, whether koniec or the
 * destructor gets there first.
 */
#include "prices/tab_kur_window.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "prices/form_kit.h"
#include "prices/rate_cursor.h"
#include "prices/rate_table.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

using kit::q;

// Alias of the window's work cursor; filling, showing and closing it all depend on this one name.
constexpr const char* kRateList = "TK_LIST";

}  // namespace

RateWindow::RateWindow(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("tab_kur");
  date_boxes({"pole_data"});
  setWindowTitle(q("Tabela kursów"));
  set_escape([this] { koniec(); });
  auto* outer = new QVBoxLayout(this);
  // The cursor has to be made before the check and the grid source below look for its alias. grid_
  // is still null here, so fill skips the redraw.
  fill(false);
  if (cx.session->area_of(kRateList)) {
    source_ = std::make_unique<ui::AliasGridSource>(cx, kRateList);
    grid_ = new ui::GridView(*source_, this);
    grid_->setObjectName("Grid1");
    grid_->set_columns({source_->column("data", "Data", 80),
                        source_->column("waluta", "Waluta", 50),
                        source_->column("kurs_kd", "Kupno dewiz", 100),
                        source_->column("kurs_sd", "Sprzed.dewiz", 100),
                        source_->column("kurs_sr", q("Kurs średni."), 100),
                        source_->column("tabela", "Tabela", 110)});
    grid_->setMinimumSize(600, 240);
    outer->addWidget(grid_);
    connect(grid_, &ui::GridView::row_changed, this, [this] { wiersz(); });
    connect(grid_, &ui::GridView::header_clicked, this, [this](int col) {
      // Columns count from 1: a click on the second, Waluta, lists by currency, a click on the
      // first, Data, passes false, and the other headers do nothing.
      if (col == 1 || col == 2) fill(col == 2);
    });
  }
  auto* g = new QGridLayout();
  outer->addLayout(g);
  const std::pair<const char*, const char*> fields[] = {
      {"pole_data", "Data"},   {"pole_waluta", "Waluta:"},    {"pole_tabela", "Tabela"},
      {"pole_kupno", "Kupno"}, {"pole_sprzedaz", "Sprzedaż"}, {"pole_sredni", "Kurs średni"}};
  int row = 0;
  for (auto [name, caption] : fields) {
    kit::label(g, std::string("lbl_") + name, caption, row, 0);
    boxes_[name] = kit::box(g, name, row, 1);
    ++row;
  }
  boxes_["pole_data"]->set_value(text::dtoc(cx.clock().today()));
  boxes_["pole_waluta"]->set_upper(true);
  boxes_["pole_waluta"]->set_width_chars(3);
  for (const char* n : {"pole_kupno", "pole_sprzedaz", "pole_sredni"})
    kit::set_number(boxes_[n], 0, 8);
  const std::tuple<const char*, const char*, void (RateWindow::*)()> acts[] = {
      {"bt_zapisz", "Zapisz ", &RateWindow::zapisz},
      {"bt_usun", "usuń", &RateWindow::usun},
      {"bt_nbp", "Pokaż pełną tabelę NBP", &RateWindow::pelna_tabela},
      {"bt_koniec", "Koniec", &RateWindow::koniec}};
  int col = 0;
  for (auto [name, caption, act] : acts) {
    // The six fields took rows 0 to 5, so the buttons stand in row 6, columns 0 to 3, and the
    // check boxes below in row 7.
    QPushButton* b = kit::button(g, name, caption, row, col++);
    // act is copied into the lambda, since the click comes after the loop variable is gone.
    connect(b, &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  }
  auto_ = kit::check(g, "chk_auto", "pobieranie automat.", row + 1, 0, 2);
  cennik_ = kit::check(g, "chk_cennik", "wykorzystuj tabelę do liczenia cen", row + 1, 2, 2);
  // Both switches are shown before toggled is connected; the other way round, opening the window
  // with a switch on would write the setting back.
  auto_->setChecked(text::alltrim(trade::var_text(cx, "wal_auto")) == "T");
  cennik_->setChecked(text::alltrim(trade::var_text(cx, "wal_cennik")) == "T");
  connect(auto_, &QCheckBox::toggled, this,
          [this](bool on) { set_rate_switch(cx_, "wal_auto", on); });
  connect(cennik_, &QCheckBox::toggled, this,
          [this](bool on) { set_rate_switch(cx_, "wal_cennik", on); });
}

// Covers a window destroyed without koniec; after koniec, closed_ turns this call into nothing.
RateWindow::~RateWindow() {
  finish();
}

// Looks up with find, so an unknown name gives null and adds no empty entry to the map.
ui::TextBox* RateWindow::box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

// The cursor is loaded first, then the grid redraws from it; without a grid the cursor is still
// filled.
void RateWindow::fill(bool by_currency) {
  fill_rate_cursor(cx_, kRateList, listed_rates(cx_, by_currency));
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
  }
}

void RateWindow::wiersz() {
  store::Session& s = *cx_.session;
  // With no cursor, or no current row in it, the boxes keep what they hold.
  if (!s.area_of(kRateList) || s.eof(kRateList)) return;
  boxes_["pole_data"]->set_value(text::dtoc(trade::val(s, kRateList, "data").date()));
  boxes_["pole_waluta"]->set_value(trade::txt(s, kRateList, "waluta"));
  boxes_["pole_tabela"]->set_value(text::rtrim(trade::txt(s, kRateList, "tabela")));
  kit::set_number(boxes_["pole_kupno"], trade::num(s, kRateList, "kurs_kd"), 8);
  kit::set_number(boxes_["pole_sprzedaz"], trade::num(s, kRateList, "kurs_sd"), 8);
  kit::set_number(boxes_["pole_sredni"], trade::num(s, kRateList, "kurs_sr"), 8);
  // These two rates have no box, so they are kept from the last row shown and zapisz passes them
  // on beside the typed values.
  kp_ = trade::num(s, kRateList, "kurs_kp");
  sp_ = trade::num(s, kRateList, "kurs_sp");
}

// Saves what the boxes hold, not the grid's row. A date that cannot be read goes to save_rate as
// an empty Date.
void RateWindow::zapisz() {
  auto d = text::ctod(kit::text_of(boxes_["pole_data"]));
  RateEntry e{kit::text_of(boxes_["pole_waluta"]),
              d ? *d : Date(),
              kit::text_of(boxes_["pole_tabela"]),
              kit::number_of(boxes_["pole_kupno"]),
              kit::number_of(boxes_["pole_sprzedaz"]),
              kit::number_of(boxes_["pole_sredni"]),
              kp_,
              sp_};
  // When the save is refused nothing is refilled, so the typed values stay in the boxes.
  if (save_rate(cx_, e)) {
    fill(true);
    if (grid_) grid_->setFocus();
  }
}

// The row to delete is named by the currency and date in the boxes, which may have been typed over
// since the row was shown. The list is refilled whatever delete_rate did.
void RateWindow::usun() {
  auto d = text::ctod(kit::text_of(boxes_["pole_data"]));
  delete_rate(cx_, kit::text_of(boxes_["pole_waluta"]), d ? *d : Date());
  fill(true);
  if (grid_) grid_->setFocus();
}

// Keeps this window disabled while the tab_nbp procedure runs, then closes it too, even when no
// such procedure is registered.
void RateWindow::pelna_tabela() {
  setEnabled(false);
  if (const Procedure* p = cx_.registry().find("tab_nbp")) {
    std::vector<Value> none;
    (*p)(cx_, none);
  }
  setEnabled(true);
  // Must be set before koniec, because finish passes it to rebuild_tb_wal; on the other ways out
  // it is still false.
  all_ = true;
  koniec();
}

void RateWindow::finish() {
  if (closed_) return;
  closed_ = true;
  rebuild_tb_wal(cx_, all_);
  close_rate_cursor(cx_, kRateList);
}

void RateWindow::koniec() {
  finish();
  // A window that is not open gets the closing work but no accept.
  if (is_open()) accept();
}

}  // namespace qel::prices
