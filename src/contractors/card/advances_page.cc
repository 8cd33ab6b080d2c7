/*
 * Lists a customer's advances and shows the chosen one in boxes below, where a new one can also be
 * entered. list_rows_ holds the advances in the order of the grid's rows, so the current row
 * number is the index into it. entry() switches the page between viewing and entering, and
 * show_advance() always returns it to viewing. Saving and deleting reload the list through fill(),
 * while a status change or a corrected invoice field updates the row in memory and its record
 * together.
 */
#include "contractors/card/advances_page.h"

#include <QCheckBox>
#include <QEvent>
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
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

std::string amount(double v) {
  // Two decimals without leading spaces: 1234.5 gives "1234.50".
  return text::ltrim(text::str(v, 16, 2));
}

// Accepts a decimal comma as well as a point, so "12,50" gives 12.5; text that does not start with
// a number gives 0.
double read_number(const std::string& s) {
  std::string t = s;
  for (char& c : t)
    if (c == ',') c = '.';
  return std::atof(t.c_str());
}

constexpr const char* kInvoiceBoxes[] = {"zal_fz_nr", "zal_fz_rk", "zal_fz_op", "zal_fz_dt"};

}  // namespace

// Builds the boxes and wires them, ending in viewing mode; the advances themselves are loaded by
// fill(). `card_edit` may be null, which entry() allows for.
AdvancesPage::AdvancesPage(Context& cx, double code, QPushButton* card_edit, QWidget* parent)
    : CardPage(cx, code, "strona_zaliczek", parent), card_edit_(card_edit) {
  auto* lay = new QGridLayout(this);
  list_ = card_grid(this, "lista_zal", {"Data", "Kwota", "Opis", "Status", "Info"});
  lay->addWidget(list_, 0, 0, 1, 8);
  labelled_box(lay, "zal_data", "Data:", 1, 0, 10);
  labelled_box(lay, "zal_kwota", "Kwota zaliczki:", 1, 2, 9);
  lay->addWidget(new QLabel(QString::fromUtf8("zł"), this), 1, 4);
  labelled_box(lay, "zal_opis", "Opis:", 2, 0, 50);
  auto* cur = new QCheckBox(QString::fromUtf8("w walucie"), this);
  cur->setObjectName("ch_waluta");
  lay->addWidget(cur, 3, 0);
  labelled_box(lay, "zal_kwota_dew", nullptr, 3, 0, 9);
  labelled_box(lay, "zal_waluta", nullptr, 3, 1, 3)->set_upper(true);
  labelled_box(lay, "zal_kurs", "kurs", 3, 3, 9);
  auto* vat0 = new QCheckBox(QString::fromUtf8("zaliczka z VAT-em 0%"), this);
  vat0->setObjectName("ch_vat0");
  lay->addWidget(vat0, 3, 5, 1, 2);
  labelled_box(lay, "zal_status", "Status:", 4, 0, 120);
  labelled_box(lay, "zal_fz_nr", "F-ra zal.:", 5, 0, 6);
  labelled_box(lay, "zal_fz_rk", nullptr, 5, 1, 2);
  labelled_box(lay, "zal_fz_op", nullptr, 5, 2, 3);
  labelled_box(lay, "zal_fz_dt", nullptr, 5, 3, 10);
  labelled_box(lay, "zal_brutto", "Brutto:", 6, 0, 16);
  labelled_box(lay, "zal_netto", "Netto:", 6, 2, 16);
  labelled_box(lay, "zal_vat", "VAT:", 6, 4, 16);
  const std::pair<const char*, const char*> buttons[] = {{"bt_nowa_zal", "Nowa zaliczka"},
                                                         {"bt_zapisz_zal", "Zapisz zaliczkę"},
                                                         {"bt_usun_zal", "Usuń dyspozycję"}};
  // Matched to `buttons` by position, so both lists must keep the same order; the buttons land in
  // columns 0, 2 and 4.
  void (AdvancesPage::*acts[])() = {&AdvancesPage::nowa, &AdvancesPage::zapisz,
                                    &AdvancesPage::usun};
  for (int i = 0; i < 3; ++i) {
    QPushButton* b = page_button(lay, buttons[i].first, buttons[i].second, 7, i * 2, 1, 2);
    connect(b, &QPushButton::clicked, this, [this, act = acts[i]] { (this->*act)(); });
  }
  // Also fires when the program changes the box, which is why show_advance() and nowa() block its
  // signals. Otherwise showing a currency advance would unlock its boxes and replace its currency
  // with EUR.
  connect(cur, &QCheckBox::toggled, this, [this](bool on) {
    box("zal_kwota_dew")->setReadOnly(!on);
    box("zal_waluta")->setReadOnly(!on);
    box("zal_waluta")->set_value(on ? "EUR" : "PLN");
    if (!on) {
      box("zal_kwota_dew")->set_value("0.00");
      box("zal_kurs")->set_value("0.000000");
    }
  });
  // A line edit has no signal for a double click, so the status box is watched through
  // eventFilter().
  box("zal_status")->installEventFilter(this);
  // A right click unlocks one of these boxes and leaving it writes the value back; leaving a box
  // that is still locked writes nothing.
  for (const char* n : {"zal_fz_nr", "zal_fz_rk", "zal_fz_op", "zal_fz_dt", "zal_vat"}) {
    ui::TextBox* b = box(n);
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this, [this, n] { popraw_pole(n); });
    connect(b, &ui::TextBox::left, this, [this, n] { write_back(n); });
  }
  connect(list_, &QTableWidget::currentCellChanged, this,
          [this](int r, int, int, int) { show_advance(r); });
  entry(false);
}

bool AdvancesPage::administrator() const {
  return trade::var_text(cx_, "has_status").find('A') != std::string::npos;
}

// Gives -1 when no row is chosen or the row has no advance behind it; the callers test for that
// before indexing list_rows_.
int AdvancesPage::current() const {
  const int r = list_->currentRow();
  return r >= 0 && r < static_cast<int>(list_rows_.size()) ? r : -1;
}

bool AdvancesPage::eventFilter(QObject* o, QEvent* e) {
  if (o == box("zal_status") && e->type() == QEvent::MouseButtonDblClick) {
    status();
    // Swallows the double click, so the text box does not also act on it.
    return true;
  }
  return QWidget::eventFilter(o, e);
}

void AdvancesPage::fill() {
  list_rows_ = customer_advances(cx_, code_);
  std::vector<std::vector<std::string>> rows;
  for (const Advance& a : list_rows_)
    rows.push_back({text::dtoc(a.data), amount(a.kwota), a.opis, advance_status_name(a.status),
                    advance_info(a)});
  fill_grid(list_, rows, std::vector<QColor>(rows.size(), QColor(240, 240, 240)));
  if (!list_rows_.empty()) {
    // The signal is held back because show_advance() is called just below, which also has to
    // happen for an empty list to blank the boxes.
    QSignalBlocker block(list_);
    list_->setCurrentCell(0, 0);
  }
  show_advance(current());
}

// A negative row blanks the boxes. Since it starts with entry(false), choosing a row drops an
// advance being entered but not saved.
void AdvancesPage::show_advance(int row) {
  entry(false);
  const bool any = row >= 0;
  const Advance a = any ? list_rows_[static_cast<size_t>(row)] : Advance{};
  const bool cur = is_currency_advance(a.waluta);
  {
    QSignalBlocker block(check("ch_waluta"));
    check("ch_waluta")->setChecked(cur);
  }
  box("zal_data")->set_value(any ? text::dtoc(a.data) : "");
  box("zal_kwota")->set_value(any ? amount(a.kwota) : "");
  box("zal_opis")->set_value(a.opis);
  box("zal_waluta")->set_value(any ? (cur ? a.waluta : "PLN") : "");
  // An advance that is not in currency shows the rate 1, and its own amount again in the currency
  // amount box.
  box("zal_kurs")->set_value(any ? text::ltrim(text::str(cur ? a.kurs : 1, 9, 6)) : "");
  box("zal_kwota_dew")->set_value(any ? amount(cur ? a.kwota_dew : a.kwota) : "");
  box("zal_status")->set_value(any ? advance_status_line(a) : "");
  // Status BLK alone enables deletion, and it hides the invoice boxes.
  const bool blk = any && text::rtrim(a.status) == "BLK";
  button("bt_usun_zal")->setEnabled(blk);
  for (const char* n : kInvoiceBoxes) box(n)->setVisible(!blk);
  box("zal_fz_nr")->set_value(any ? trade::int_text(a.f_zal_nr) : "");
  box("zal_fz_rk")->set_value(any ? trade::int_text(a.f_zal_rk) : "");
  box("zal_fz_op")->set_value(a.f_zal_op);
  box("zal_fz_dt")->set_value(any ? text::dtoc(a.f_zal_dt) : "");
  box("zal_brutto")->set_value(any ? amount(a.kwota) : "");
  // The gross amount less VAT: 1230.00 with VAT 230.00 shows 1000.00.
  box("zal_netto")->set_value(any ? amount(a.kwota - a.f_zal_vat) : "");
  box("zal_vat")->set_value(any ? amount(a.f_zal_vat) : "");
  check("ch_vat0")->setChecked(a.vat_spec == "Z");
}

// While entering, the card's own edit button and the delete button are off. Switching back does
// not enable deletion, as that depends on the status and is left to show_advance(). The currency
// boxes open only when entering with "w walucie" ticked.
void AdvancesPage::entry(bool on) {
  for (const char* n : {"zal_data", "zal_kwota", "zal_opis"}) box(n)->setReadOnly(!on);
  const bool cur = on && check("ch_waluta")->isChecked();
  box("zal_kwota_dew")->setReadOnly(!cur);
  box("zal_waluta")->setReadOnly(!cur);
  check("ch_waluta")->setEnabled(on);
  check("ch_vat0")->setEnabled(on);
  button("bt_nowa_zal")->setEnabled(!on);
  button("bt_zapisz_zal")->setEnabled(on);
  if (on) button("bt_usun_zal")->setEnabled(false);
  if (card_edit_) card_edit_->setEnabled(!on);
}

void AdvancesPage::nowa() {
  {
    // Unticked before entry(true), which reads this box to decide whether the currency boxes are
    // open.
    QSignalBlocker block(check("ch_waluta"));
    check("ch_waluta")->setChecked(false);
  }
  check("ch_vat0")->setChecked(false);
  entry(true);
  box("zal_data")->set_value(text::dtoc(cx_.clock().today()));
  box("zal_kwota")->set_value("0.00");
  box("zal_kwota_dew")->set_value("0.00");
  box("zal_waluta")->set_value("PLN");
  box("zal_kurs")->set_value("0.000000");
  box("zal_opis")->set_value("Zaliczka na zakup towarów");
  box("zal_status")->set_value("niepotwierdzona");
  box("zal_kwota")->setFocus();
}

void AdvancesPage::zapisz() {
  NewAdvance a;
  // A date that cannot be read becomes an empty Date and goes on to register_advance(), whose
  // answer decides.
  a.data = text::ctod(box("zal_data")->value()).value_or(Date());
  a.kwota = read_number(box("zal_kwota")->value());
  a.kwota_dew = read_number(box("zal_kwota_dew")->value());
  a.waluta = box("zal_waluta")->value();
  a.opis = box("zal_opis")->value();
  a.in_currency = check("ch_waluta")->isChecked();
  a.vat_zero = check("ch_vat0")->isChecked();
  const std::string refused = register_advance(cx_, code_, a);
  if (!refused.empty()) {
    // A refusal is split at the bar into the two texts of the message; without a bar the whole
    // text serves as both. The page stays in entry mode, so what was typed is kept for correction.
    const size_t bar = refused.find('|');
    if (cx_.dialogs) cx_.dialogs->tell(refused.substr(0, bar), refused.substr(bar + 1));
    return;
  }
  entry(false);
  fill();
}

void AdvancesPage::usun() {
  const int r = current();
  if (r < 0) return;
  delete_advance(cx_, list_rows_[static_cast<size_t>(r)].rekord);
  fill();
}

void AdvancesPage::status() {
  const int r = current();
  // Needs a chosen row, the administrator's right and a dialog service; without a question
  // answered yes the status stays.
  if (r < 0 || !administrator() || !cx_.dialogs) return;
  // A reference, so the new status also lands in list_rows_ and show_advance() below sees it
  // without a reload. Cell 3 is the Status column.
  Advance& a = list_rows_[static_cast<size_t>(r)];
  if (!cx_.dialogs->ask_yes_no(
          "Czy rzeczywiście mam zmienić status zaliczki " + advance_step_text(a.status) + "?",
          "Dobrze się zastanów, to bardzo niebezpieczna operacja!"))
    return;
  a.status = next_advance_status(a.status);
  update_advance(cx_, a.rekord, {{"status", Value(a.status)}});
  list_->item(r, 3)->setText(ui::q(advance_status_name(a.status)));
  show_advance(r);
}

// Unlocks a single box, for an administrator with an advance chosen; write_back() locks it again.
void AdvancesPage::popraw_pole(const char* name) {
  if (!administrator() || current() < 0) return;
  box(name)->setReadOnly(false);
  box(name)->setFocus();
}

void AdvancesPage::write_back(const char* name) {
  ui::TextBox* b = box(name);
  const int r = current();
  // The lock tells whether popraw_pole() opened this box, so merely passing through it changes
  // nothing.
  if (b->isReadOnly() || r < 0) return;
  b->setReadOnly(true);
  Advance& a = list_rows_[static_cast<size_t>(r)];
  const std::string v = b->value();
  const std::string n = name;
  trade::Fields f;
  if (n == "zal_fz_nr") {
    a.f_zal_nr = read_number(v);
    f = {{"f_zal_nr", Value(a.f_zal_nr, 0)}};
  } else if (n == "zal_fz_rk") {
    a.f_zal_rk = read_number(v);
    f = {{"f_zal_rk", Value(a.f_zal_rk, 0)}};
  } else if (n == "zal_fz_op") {
    a.f_zal_op = text::left(v, 3);
    f = {{"f_zal_op", Value(a.f_zal_op)}};
  } else if (n == "zal_fz_dt") {
    a.f_zal_dt = text::ctod(v).value_or(Date());
    f = {{"f_zal_dt", Value(a.f_zal_dt)}};
  } else {
    // The remaining name is zal_vat. A VAT other than 0 also stores the rate from glob_vat_a
    // beside it, and the net box is worked out anew from the changed amount.
    a.f_zal_vat = trade::r2(read_number(v));
    f = {{"f_zal_vat", Value(a.f_zal_vat, 2)}};
    if (a.f_zal_vat != 0) {
      a.f_zal_proc = trade::var_num(cx_, "glob_vat_a");
      f.emplace_back("f_zal_proc", Value(a.f_zal_proc, 0));
    }
    box("zal_netto")->set_value(amount(a.kwota - a.f_zal_vat));
  }
  // Only the fields gathered in f are passed on, for the advance's own record.
  update_advance(cx_, a.rekord, f);
}

}  // namespace qel::contractors
