/*
 * Lists a customer's own marks for items and lets the user add or delete them. The list and marks_
 * run in parallel, so a row number serves as the index of its mark, and fill() renews both
 * together. A new mark goes from the item picker in nowy_wpis() through the entry boxes to
 * zapamietaj(), with entry() switching the buttons between browsing and typing. After a mark is
 * stored or deleted the list is read again.
 */
#include "contractors/card/marks_page.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "contractors/card/card_grid.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "shell/lib/not_built.h"
#include "trade/documents/stock_lookups.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

// Gives the item's two register texts joined by a blank, for the list's last column and the label.
// Index 0 means no item and gives empty text without a lookup.
std::string original(Context& cx, double indeks) {
  if (indeks == 0) return {};
  return text::alltrim(trade::rej_tow(cx, indeks, "KP")) + " " +
         text::alltrim(trade::rej_tow(cx, indeks, "N"));
}

}  // namespace

// The boxes and buttons are created under object names, and the other methods find them by these
// names through box() and button(); a renamed one must be changed in both places.
MarksPage::MarksPage(Context& cx, double code, QPushButton* card_edit, QWidget* parent)
    : CardPage(cx, code, "strona_oznaczen", parent), card_edit_(card_edit) {
  auto* lay = new QGridLayout(this);
  list_ = card_grid(
      this, "lista_ozn",
      {"Indeks", "Ozn.własne", "Nazwa.własna", "Opakow.", "Jedn.miary", "Ozn.oryginalne"});
  lay->addWidget(list_, 0, 0, 1, 6);
  labelled_box(lay, "ozn_indeks", "Indeks", 1, 0, 8);
  item_ = new QLabel(this);
  item_->setObjectName("lbl_oryginal");
  lay->addWidget(item_, 1, 2, 1, 4);
  lay->addWidget(new QLabel(QString::fromUtf8("Opis własny"), this), 2, 0);
  labelled_box(lay, "ozn_oznaczenie", "Oznaczenie", 3, 0, 30);
  labelled_box(lay, "ozn_nazwa", "Nazwa", 3, 2, 50);
  labelled_box(lay, "ozn_opakowanie", "Opakowanie:", 4, 0, 11);
  labelled_box(lay, "ozn_jedn_miary", "Jedn.miary:", 4, 2, 8);
  const std::pair<const char*, const char*> buttons[] = {
      {"bt_nowy_wpis", "Nowy wpis"},
      {"bt_zapamietaj", "Zapamiętaj"},
      {"bt_usun_wpis", "Usuń wpis"},
      {"bt_ceny_spec", "Ceny specjalne"},
      {"bt_gr_rab", "Indywidualna grupa rabatowa"}};
  // Runs parallel to buttons: entry i here is the action of button i there, so both lists and the
  // loop's count of 5 change together.
  void (MarksPage::*acts[])() = {&MarksPage::nowy_wpis, &MarksPage::zapamietaj,
                                 &MarksPage::usun_wpis, &MarksPage::ceny_specjalne,
                                 &MarksPage::grupa_rabatowa};
  for (int i = 0; i < 5; ++i) {
    QPushButton* b = page_button(lay, buttons[i].first, buttons[i].second, 5, i);
    connect(b, &QPushButton::clicked, this, [this, act = acts[i]] { (this->*act)(); });
  }
  // One letter D anywhere in has_status is enough, and it must be a capital: "ABD" enables both
  // buttons, "abd" neither.
  const bool d = trade::var_text(cx_, "has_status").find('D') != std::string::npos;
  button("bt_ceny_spec")->setEnabled(d);
  button("bt_gr_rab")->setEnabled(d);
  button("bt_zapamietaj")->setEnabled(false);
  button("bt_usun_wpis")->setEnabled(false);
  // Only the new row matters. It is -1 when no cell is current, and show_mark() then clears the
  // boxes.
  connect(list_, &QTableWidget::currentCellChanged, this,
          [this](int r, int, int, int) { show_mark(r); });
}

// marks_ is replaced before the grid, so a row change signalled during the refill already looks
// into the new marks.
void MarksPage::fill() {
  marks_ = customer_marks(cx_, code_);
  std::vector<std::vector<std::string>> rows;
  for (const ItemMark& m : marks_)
    rows.push_back({trade::int_text(m.indeks), m.oznaczenie, m.nazwa,
                    text::ltrim(text::str(m.opakowanie, 10, 3)), m.jedn_miary,
                    original(cx_, m.indeks)});
  fill_grid(list_, rows, std::vector<QColor>(rows.size(), QColor(240, 240, 240)));
  if (!marks_.empty()) {
    // The selection is made silently and the boxes are filled by the direct call below. That gives
    // one refresh, even when cell 0,0 was already current and Qt would signal nothing.
    QSignalBlocker block(list_);
    list_->setCurrentCell(0, 0);
  }
  show_mark(marks_.empty() ? -1 : 0);
}

// A row outside marks_, such as -1 for an empty list, shows index "0" and an empty package size.
void MarksPage::show_mark(int row) {
  const bool any = row >= 0 && row < static_cast<int>(marks_.size());
  const ItemMark m = any ? marks_[static_cast<size_t>(row)] : ItemMark{};
  box("ozn_indeks")->set_value(any ? text::str(m.indeks, 8) : "0");
  item_->setText(ui::q(original(cx_, m.indeks)));
  box("ozn_oznaczenie")->set_value(m.oznaczenie);
  box("ozn_nazwa")->set_value(m.nazwa);
  box("ozn_opakowanie")->set_value(any ? text::ltrim(text::str(m.opakowanie, 10, 3)) : "");
  box("ozn_jedn_miary")->set_value(m.jedn_miary);
}

// Switches between typing a mark and browsing. The index box is not among those opened, since the
// item comes from the picker. The card's own edit button goes off while a mark is typed;
// card_edit_ may be null.
void MarksPage::entry(bool on) {
  for (const char* n : {"ozn_oznaczenie", "ozn_nazwa", "ozn_opakowanie", "ozn_jedn_miary"})
    box(n)->setReadOnly(!on);
  button("bt_nowy_wpis")->setEnabled(!on);
  button("bt_zapamietaj")->setEnabled(on);
  button("bt_usun_wpis")->setEnabled(!on);
  if (card_edit_) card_edit_->setEnabled(!on);
}

void MarksPage::nowy_wpis() {
  // The picker answers through this variable. It is zeroed first, so a picker closed without a
  // choice leaves 0 and not the item of an earlier call.
  trade::set_var(cx_, "glob_indeks", Value(0));
  shell::lib::run_or_tell(cx_, "get_tow", {Value(1), Value("X")});
  const double ind = trade::var_num(cx_, "glob_indeks");
  if (ind == 0) return;
  const ItemMark m = proposed_mark(cx_, ind);
  // The box carries the index until zapamietaj() reads it back: 123 goes in as "     123", and
  // atof skips the leading blanks.
  box("ozn_indeks")->set_value(text::str(ind, 8));
  item_->setText(ui::q(original(cx_, ind)));
  box("ozn_oznaczenie")->set_value(m.oznaczenie);
  box("ozn_nazwa")->set_value(m.nazwa);
  // The package size starts at one whatever the proposal holds; the other texts come from
  // proposed_mark().
  box("ozn_opakowanie")->set_value("1.000");
  box("ozn_jedn_miary")->set_value(m.jedn_miary);
  entry(true);
  box("ozn_oznaczenie")->setFocus();
}

void MarksPage::zapamietaj() {
  ItemMark m;
  m.indeks = std::atof(box("ozn_indeks")->value().c_str());
  m.oznaczenie = box("ozn_oznaczenie")->value();
  m.nazwa = box("ozn_nazwa")->value();
  m.jedn_miary = box("ozn_jedn_miary")->value();
  std::string pack = box("ozn_opakowanie")->value();
  // A decimal comma is accepted: "2,5" becomes "2.5" before the conversion. Text that is no number
  // converts to 0.
  for (char& c : pack)
    if (c == ',') c = '.';
  m.opakowanie = std::atof(pack.c_str());
  // An incomplete mark ends here with entry mode still on, so the typed values remain to be
  // completed.
  if (!mark_complete(m)) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Nie mogę zarejestrować takich informacji...", "Dane niekomletne");
    return;
  }
  entry(false);
  store_mark(cx_, code_, m);
  // Reading the list again gives the new mark its record number in marks_, which usun_wpis() needs
  // to delete it.
  fill();
}

void MarksPage::usun_wpis() {
  const int r = list_->currentRow();
  // With no dialogs there is nobody to answer the question, so nothing is deleted. The row is also
  // checked against marks_, as it is -1 when nothing is selected.
  if (r < 0 || r >= static_cast<int>(marks_.size()) || !cx_.dialogs) return;
  if (!cx_.dialogs->ask_yes_no("Usunąć oznaczenie?", "Jesteś pewien?")) return;
  // Deletes by the mark's record number, not by its row; the list is renewed only when
  // delete_mark() reports success.
  if (delete_mark(cx_, marks_[static_cast<size_t>(r)].rekord)) fill();
}

// Takes the customer code of the card, not the selected mark, so it works with an empty list too.
void MarksPage::ceny_specjalne() {
  shell::lib::run_or_tell(cx_, "ceny_spec", {Value(code_, 0)});
}

void MarksPage::grupa_rabatowa() {
  shell::lib::run_or_tell(cx_, "gr_rab", {Value("R"), Value(code_, 0)});
}

}  // namespace qel::contractors
