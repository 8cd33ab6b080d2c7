/*
 * Lets the user pick, add, correct or archive a document category through a grid and a set of
 * detail boxes. The grid is filled from the model's rows in the same order, so a grid row number
 * doubles as an index into model_.rows() for showing, picking and archiving. Editing starts by
 * unlocking the boxes; saving reads them into a form, locks them and hands the form to the model
 * with creating_, which tells a new category from a corrected one. Refilling the grid puts the
 * selection back on the first row.
 */
#include "archive/exports/get_kat_window.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "platform/text/format.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "trade/trade_env.h"
#include "ui_get_kat_window.h"

namespace qel::archive::exports {

namespace {

constexpr const char* kHeads[] = {"Kod",     "Opis kategorii", "Konto",     "Konto-4",
                                  "Konto-5", "Uwagi",          "Kontrahent"};

}  // namespace

GetKatWindow::GetKatWindow(Context& cx, const std::string& kind, const std::string& range,
                           QWidget* parent)
    : ui::Window(parent),
      cx_(cx),
      model_(cx, kind, range),
      ui_(std::make_unique<Ui::GetKatWindow>()) {
  ui_->setupUi(this);
  set_escape_closes(true);
  setWindowTitle(ui::q("Kategorie dokumentów - dokumenty " + model_.kind()));
  ui_->lbl_rodzaj->setText(
      ui::q(model_.kind() + (model_.range().empty() ? "" : "   (" + model_.range() + ")")));
  // MM is matched by its first two letters, so a kind such as "MM+" counts too, while RW must
  // match in full.
  const bool mm = model_.kind().rfind("MM", 0) == 0, rw = model_.kind() == "RW";
  ui_->lbl_klient->setVisible(mm);
  ui_->pole_klient->setVisible(mm);
  ui_->chk_salon->setVisible(rw);
  ui_->chk_serwis->setVisible(rw);
  ui_->pole_klient->set_width_chars(6);
  ui_->pole_kod->set_width_chars(4);
  ui_->pole_konto->set_width_chars(15);
  ui_->pole_k4->set_width_chars(15);
  ui_->pole_k5->set_width_chars(15);
  ui_->pole_k4->set_upper(true);
  ui_->pole_k5->set_upper(true);
  ui_->pole_nazwa->set_width_chars(60);
  QTableWidget* g = ui_->Grid1;
  g->setColumnCount(static_cast<int>(std::size(kHeads)));
  QStringList heads;
  for (const char* h : kHeads) heads << ui::q(h);
  g->setHorizontalHeaderLabels(heads);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->installEventFilter(this);
  connect(g, &QTableWidget::currentCellChanged, this, [this](int row) { show_row(row); });
  connect(g, &QTableWidget::cellDoubleClicked, this, [this] { ok(); });
  connect(ui_->chk_arch, &QCheckBox::toggled, this, [this](bool on) {
    model_.show_archived(on);
    fill_list();
  });
  connect(ui_->chk_all, &QCheckBox::toggled, this, [this](bool on) {
    model_.show_all(on);
    fill_list();
  });
  // The range boxes exclude each other.
  connect(ui_->chk_salon, &QCheckBox::toggled, this, [this](bool on) {
    // Unchecking the other box fires its toggled with false, which does nothing, so the two
    // handlers can't chase each other. Both boxes may be off.
    if (on) ui_->chk_serwis->setChecked(false);
  });
  connect(ui_->chk_serwis, &QCheckBox::toggled, this, [this](bool on) {
    if (on) ui_->chk_salon->setChecked(false);
  });
  connect(ui_->bt_ok, &QPushButton::clicked, this, [this] { ok(); });
  connect(ui_->bt_nowa, &QPushButton::clicked, this, [this] { nowa(); });
  connect(ui_->bt_koryguj, &QPushButton::clicked, this, [this] { koryguj(); });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(ui_->bt_usun, &QPushButton::clicked, this, [this] { usun(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { reject(); });
  ui_->bt_zapisz->setEnabled(false);
  fill_list();
  set_front_control(g);
}

GetKatWindow::~GetKatWindow() = default;

// Enter in the grid picks the row as a double click does. Returning true keeps the key from being
// handled further.
bool GetKatWindow::eventFilter(QObject* o, QEvent* e) {
  if (o == ui_->Grid1 && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ok();
      return true;
    }
  }
  return ui::Window::eventFilter(o, e);
}

// The grid's signals are held back while it is refilled, so selecting the first row does not reach
// show_row through the connection. It is called once by hand at the end instead, with -1 for an
// empty list, which blanks the boxes.
void GetKatWindow::fill_list() {
  QTableWidget* g = ui_->Grid1;
  const QSignalBlocker hold(g);
  const auto& rows = model_.rows();
  g->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const Category& c = rows[static_cast<size_t>(r)];
    const std::string cells[] = {trade::int_text(c.kod),
                                 c.nazwa,
                                 c.konto,
                                 c.konto_4,
                                 c.konto_5,
                                 c.archiw ? "kateg.archiwalna" : "",
                                 trade::int_text(c.kontrahent)};
    for (int col = 0; col < static_cast<int>(std::size(cells)); ++col) {
      auto* item = new QTableWidgetItem(ui::q(cells[col]));
      if (c.archiw) item->setBackground(QColor(160, 160, 160));
      g->setItem(r, col, item);
    }
  }
  if (!rows.empty()) g->setCurrentCell(0, 0);
  show_row(rows.empty() ? -1 : 0);
}

// A row outside the list, such as the -1 of a grid with no current cell, shows a default form.
// Whatever stood in the boxes is overwritten.
void GetKatWindow::show_row(int row) {
  const auto& rows = model_.rows();
  const CategoryForm f = row >= 0 && row < static_cast<int>(rows.size())
                             ? form_of(rows[static_cast<size_t>(row)])
                             : CategoryForm{};
  ui_->pole_kod->set_value(trade::int_text(f.kod));
  ui_->pole_nazwa->set_value(f.nazwa);
  ui_->pole_konto->set_value(f.konto);
  ui_->pole_k4->set_value(f.konto_4);
  ui_->pole_k5->set_value(f.konto_5);
  ui_->pole_opis->setPlainText(ui::q(f.koment));
  ui_->pole_klient->set_value(trade::int_text(f.kontrahent));
  ui_->chk_salon->setChecked(f.range_s);
  ui_->chk_serwis->setChecked(f.range_w);
}

// The code box has a switch of its own because a correction must not change the code. Unlocking
// either part turns Save on and New and Correct off. The range boxes are not covered here; nowa
// and zapisz switch them.
void GetKatWindow::set_editing(bool code, bool rest) {
  ui_->pole_kod->setReadOnly(!code);
  for (ui::TextBox* b :
       {ui_->pole_nazwa, ui_->pole_konto, ui_->pole_k4, ui_->pole_k5, ui_->pole_klient})
    b->setReadOnly(!rest);
  ui_->pole_opis->setReadOnly(!rest);
  ui_->bt_zapisz->setEnabled(code || rest);
  ui_->bt_nowa->setEnabled(!(code || rest));
  ui_->bt_koryguj->setEnabled(!(code || rest));
}

// Hidden boxes are read as well, so for a kind that does not show the client or the range, the
// values show_row put there go back into the form unchanged.
CategoryForm GetKatWindow::typed() const {
  CategoryForm f;
  f.kod = text::val(ui_->pole_kod->value());
  f.nazwa = ui_->pole_nazwa->value();
  f.konto = ui_->pole_konto->value();
  f.konto_4 = ui_->pole_k4->value();
  f.konto_5 = ui_->pole_k5->value();
  f.koment = ui_->pole_opis->toPlainText().toStdString();
  f.kontrahent = text::val(ui_->pole_klient->value());
  f.range_s = ui_->chk_salon->isChecked();
  f.range_w = ui_->chk_serwis->isChecked();
  return f;
}

void GetKatWindow::ok() {
  const int row = ui_->Grid1->currentRow();
  // The row test must come first: -1 cast to size_t would be a huge index. The window stays open
  // when the model refuses the choice.
  if (row < 0 || !model_.choose(static_cast<size_t>(row))) return;
  accept();
}

void GetKatWindow::nowa() {
  const std::optional<CategoryForm> f = model_.start_new();
  if (!f) return;
  creating_ = true;
  set_editing(true, true);
  ui_->pole_kod->set_value(trade::int_text(f->kod));
  for (ui::TextBox* b : {ui_->pole_nazwa, ui_->pole_klient}) b->clear();
  ui_->pole_klient->set_value("0");
  // The three accounts of a new category start out equal, all from the konto the model proposed.
  for (ui::TextBox* b : {ui_->pole_konto, ui_->pole_k4, ui_->pole_k5}) b->set_value(f->konto);
  ui_->pole_opis->clear();
  ui_->chk_salon->setChecked(false);
  ui_->chk_serwis->setChecked(false);
  ui_->chk_salon->setEnabled(true);
  ui_->chk_serwis->setEnabled(true);
  ui_->pole_kod->setFocus();
}

void GetKatWindow::koryguj() {
  creating_ = false;
  set_editing(false, true);
  ui_->pole_nazwa->setFocus();
}

void GetKatWindow::zapisz() {
  const CategoryForm f = typed();
  set_editing(false, false);
  // Every save locks the range boxes.
  ui_->chk_salon->setEnabled(false);
  ui_->chk_serwis->setEnabled(false);
  const double kod = model_.save(f, creating_);
  // A code of 0 means nothing was saved. Save stays on for another try, and creating_ keeps its
  // value so that the retry is still of the same sort, new or corrected.
  if (kod == 0) {
    ui_->bt_zapisz->setEnabled(true);
    ui_->bt_nowa->setEnabled(false);
    ui_->bt_koryguj->setEnabled(false);
    return;
  }
  creating_ = false;
  fill_list();
  const auto& rows = model_.rows();
  // The signals are live again here, so moving to the saved category also fills the boxes through
  // show_row. If the saved code is not among the rows shown, the first row stays selected.
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    if (rows[static_cast<size_t>(r)].kod == kod) ui_->Grid1->setCurrentCell(r, 0);
  ui_->Grid1->setFocus();
}

void GetKatWindow::usun() {
  const int row = ui_->Grid1->currentRow();
  if (row < 0) return;
  // The category is archived through the model, and the list is rebuilt only when that succeeded.
  if (model_.archive(static_cast<size_t>(row))) fill_list();
}

}  // namespace qel::archive::exports
