/*
 * Builds the customer's purchases page and answers its buttons: goods lines for the typed period
 * on top, monthly totals below. Both tables are filled alike: a query returns a structure, its
 * values become text cells and fill_grid shows them. pokaz reads the two date boxes and keeps its
 * result in rows_, which generuj exports without querying again, so the export matches the list
 * last shown and not dates typed since. miara only switches measure_ and redraws the months, on
 * which the period boxes have no effect.
 */
#include "contractors/card/purchases_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <tuple>

#include "contractors/card/card_grid.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "shell/lib/producer_code.h"
#include "trade/trade_env.h"

namespace qel::contractors {

Date box_date(const ui::TextBox* b) {
  return text::ctod(text::alltrim(b->value())).value_or(Date{});
}

// Each pass takes two columns of row 0, label then box: called with 3 it fills columns 3 to 6 and
// returns 7, where the constructor puts bt_generuj. The layout must already belong to a widget,
// since that widget becomes the parent of the labels and boxes. pokaz asks for the boxes by the
// object names set here.
int period_boxes(QGridLayout* lay, int col, Date today) {
  QWidget* page = lay->parentWidget();
  for (const auto& [name, label, d] :
       {std::tuple{"zak_od", "w okresie:", today.plus_days(-30)}, {"zak_do", "do:", today}}) {
    lay->addWidget(new QLabel(label, page), 0, col++);
    auto* b = new ui::TextBox(page);
    b->setObjectName(name);
    b->set_width_chars(10);
    b->set_value(text::dtoc(d));
    lay->addWidget(b, 0, col++);
  }
  return col;
}

PurchasesPage::PurchasesPage(Context& cx, double code, QWidget* parent)
    : CardPage(cx, code, "strona_zakupow", parent) {
  auto* lay = new QGridLayout(this);
  const std::string mag = trade::int_text(trade::var_num(cx_, "mag_akt", 1));
  auto button_at = [&](const char* name, const std::string& caption, int r, int c) {
    return page_button(lay, name, caption.c_str(), r, c);
  };
  auto* scope = new QLabel(QString::fromStdString("Aktywny magazyn - nr: " + mag), this);
  scope->setObjectName("lbl_magazyn");
  lay->addWidget(scope, 0, 0, 1, 2);
  button_at("bt_pokaz", "pokaż zakupy - magazyn nr: " + mag, 0, 2);
  const Date today = cx_.clock().today();
  int col = period_boxes(lay, 3, today);
  // Starts disabled; pokaz enables it once the list has rows.
  button_at(
      "bt_generuj",
      "generuj do: " + data::fun_pth(text::alltrim(trade::var_text(cx_, "has_folder"))) + "raporty",
      0, col)
      ->setEnabled(false);
  list_ = card_grid(this, "lista_zak",
                    {"Data", "Dokument", "Indeks", "Oznaczenie", "Kod mar.", "Nazwa",
                     QString::fromUtf8("Ilość"), "Cena R", "Cena Z"});
  lay->addWidget(list_, 1, 0, 1, 8);
  auto* all = new QLabel("Wszystkie magazyny", this);
  all->setObjectName("lbl_wszystkie");
  lay->addWidget(all, 2, 0, 1, 2);
  button_at("bt_sprz", "sprz.netto", 2, 2);
  button_at("bt_marza", "marża", 2, 3);
  button_at("bt_rabaty", "rabaty", 2, 4);
  QStringList heads{"Rok"};
  // Pads to two digits, "01" to "12". With "Rok" and "Razem" that makes 14 columns, which must
  // match the number of cells show_months puts into a row.
  for (int m = 1; m <= 12; ++m) heads << QString("%1").arg(m, 2, 10, QChar('0'));
  heads << "Razem";
  months_ = card_grid(this, "tab_mies", heads);
  lay->addWidget(months_, 3, 0, 1, 8);
  connect(button("bt_pokaz"), &QPushButton::clicked, this, [this] { pokaz(); });
  connect(button("bt_generuj"), &QPushButton::clicked, this, [this] { generuj(); });
  connect(button("bt_sprz"), &QPushButton::clicked, this, [this] { miara('S'); });
  connect(button("bt_marza"), &QPushButton::clicked, this, [this] { miara('M'); });
  connect(button("bt_rabaty"), &QPushButton::clicked, this, [this] { miara('R'); });
}

void PurchasesPage::fill() {
  pokaz();
  show_months();
}

void PurchasesPage::pokaz() {
  rows_ = document_lines(cx_, Side::Sales, code_, box_date(box("zak_od")), box_date(box("zak_do")));
  // Set even when no line was found: it records that a list was asked for, while the button's
  // state tells whether there is anything to export.
  built_ = true;
  std::vector<std::vector<std::string>> cells;
  cells.reserve(rows_.size());
  for (const PurchaseRow& r : rows_)
    cells.push_back({text::dtoc(r.data), r.dokument, trade::int_text(r.indeks),
                     shell::lib::cnv_prod(cx_, r.kod_prod, r.flaga), r.kod_market, r.nazwa,
                     decimals(r.ilosc, 3), decimals(r.cenar, 2), decimals(r.cenaz, 2)});
  fill_grid(list_, cells);
  if (!cells.empty()) list_->setCurrentCell(0, 0);
  button("bt_generuj")->setEnabled(!rows_.empty());
}

void PurchasesPage::generuj() {
  // Q_INVOKABLE lets this run without the button, so the disabled state alone does not keep out a
  // call made before the first pokaz.
  if (!built_) {
    if (cx_.dialogs) cx_.dialogs->tell("Najpierw wciśnij 'pokaż zakupy'...", "Nic z tego...", 4);
    return;
  }
  export_customer_list(cx_, code_, rows_);
}

void PurchasesPage::miara(char m) {
  // Net sales need no right; margin and discounts need a 'D' somewhere in has_status. A refusal
  // returns before measure_ changes, so the table and the highlighted button stay as they were.
  if (m != 'S' && trade::var_text(cx_, "has_status").find('D') == std::string::npos) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Opcja dostępna jedynie dla 'Dyspozytora'...", "Nic z tego...", 4);
    return;
  }
  // The letters are the enumerators' own values ('M' is Measure::Margin), so new buttons must pass
  // a letter that Measure defines.
  measure_ = static_cast<Measure>(m);
  show_months();
}

void PurchasesPage::show_months() {
  const MonthlyTotals t = monthly_totals(cx_, code_, measure_);
  std::vector<std::vector<std::string>> cells;
  for (size_t y = 0; y < 3; ++y) {
    std::vector<std::string> row{std::to_string(t.years[y])};
    for (double c : t.cells[y]) row.push_back(decimals(c, 2));
    row.push_back(total_text(t.totals[y]));
    cells.push_back(std::move(row));
  }
  fill_grid(months_, cells);
  const std::pair<const char*, Measure> buttons[] = {{"bt_sprz", Measure::Sales},
                                                     {"bt_marza", Measure::Margin},
                                                     {"bt_rabaty", Measure::Discounts}};
  // All three buttons are recoloured each time, so the one that was green before goes back to
  // grey.
  for (const auto& [name, m] : buttons) {
    QPalette p = button(name)->palette();
    p.setColor(QPalette::Button, m == measure_ ? QColor(0, 255, 0) : QColor(224, 223, 227));
    button(name)->setPalette(p);
  }
}

}  // namespace qel::contractors
