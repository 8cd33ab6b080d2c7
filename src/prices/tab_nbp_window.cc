/*
 * Shows the rates held in TAB_KUR for one currency or for all of them, and drives NbpRates to
 * refresh and export them. fill copies the matching rows into a work cursor that the grid reads,
 * and a row change sends the current row to the detail labels. The current currency and the period
 * live in rates_; the buttons and date boxes mirror them, so captions are set before wybierz
 * compares them with the currency.
 */
#include "prices/tab_nbp_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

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

constexpr const char* kNbpList = "TB_NBP";

// Text that is no date gives an empty Date, which odswiez tests for.
Date typed_date(const ui::TextBox* b) {
  auto d = text::ctod(b->value());
  return d ? *d : Date();
}

// Collects the rows of one currency, or all rows for an empty symbol, and sorts them in memory. A
// table that is not open gives an empty list.
std::vector<RateEntry> every_rate(Context& cx, const std::string& symbol) {
  std::vector<RateEntry> out;
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(s.area_of("TAB_KUR"));
  if (!wa) return out;
  // The scan works on TAB_KUR, so the guard puts the caller's work area back on leaving.
  store::AreaGuard back(s);
  s.scan(*wa, [&] {
    RateEntry e{trade::txt(s, "TAB_KUR", "waluta"),  trade::val(s, "TAB_KUR", "data").date(),
                trade::txt(s, "TAB_KUR", "tabela"),  trade::num(s, "TAB_KUR", "kurs_kd"),
                trade::num(s, "TAB_KUR", "kurs_sd"), trade::num(s, "TAB_KUR", "kurs_sr")};
    // The stored currency is trimmed before comparing, so padding in the field does not hide a
    // match.
    if (symbol.empty() || text::alltrim(e.waluta) == symbol) out.push_back(e);
    return true;
  });
  // Both keys run downwards: 3 May EUR comes first, then 2 May USD, then 2 May EUR. The order of
  // rows equal in both is not fixed.
  std::sort(out.begin(), out.end(), [](const RateEntry& a, const RateEntry& b) {
    return std::tie(a.data, a.waluta) > std::tie(b.data, b.waluta);
  });
  return out;
}

}  // namespace

NbpWindow::NbpWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), rates_(cx) {
  setObjectName("tab_nbp");
  setWindowTitle(q("Tabela kursów NBP"));
  set_escape([] {});  // no reaction to Esc
  rates_.open();
  auto* outer = new QVBoxLayout(this);
  auto* bg = new QGridLayout();
  outer->addLayout(bg);
  for (int k = 1; k <= kCurrencyButtons; ++k) {
    // Six buttons to a row: k = 8 gives row 7 / 6 = 1 and column 7 % 6 = 1. k counts from 1, the
    // array from 0.
    buttons_[k - 1] = kit::button(bg, "bt_w" + std::to_string(k), "", (k - 1) / 6, (k - 1) % 6);
    connect(buttons_[k - 1], &QPushButton::clicked, this, [this, k] { wybierz(k); });
  }
  // Makes the cursor before the grid source is bound to its alias; grid_ is null at this point, so
  // nothing is redrawn.
  fill(rates_.currency());
  source_ = std::make_unique<ui::AliasGridSource>(cx, kNbpList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns(
      {source_->column("data", "Data tabeli", 80), source_->column("tabela", "Tabela", 110),
       source_->column("kurs_sr", q("Średni"), 100), source_->column("kurs_kd", "Kupno", 100),
       source_->column("kurs_sd", q("Sprzedaż"), 100), source_->column("waluta", "Waluta", 50)});
  grid_->setMinimumSize(600, 200);
  outer->addWidget(grid_);
  connect(grid_, &ui::GridView::row_changed, this, [this] { wiersz(); });
  auto* g = new QGridLayout();
  outer->addLayout(g);
  const std::pair<const char*, const char*> det[] = {{"lbl_symbol", ""},
                                                     {"pole_nazwa", "Nazwa waluty"},
                                                     {"pole_numer", "Numer tabeli"},
                                                     {"pole_data", "Data tabeli"},
                                                     {"pole_kurs", "Kurs średni"}};
  int row = 0;
  for (auto [name, caption] : det) {
    kit::label(g, std::string("cap_") + name, caption, row, 0);
    details_[name] = kit::label(g, name, "", row, 1);
    ++row;
  }
  from_ = kit::box(g, "pole_od", row, 0, 10);
  to_ = kit::box(g, "pole_do", row, 1, 10);
  // The boxes start with the period held in rates_; odswiez writes them back there.
  for (auto [b, d] : {std::pair{from_, rates_.from}, std::pair{to_, rates_.to}}) {
    ui::date_box(b);
    b->set_value(text::dtoc(d));
  }
  QPushButton* refresh = kit::button(g, "bt_odswiez", "Odśwież tabelę", row + 1, 0);
  export_ = kit::button(g, "bt_eksport", "Eksport ", row + 1, 1);
  QPushButton* end = kit::button(g, "bt_rezygnacja", "Rezygnacja", row + 1, 2);
  connect(refresh, &QPushButton::clicked, this, [this] { odswiez(); });
  connect(export_, &QPushButton::clicked, this, [this] { eksport(); });
  // With no close box and Esc ignored, this button is the way out that the window itself offers.
  connect(end, &QPushButton::clicked, this, [this] { accept(); });
  // Captions come first, as wybierz finds the button to mark by its text. wybierz also needs
  // export_ and the detail labels, so both calls stand last.
  label_buttons();
  wybierz(0);
}

// The cursor was made for this window alone and is closed with it.
NbpWindow::~NbpWindow() {
  close_rate_cursor(cx_, kNbpList);
}

// Called again after each refresh, so it sets the enabled state and the font both ways; a button
// that held EUR and now holds another symbol loses its bold.
void NbpWindow::label_buttons() {
  const auto& caps = rates_.buttons();
  for (int k = 0; k < kCurrencyButtons; ++k) {
    buttons_[k]->setText(q(caps[k]));
    // A button without a caption stands for no currency and cannot be clicked.
    buttons_[k]->setEnabled(!caps[k].empty());
    QFont f = buttons_[k]->font();
    const std::string sym = text::left(text::ltrim(caps[k]), 3);
    f.setBold(sym == "EUR" || sym == "USD" || sym == "CZK" || sym == "SEK" || sym == "GBP");
    buttons_[k]->setFont(f);
  }
}

void NbpWindow::fill(const std::string& symbol) {
  fill_rate_cursor(cx_, kNbpList, every_rate(cx_, symbol));
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
  }
}

// 0 chooses the window's current currency (its opening).
void NbpWindow::wybierz(int k) {
  // The caption itself is passed to choose; any k outside the range, such as 0, leaves the
  // currency as it was.
  if (k >= 1 && k <= kCurrencyButtons) rates_.choose(buttons_[k - 1]->text().toStdString());
  const std::string sym = rates_.currency();
  for (QPushButton* b : buttons_)
    kit::mark(b, text::left(text::ltrim(b->text().toStdString()), 3) == sym);
  fill(sym);
  export_->setToolTip(q("Eksport do pliku: " + rates_.export_file().string()));
  // Called directly, so the details are filled without waiting for the grid to report a row
  // change.
  wiersz();
}

void NbpWindow::wiersz() {
  store::Session& s = *cx_.session;
  // An empty list leaves the details as they were.
  if (!s.area_of(kNbpList) || s.eof(kNbpList)) return;
  const std::string sym = text::alltrim(trade::txt(s, kNbpList, "waluta"));
  details_["lbl_symbol"]->setText(q(sym));
  const std::string name = rates_.name_of(sym);
  if (!name.empty()) details_["pole_nazwa"]->setText(q(name));
  details_["pole_numer"]->setText(q(text::rtrim(trade::txt(s, kNbpList, "tabela"))));
  details_["pole_data"]->setText(q(text::dtoc(trade::val(s, kNbpList, "data").date())));
  details_["pole_kurs"]->setText(
      q(text::number_text(trade::num(s, kNbpList, "kurs_sr"), 8) + " zł / " + sym));
}

void NbpWindow::odswiez() {
  // A date left half typed (the button clicked from the box) fetches nothing.
  for (ui::TextBox* b : {from_, to_})
    if (typed_date(b).empty()) {
      // The boxes are tested from first, so when both are bad the focus goes to pole_od. rates_ is
      // written after both have passed, so it never takes half a period from here.
      b->setFocus(Qt::OtherFocusReason);
      return;
    }
  rates_.from = typed_date(from_);
  rates_.to = typed_date(to_);
  rates_.refresh();
  // The captions are read from rates_ again after the refresh, and the list then shows all
  // currencies, not just the chosen one.
  label_buttons();
  fill("");
}

void NbpWindow::eksport() {
  rates_.export_table();
  fill("");
}

}  // namespace qel::prices
