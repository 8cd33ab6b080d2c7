/*
 * Shows a customer's open advances and hands the ticked ones to the caller through variables.
 * open_advances reads the rows once, at construction; from then on the ch values in rows_ are the
 * state, which tick changes. After each change recount redraws the boxes and totals from the rows
 * and rewrites lp_zali and tb_zali. The variables therefore follow the ticks while the window is
 * open, and gotowe has only to check that no row is left undecided before closing. rezygnacja
 * replaces the count in lp_zali with -1.
 */
#include "sales/registration/zalicz_i.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "shell/lib/text.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::num;
using trade::txt;

namespace {

// Bounds both the reading in open_advances and the widgets built by the constructor, so each row
// read has its own set of boxes.
constexpr int kRows = 9;

std::string money(double v) {
  const std::string t = text::alltrim(text::transform(Value(std::fabs(v), 2), "99,999,999.99"));
  return v < 0 ? "-" + t : t;
}

}  // namespace

std::vector<PickRow> open_advances(Context& cx, double ktr) {
  std::vector<PickRow> rows;
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "WPL")) return rows;
  trade::AreaGuard guard(cx);
  // The key is "O" followed by the number padded to six places, so customer 42 is sought as "O
  // 42". Without a match the list stays empty.
  if (!trade::seek_in(s, "WPL", 2, Value("O" + text::str(ktr, 6)))) return rows;
  for (; !s.eof("WPL") && rows.size() < kRows; s.skip(1, "WPL")) {
    // The order keeps one customer's records together, so the first foreign one ends the loop. A
    // record with another status is merely skipped and does not use up one of the nine places.
    if (txt(s, "WPL", "typ_kontr") != "O" || num(s, "WPL", "kontrahent") != ktr) break;
    const std::string status = text::left(text::alltrim(txt(s, "WPL", "status")), 3);
    if (status != "NEW" && status != "BLK") continue;
    PickRow r;
    // With f_zal_nr 17, f_zal_rk 5 and f_zal_op "AB" the text starts as "    17/05/AB", and
    // fk_dop's text for f_zal_opd follows.
    r.number = text::str(num(s, "WPL", "f_zal_nr"), 6) + "/" +
               text::pad_left(std::to_string(static_cast<int>(num(s, "WPL", "f_zal_rk"))), 2, '0') +
               "/" + text::rtrim(txt(s, "WPL", "f_zal_op")) +
               shell::lib::fk_dop(text::alltrim(txt(s, "WPL", "f_zal_opd")));
    const Value d = trade::val(s, "WPL", "f_zal_dt");
    r.date = d.is_date() ? d.date() : Date();
    r.amount = num(s, "WPL", "kwota");
    r.opis = text::rtrim(txt(s, "WPL", "opis"));
    r.vat = num(s, "WPL", "f_zal_vat");
    // A "NEW" advance gets its record number and starts undecided. A "BLK" one keeps rec 0 and ch
    // 0: tick refuses it, and gotowe does not ask about it.
    if (status == "NEW") {
      r.rec = s.recno("WPL");
      r.ch = -1;
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

PickTotals pick_totals(const std::vector<PickRow>& rows) {
  PickTotals t;
  for (size_t i = 0; i < rows.size(); ++i) {
    const PickRow& r = rows[i];
    // A ticked row with amount 0 is left out of the count, the list and tb_zali as well as the
    // sum.
    if (r.ch != 1 || r.amount == 0) continue;
    ++t.chosen;
    t.sum += r.amount;
    t.vat += r.vat;
    t.list += text::rtrim(r.number) + " " + text::dtoc(r.date) + "; ";
    // Positions in the given vector, not record numbers; recount uses them to find the rows to
    // embolden and to copy.
    t.rows.push_back(i);
  }
  // Rounded once after the adding, which removes the tail that sums of doubles can leave and keeps
  // the comparison with the invoice exact to the grosz.
  t.sum = text::round_half(t.sum, 2);
  t.vat = text::round_half(t.vat, 2);
  return t;
}

ZaliczIWindow::ZaliczIWindow(Context& cx, double ktr, double kwt)
    : ui::Window(nullptr, {}), cx_(cx), kwt_(kwt), rows_(open_advances(cx, ktr)) {
  setObjectName("zalicz_i");
  setWindowTitle(QString::fromUtf8("Zaliczki do rozliczenia"));
  // Escape has to pass through rezygnacja: a plain rejection would leave the count of ticked rows
  // in lp_zali, which the caller would take for a choice.
  set_escape([this] { rezygnacja(); });
  auto* lay = new QGridLayout(this);
  // Hidden boxes are children of the window without a place in the layout; they hold values such
  // as the record number and VAT, reachable by name.
  auto add_box = [&](const std::string& name, int row, int col, bool visible = true) {
    auto* b = new ui::TextBox(this);
    b->setObjectName(ui::q(name));
    b->setReadOnly(true);
    b->setVisible(visible);
    if (visible) lay->addWidget(b, row, col);
    return b;
  };
  for (int n = 1; n <= kRows; ++n) {
    const std::string i = std::to_string(n);
    auto* box = new QCheckBox(this);
    box->setObjectName(ui::q("ch" + i));
    lay->addWidget(box, n, 0);
    lay->addWidget(new QLabel(QString::fromUtf8("Dokument:"), this), n, 1);
    add_box("pole_zf" + i, n, 2);
    add_box("pole_zd" + i, n, 3);
    lay->addWidget(new QLabel(QString::fromUtf8("Kwota:"), this), n, 4);
    add_box("pole_zk" + i, n, 5)->setAlignment(Qt::AlignRight);
    lay->addWidget(new QLabel(QString::fromUtf8("zł"), this), n, 6);
    lay->addWidget(new QLabel(QString::fromUtf8("Opis"), this), n, 7);
    add_box("p_op" + i, n, 8);
    add_box("r" + i, n, 9, false);
    add_box("v" + i, n, 9, false);
    // The new value is taken from rows_, not from the box, because Qt has already moved the box to
    // its next state when clicked arrives.
    connect(box, &QCheckBox::clicked, this, [this, n] {
      if (showing_) return;
      const size_t at = static_cast<size_t>(n - 1);
      // An undecided box is ticked by its first click.
      tick(n, at < rows_.size() && rows_[at].ch == 1 ? 0 : 1);
    });
  }
  lay->addWidget(new QLabel(QString::fromUtf8("Wartość brutto faktury"), this), 0, 4, 1, 2);
  add_box("pole_brutto", 0, 6)->set_value(money(kwt_));
  lay->addWidget(new QLabel(QString::fromUtf8("Zaliczki:"), this), kRows + 1, 4);
  add_box("pole_zaliczki", kRows + 1, 5);
  lay->addWidget(new QLabel(QString::fromUtf8("Do zapłaty pozostaje:"), this), kRows + 2, 4);
  add_box("pole_do_zapl", kRows + 2, 5);
  add_box("pole_vat", 0, 0, false);
  add_box("pole_op", 0, 0, false);
  const std::pair<const char*, const char*> buttons[] = {{"bt_ok", "Gotowe, wybrałem zaliczki"},
                                                         {"bt_rez", "Rezygnacja"}};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(buttons[i].second), this);
    b->setObjectName(buttons[i].first);
    b->setAutoDefault(false);
    lay->addWidget(b, kRows + 3, 2 + i * 3, 1, 3);
  }
  connect(button("bt_ok"), &QPushButton::clicked, this, [this] { gotowe(); });
  connect(button("bt_rez"), &QPushButton::clicked, this, [this] { rezygnacja(); });
  for (int n = 1; n <= kRows; ++n) {
    const std::string i = std::to_string(n);
    const size_t at = static_cast<size_t>(n - 1);
    // Lines past the last advance get an empty PickRow: blank texts, record 0. Their boxes stay
    // enabled, but ticking them adds nothing to the totals.
    const PickRow r = at < rows_.size() ? rows_[at] : PickRow{};
    const bool any = at < rows_.size();
    box("pole_zf" + i)->set_value(r.number);
    box("pole_zd" + i)->set_value(any ? text::dtoc(r.date) : "");
    box("pole_zk" + i)->set_value(any ? money(r.amount) : "");
    box("p_op" + i)->set_value(r.opis);
    box("r" + i)->set_value(std::to_string(r.rec));
    box("v" + i)->set_value(text::alltrim(text::str(r.vat, 16, 2)));
    // A booked, unpaid advance is shown and cannot be ticked.
    check(n)->setEnabled(!any || r.rec != 0);
  }
  // Also sets lp_zali to 0, so the caller's variable is valid before the first tick.
  recount();
  set_front_control(check(1));
}

QCheckBox* ZaliczIWindow::check(int n) const {
  return check("ch" + std::to_string(n));
}

// Can be invoked from outside, so it checks the range and the booked rows itself and does not rely
// on disabled boxes. Any value other than 0 counts as ticked.
void ZaliczIWindow::tick(int n, int value) {
  if (n < 1 || n > kRows) return;
  const size_t at = static_cast<size_t>(n - 1);
  if (at < rows_.size()) {
    if (rows_[at].rec == 0) return;
    rows_[at].ch = value ? 1 : 0;
  }
  showing_ = true;
  check(n)->setTristate(false);
  check(n)->setCheckState(value ? Qt::Checked : Qt::Unchecked);
  showing_ = false;
  recount();
}

void ZaliczIWindow::recount() {
  showing_ = true;
  for (int n = 1; n <= kRows; ++n) {
    const size_t at = static_cast<size_t>(n - 1);
    // A line without an advance has no ch, so its box keeps the state it already has.
    const int ch = at < rows_.size() ? rows_[at].ch : check(n)->isChecked() ? 1 : 0;
    // Three states are allowed only while the row is undecided. Left on, a later click could bring
    // a decided box back to the partial state.
    check(n)->setTristate(ch == -1);
    check(n)->setCheckState(ch == -1  ? Qt::PartiallyChecked
                            : ch == 1 ? Qt::Checked
                                      : Qt::Unchecked);
  }
  showing_ = false;
  const PickTotals t = pick_totals(rows_);
  for (int n = 1; n <= kRows; ++n) {
    const size_t at = static_cast<size_t>(n - 1);
    bool chosen = false;
    for (size_t r : t.rows) chosen = chosen || r == at;
    QFont f = box("pole_zk" + std::to_string(n))->font();
    f.setBold(chosen);
    box("pole_zk" + std::to_string(n))->setFont(f);
  }
  cx_.vars->set("lp_zali", Value(t.chosen));
  // With nothing chosen tb_zali is not touched and may still hold an earlier selection, so lp_zali
  // must be read first. Otherwise the array is declared with exactly one row per chosen advance,
  // counted from 1.
  if (t.chosen > 0) {
    cx_.vars->declare_array("tb_zali", static_cast<size_t>(t.chosen), 4);
    vars::Array* tb = cx_.vars->array("tb_zali");
    size_t row = 1;
    for (size_t at : t.rows) {
      const PickRow& r = rows_[at];
      tb->set(row, 1, Value(r.amount, 2));
      tb->set(row, 2, Value(static_cast<double>(r.rec), 0));
      tb->set(row, 3, Value(r.number));
      tb->set(row, 4, Value(r.opis));
      ++row;
    }
  }
  box("pole_zaliczki")->set_value(money(t.sum));
  box("pole_zaliczki")
      ->setStyleSheet(t.sum != 0 ? "color: red; font-size: 16px; font-weight: bold" : QString());
  // For an invoice of 1000.00, advances of 600.00 and 400.00 leave 0.00 and may be confirmed;
  // 600.00 and 500.00 leave -100.00 and disable bt_ok. The rounding stops a tiny negative
  // remainder from doing the same.
  const double rest = text::round_half(kwt_ - t.sum, 2);
  box("pole_do_zapl")->set_value(money(rest));
  box("pole_vat")->set_value(text::alltrim(text::str(t.vat, 16, 2)));
  box("pole_op")->set_value(t.list);
  button("bt_ok")->setEnabled(rest >= 0);
}

// The button is tested because this can be invoked without a click. Nothing is stored here: the
// last recount already left the choice in the variables.
void ZaliczIWindow::gotowe() {
  if (!button("bt_ok")->isEnabled()) return;
  for (const PickRow& r : rows_)
    if (r.ch == -1) {
      cx_.dialogs->tell(
          "Musisz jednoznacznie określić status każdej zaliczki gotowej do rozliczenia...",
          "Nie oznaczyłeś wszystkich zaliczek...", 4);
      return;
    }
  accept();
}

// Must come after the last recount, which would put the number of ticked rows back in place of -1.
// tb_zali is left as it was.
void ZaliczIWindow::rezygnacja() {
  cx_.vars->set("lp_zali", Value(-1));
  reject();
}

void register_zalicz_i(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "zalicz_i", [](Context& cx, A a) -> QWidget* {
    // Argument 0 is the customer's number, argument 1 the gross invoice value the advances are set
    // against.
    const Args args(a);
    return new ZaliczIWindow(cx, args.number(0), args.number(1));
  });
  ui::add_window_procedure(r, "zalicz_i");
}

}  // namespace qel::sales
