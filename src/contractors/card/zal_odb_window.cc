/*
 * Lists one customer's advances in a modal window, where a new one can be entered and an existing
 * one deleted. The window is in one of two modes, showing the chosen row with locked fields or
 * entering a new advance, and entry switches between them. fill builds rows_ and the grid in the
 * same order, so a grid row number is an index into rows_. Saving and deleting end in fill, which
 * reads the advances again and returns the window to showing.
 */
#include "contractors/card/zal_odb_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "contractors/card/card_grid.h"
#include "data/console/has_windows.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

// The number is formatted 16 places wide and the leading padding taken off: 1250.5 gives
// "1250.50".
std::string amount(double v) {
  return text::ltrim(text::str(v, 16, 2));
}

// An advance without a currency counts as home currency. The answer decides in show_advance
// whether kwota or kwota_dew is displayed.
bool home(const std::string& w) {
  const std::string t = text::alltrim(w);
  return t.empty() || t == "PLN" || t == "ZLP";
}

// Blank name fields are skipped, so "Alfa", "" and "Beta" give "Alfa Beta" with a single space. A
// customer that is not found leaves only the number in brackets.
std::string caption(Context& cx, double kd) {
  store::Session& s = *cx.session;
  std::string names;
  if (store::WorkArea* odb = shell::lib::open_area(s, "ODB")) {
    shell::lib::RecordGuard back(s, "ODB");
    if (shell::lib::seek_in(s, *odb, Value(text::str(kd, 6)), 1))
      for (const char* f : {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4"}) {
        const std::string n = text::alltrim(trade::txt(s, "ODB", f));
        if (!n.empty()) names += (names.empty() ? "" : " ") + n;
      }
  }
  return "[" + trade::int_text(kd) + "]   " + names;
}

}  // namespace

ZalOdbWindow::ZalOdbWindow(Context& cx, double kd, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), kd_(kd) {
  setObjectName("zal_odb");
  setWindowTitle(QString::fromStdString(caption(cx_, kd_)));
  set_escape_closes(true);
  date_boxes({"pole_data"});
  auto* lay = new QGridLayout(this);
  list_ = card_grid(this, "lista", {"Data", "Kwota zł", "Opis", "Status"});
  lay->addWidget(list_, 0, 0, 1, 4);
  labelled_box(lay, "pole_data", "Data:", 1, 0, 10);
  labelled_box(lay, "pole_kwota", "Kwota zaliczki:", 1, 2, 9);
  labelled_box(lay, "pole_waluta", nullptr, 2, 2, 3)->set_upper(true);
  labelled_box(lay, "pole_opis", "Opis:", 2, 0, 50);
  labelled_box(lay, "pole_status", nullptr, 3, 0, 120);
  const std::pair<const char*, const char*> buttons[] = {{"bt_nowa", "Nowa zaliczka"},
                                                         {"bt_zapisz", "Zapisz zaliczkę"},
                                                         {"bt_usun", "Usuń dyspozycję"},
                                                         {"bt_rezygnacja", "Rezygnacja"}};
  for (int i = 0; i < 4; ++i) page_button(lay, buttons[i].first, buttons[i].second, 4, i);
  connect(button("bt_nowa"), &QPushButton::clicked, this, [this] { nowa(); });
  connect(button("bt_zapisz"), &QPushButton::clicked, this, [this] { zapisz(); });
  connect(button("bt_usun"), &QPushButton::clicked, this, [this] { usun(); });
  connect(button("bt_rezygnacja"), &QPushButton::clicked, this, [this] { reject(); });
  // textEdited fires for typing but not for setText, so the replacement does not call this handler
  // again.
  connect(box("pole_kwota"), &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t.contains(',')) box("pole_kwota")->setText(QString(t).replace(',', '.'));
  });
  connect(list_, &QTableWidget::currentCellChanged, this,
          [this](int r, int, int, int) { show_advance(r); });
  fill();
  set_front_control(list_);
}

void ZalOdbWindow::fill() {
  rows_ = customer_advances(cx_, kd_);
  std::vector<std::vector<std::string>> rows;
  for (const Advance& a : rows_)
    rows.push_back({text::dtoc(a.data), amount(a.kwota), a.opis,
                    advance_status_name(a.status) + "  (" + text::alltrim(a.waluta) + ")"});
  fill_grid(list_, rows, std::vector<QColor>(rows.size(), QColor(240, 240, 240)));
  // Row 0 is made current with signals blocked, so show_advance runs once, from the call below,
  // which also clears the fields of an empty list by passing -1.
  if (!rows_.empty()) {
    QSignalBlocker block(list_);
    list_->setCurrentCell(0, 0);
  }
  show_advance(rows_.empty() ? -1 : 0);
}

// Works on a copy of the advance, so clearing the invoice leaves rows_ as read. entry(false) does
// not touch bt_usun when leaving entry mode; the last line here sets it, on only for status BLK.
// Choosing a row during entry drops what was typed.
void ZalOdbWindow::show_advance(int row) {
  entry(false);
  const bool any = row >= 0 && row < static_cast<int>(rows_.size());
  Advance a = any ? rows_[static_cast<size_t>(row)] : Advance{};
  // Unlike the card, the settling invoice is not shown here.
  a.faktura = a.magazyn = 0;
  box("pole_data")->set_value(any ? text::dtoc(a.data) : "");
  box("pole_opis")->set_value(a.opis);
  box("pole_kwota")->set_value(any ? amount(home(a.waluta) ? a.kwota : a.kwota_dew) : "");
  box("pole_waluta")->set_value(a.waluta);
  box("pole_status")->set_value(any ? advance_status_line(a) : "");
  button("bt_usun")->setEnabled(any && text::rtrim(a.status) == "BLK");
}

// Turning entry on disables deletion, but turning it off does not bring it back: that depends on
// the row's status, which show_advance checks.
void ZalOdbWindow::entry(bool on) {
  for (const char* n : {"pole_data", "pole_kwota", "pole_waluta", "pole_opis"})
    box(n)->setReadOnly(!on);
  button("bt_nowa")->setEnabled(!on);
  button("bt_zapisz")->setEnabled(on);
  if (on) button("bt_usun")->setEnabled(false);
}

void ZalOdbWindow::nowa() {
  entry(true);
  box("pole_data")->set_value(text::dtoc(cx_.clock().today()));
  box("pole_kwota")->set_value("0.00");
  box("pole_waluta")->set_value("PLN");
  box("pole_opis")->set_value("Zaliczka na zakup towarów");
  box("pole_status")->set_value("niepotwierdzona");
  box("pole_kwota")->setFocus();
}

void ZalOdbWindow::zapisz() {
  std::string t = box("pole_kwota")->value();
  for (char& c : t)
    if (c == ',') c = '.';
  // A date that cannot be read is passed on as an empty Date, and an amount that does not start
  // with a number as 0.
  const std::string refused = register_order_advance(
      cx_, kd_, text::ctod(box("pole_data")->value()).value_or(Date()), std::atof(t.c_str()),
      text::upper(box("pole_waluta")->value()), box("pole_opis")->value());
  // The refusal is split at its first bar: "a|b" becomes tell("a", "b"). Without a bar, find gives
  // npos, npos + 1 wraps to 0 and both arguments get the whole text. Returning before fill keeps
  // the typed values and entry mode.
  if (!refused.empty()) {
    const size_t bar = refused.find('|');
    if (cx_.dialogs) cx_.dialogs->tell(refused.substr(0, bar), refused.substr(bar + 1));
    return;
  }
  fill();
}

void ZalOdbWindow::usun() {
  const int r = list_->currentRow();
  if (r < 0 || r >= static_cast<int>(rows_.size())) return;
  delete_advance(cx_, rows_[static_cast<size_t>(r)].rekord);
  fill();
}

void register_zal_odb(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "zal_odb", [](Context& cx, A a) -> QWidget* {
    return new ZalOdbWindow(cx, Args(a).number(0));
  });
  // The window lives on the stack: exec_modal holds the call until it closes, and the result is
  // true whatever was done in it.
  r.add("zal_odb", [](Context& cx, A a) -> Value {
    if (!data::has_windows()) return Value(true);  // nothing is done at its opening
    ZalOdbWindow w(cx, Args(a).number(0));
    if (cx.windows) cx.windows->adopt(&w);
    w.exec_modal();
    return Value(true);
  });
}

}  // namespace qel::contractors
