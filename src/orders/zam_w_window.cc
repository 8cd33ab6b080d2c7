/*
 * Shows WZ notes in one grid and the lines of the chosen note in another, and lets the user change
 * them through the model m_. Moving in either grid hands a record number to the model, in
 * pole_ref() and pole_pok(); show_head() and show_line() then copy the model's panels to the
 * controls. Handlers that change data call the model first and show the panels afterwards. The
 * active warehouse is read from the variable mag_akt, on which the row and button colours depend.
 * register_zam_w() offers the window by name and keeps a single one open through the window
 * registry.
 */
#include "orders/zam_w_window.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "orders/order_list_columns.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/not_built.h"
#include "trade/documents/library.h"
#include "trade/documents/stock_lookups.h"
#include "trade/trade_env.h"
#include "ui_zam_w.h"

namespace qel::orders {

using trade::var_num;
using trade::var_text;
using ui::q;

namespace {

// The buttons are created once and hidden; warehouses beyond the fifteenth can be reached only
// through cb_mags.
constexpr int kButtons = 15;

// Joins WYDANIE, the year padded to two digits and OPIS with slashes: WYDANIE 12, ROK 5 and OPIS A
// end in "12/05/A".
std::string note_number(const ui::GridRow& r) {
  return text::str(r.number("WYDANIE"), 6) + "/" +
         text::pad_left(trade::int_text(r.number("ROK")), 2, '0') + "/" + r.text("OPIS");
}

}  // namespace

ZamWWindow::ZamWWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), m_(cx), ui_(std::make_unique<Ui::ZamW>()) {
  ui_->setupUi(this);
  setObjectName("zam_w");
  setWindowTitle(q("WYDANIA WZ"));
  set_escape_closes(true);
  head_src_ = std::make_unique<ui::AliasGridSource>(cx_, kNotes);
  list_ = new ui::GridView(*head_src_, ui_->box_list);
  list_->setObjectName("grid_wyd");
  (new QVBoxLayout(ui_->box_list))->addWidget(list_);
  line_src_ = std::make_unique<ui::AliasGridSource>(cx_, kNoteCopy);
  lines_ = new ui::GridView(*line_src_, ui_->box_lines);
  lines_->setObjectName("grid_poz");
  (new QVBoxLayout(ui_->box_lines))->addWidget(lines_);
  // Both filters feed eventFilter(), which handles Delete in the lines and the unlocking of the
  // customer field.
  lines_->installEventFilter(this);
  ui_->pole_ktr->installEventFilter(this);
  ui::number_box(ui_->pole_ilosc, 11, 3, false);
  ui::number_box(ui_->pole_ktr, 6, 0, false);

  connect(list_, &ui::GridView::row_changed, this, [this] { pole_ref(); });
  // The column index goes to the model, which does the sorting. The indexes are those of the list
  // built in set_list_columns(), so moving a column there changes what a header click asks for.
  connect(list_, &ui::GridView::header_clicked, this, [this](int c) {
    m_.sort_by_column(c);
    list_->refresh();
  });
  connect(lines_, &ui::GridView::row_changed, this, [this] { pole_pok(); });
  connect(ui_->cb_mags, &QComboBox::activated, this, [this](int i) {
    // The index is used directly on warehouses(), so the entries of cb_mags must keep the order of
    // that vector.
    if (i < 0 || i >= static_cast<int>(m_.warehouses().size())) return;
    trade::set_var(cx_, "glob_cb_mags", Value(true));
    m_.switch_warehouse(m_.warehouses()[i], true);
    set_list_columns();
    show_head();
  });
  connect(ui_->sp_prior, &QSpinBox::valueChanged, this, [this](int v) {
    // valueChanged also fires when show_head() fills the box, and showing_ keeps that from being
    // written as a new priority. An unlocked customer field blocks the change too.
    if (showing_ || !ui_->pole_ktr->isReadOnly()) return;
    m_.set_priority(v);
    list_->refresh();
  });
  connect(ui_->bt_blok, &QPushButton::clicked, this, [this] {
    m_.toggle_lock();
    list_->refresh();
    show_head();
  });
  connect(ui_->bt_usun_wyd, &QPushButton::clicked, this, [this] {
    m_.delete_note();
    list_->refresh();
    list_->setFocus();
    show_head();
  });
  connect(ui_->bt_druk, &QPushButton::clicked, this, [this] { pole_druk(); });
  connect(ui_->bt_numeracja, &QPushButton::clicked, this, [this] {
    shell::lib::run_or_tell(cx_, "zam_num", {Value(var_num(cx_, "mag_akt", 1), 0), Value("WZ")});
  });
  connect(ui_->bt_rez, &QPushButton::clicked, this, [this] { close(); });
  connect(ui_->bt_usun, &QPushButton::clicked, this, [this] {
    m_.remove_line();
    lines_->refresh();
    show_line();
  });
  connect(ui_->bt_popraw, &QPushButton::clicked, this, [this] { popraw(); });
  // Right click on this field is used to unlock it in eventFilter(), so its own menu is turned
  // off.
  ui_->pole_ktr->setContextMenuPolicy(Qt::NoContextMenu);

  // The order of these calls matters: set_list_columns() labels buttons that must already exist
  // and reads the warehouses of the opened model, and show_head() needs the model open as well.
  build_warehouses();
  m_.open();
  set_list_columns();
  list_->show_current();
  show_head();
  set_front_control(list_);
}

ZamWWindow::~ZamWWindow() = default;

void ZamWWindow::build_warehouses() {
  auto* lay = new QHBoxLayout(ui_->box_mag);
  lay->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < kButtons; ++i) {
    auto* b = new QPushButton(ui_->box_mag);
    b->setObjectName(QString("bt_mag%1").arg(i + 1));
    b->setVisible(false);
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter could then
    // switch the warehouse.
    b->setAutoDefault(false);
    lay->addWidget(b);
    // The number is read from the caption at click time, as the buttons get their captions later,
    // in set_list_columns(). "03" gives 3.
    connect(b, &QPushButton::clicked, this, [this, b] { pole_mag_c(b->text().toInt()); });
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this, [this, b] {
      shell::lib::run_or_tell(cx_, "mag_name", {Value(b->text().toInt())});
      // The tooltip is read again after the call, from the variable named by the padded caption,
      // for example nmg_03.
      b->setToolTip(q(var_text(cx_, "nmg_" + b->text().toStdString())));
    });
    mag_buttons_.push_back(b);
  }
  lay->addStretch();
}

void ZamWWindow::colour_buttons() {
  // Compares numbers, not texts, so caption "03" matches mag_akt 3.
  const int mg = static_cast<int>(var_num(cx_, "mag_akt", 1));
  for (QPushButton* b : mag_buttons_)
    b->setStyleSheet(b->text().toInt() == mg ? "background-color: rgb(0,255,0)"
                                             : "background-color: rgb(192,192,192)");
}

// Rebuilds what depends on the warehouse: the chooser, the button captions, the title and the
// columns of both grids. It runs on opening and after each switch.
void ZamWWindow::set_list_columns() {
  const std::vector<int>& mags = m_.warehouses();
  // Clearing and refilling does not start another switch, because the chooser is wired to
  // activated, which only the user's choice sends.
  ui_->cb_mags->clear();
  for (size_t i = 0; i < mags.size(); ++i) {
    ui_->cb_mags->addItem(q(m_.chooser_entry(mags[i])));
    if (i < mag_buttons_.size()) {
      // Two digits are needed both for the caption and for the variable name: warehouse 3 gives
      // "03" and nmg_03.
      const std::string n = text::pad_left(std::to_string(mags[i]), 2, '0');
      mag_buttons_[i]->setText(q(n));
      mag_buttons_[i]->setToolTip(q(var_text(cx_, "nmg_" + n)));
      mag_buttons_[i]->setVisible(true);
    }
  }
  const int mg = static_cast<int>(var_num(cx_, "mag_akt", 1));
  const auto at = std::find(mags.begin(), mags.end(), mg);
  if (at != mags.end()) ui_->cb_mags->setCurrentIndex(static_cast<int>(at - mags.begin()));
  if (!m_.caption().empty()) setWindowTitle(q(m_.caption()));

  ui::AliasGridSource& h = *head_src_;
  ui::GridColumn numer{.name = "Column3", .header = "Numer", .compute = [](const ui::GridRow& r) {
                         return Value(note_number(r));
                       }};
  ui::GridColumn opis{.name = "Column5", .header = "Opis", .compute = [this](const ui::GridRow& r) {
                        const double k = r.number("KONTRAHENT");
                        // These two codes get an empty description, without a lookup.
                        if (k == 9999 || k == 999999) return Value("");
                        return Value(trade::fun_klio(cx_, "O", k));
                      }};
  opis.width = 160;
  std::vector<ui::GridColumn> cols = {h.column("MAGAZYN", "Magazyn", 50),
                                      h.column("DATA", "Data", 80), numer,
                                      h.column("KONTRAHENT", "Ktr.", 60), opis};
  // The model decides the variant: PRIOR_KL before the value, or the value followed by DATA_REAL.
  // The columns after them are the same in both.
  if (m_.switched_columns()) {
    cols.push_back(h.column("PRIOR_KL", "?", 20));
    cols.push_back(h.column("WART_N", q("Wartość"), 90));
  } else {
    cols.push_back(h.column("WART_N", q("Wartość"), 90));
    cols.push_back(h.column("DATA_REAL", "Termin", 80));
  }
  cols.push_back(h.column("DATA_REJ", "Data rej.", 80));
  cols.push_back(h.column("GODZINA", "Godzina", 50));
  cols.push_back(h.column("NUMER_DOST", "Podstawa", 160));
  for (ui::GridColumn& c : cols) c.order.clear();  // header clicks sort by the note's tags
  list_->set_columns(cols);
  list_->set_row_style(ui::first_match({}, [this](const ui::GridRow& r) {
    // mag_akt is read each time a row is styled, so the colours follow a switch without a new
    // style. Another warehouse's note is grey whatever its BLOK says.
    if (r.number("MAGAZYN") != var_num(cx_, "mag_akt", 1)) return kGrey;
    return r.text("BLOK") == "N" ? kGreen : kYellow;
  }));
  lines_->set_columns({line_src_->column("INDEKS", "Indeks", 70),
                       {.name = "Column2",
                        .header = "Oznaczenie",
                        .compute =
                            [this](const ui::GridRow& r) {
                              // The code and the name are looked up from INDEKS for each row and
                              // are not read from the line copy.
                              return Value(trade::rej_tow(cx_, r.number("INDEKS"), "KP"));
                            },
                        .width = 140},
                       {.name = "Column3",
                        .header = "Nazwa",
                        .compute =
                            [this](const ui::GridRow& r) {
                              return Value(trade::rej_tow(cx_, r.number("INDEKS"), "N"));
                            },
                        .width = 240},
                       line_src_->column("ILOSC", q("Ilość"), 80),
                       line_src_->column("REALIZACJA", "Realizacja", 80),
                       line_src_->column("CENAR", "Cena z", 80)});
  colour_buttons();
}

void ZamWWindow::pole_mag_c(int mg) {
  m_.switch_warehouse(mg);
  set_list_columns();
  list_->refresh();
  show_head();
}

void ZamWWindow::pole_ref() {
  store::Session& s = *cx_.session;
  // Record 0 tells the model that no note is chosen, as on an empty list or past either end.
  m_.choose(s.eof(kNotes) || s.bof(kNotes) ? 0 : s.recno(kNotes));
  colour_buttons();
  list_->refresh();
  show_head();
}

// Copies the model's header panel to the controls and goes on to the lines and show_line(). It
// also locks the customer field again, so any redraw ends a customer change that was under way.
void ZamWWindow::show_head() {
  showing_ = true;
  const NotePanel& h = m_.head;
  ui_->pole_data->setText(q(text::dtoc(h.data)));
  ui_->pole_mag->setText(q(trade::int_text(h.magazyn)));
  ui_->pole_ktr->setText(q(trade::int_text(h.kontrahent)));
  ui_->pole_ktr->setReadOnly(true);
  ui_->opis_ktr->setPlainText(q(h.opis_ktr));
  ui_->pole_numer->setText(q(h.numer));
  ui_->pole_wartosc->setText(q(text::number_text(h.wart_n, 2)));
  ui_->sp_prior->setValue(h.prior_kl);
  ui_->lbl_rejestr->setText(q(h.rejestr));
  ui_->lbl_koryg->setText(q(h.koryg));
  if (m_.current()) {
    ui_->bt_usun_wyd->setEnabled(m_.own_warehouse());
    ui_->bt_druk->setEnabled(m_.own_warehouse());
  }
  // Lowered only after sp_prior has been filled; from here on a change of the box counts as the
  // user's.
  showing_ = false;
  lines_->refresh();
  show_line();
}

void ZamWWindow::pole_pok() {
  store::Session& s = *cx_.session;
  // The line copy may not be open yet, so that is tested before eof() and recno(); with no usable
  // line the model gets 0.
  m_.choose_line(trade::is_open(s, kNoteCopy) && !s.eof(kNoteCopy) ? s.recno(kNoteCopy) : 0);
  show_line();
}

void ZamWWindow::show_line() {
  const NoteLinePanel& l = m_.line;
  ui_->pole_indeks->setText(q(trade::int_text(l.indeks)));
  ui_->pole_ozn->setText(q(l.kod_prod));
  ui_->pole_nazwa->setText(q(l.nazwa));
  ui_->pole_ilosc->setText(q(text::number_text(l.ilosc)));
  // Showing a line always returns the quantity field and the caption of bt_popraw to their resting
  // state, which is also how the end of popraw() closes the edit on screen.
  ui_->pole_ilosc->setReadOnly(true);
  ui_->lbl_jm->setText(q(l.jm.empty() ? std::string("szt") : l.jm));
  const QString red = l.red ? "color: red" : "";
  for (QWidget* w : {static_cast<QWidget*>(ui_->pole_indeks), static_cast<QWidget*>(ui_->pole_ozn),
                     static_cast<QWidget*>(ui_->pole_nazwa)})
    w->setStyleSheet(red);
  ui_->bt_popraw->setText("popraw");
}

// One button serves two steps. The first press asks the model for permission and, if given, opens
// the quantity field and changes the caption to "zapisz". The second press, recognised by
// m_.editing(), passes the quantity on, and show_head() locks the field again.
void ZamWWindow::popraw() {
  if (!m_.editing()) {
    if (!m_.popraw()) return;
    ui_->pole_ilosc->setReadOnly(false);
    ui_->bt_popraw->setText("zapisz");
    ui_->pole_ilosc->setFocus();
    ui_->pole_ilosc->selectAll();
    return;
  }
  // A decimal comma is accepted: "2,5" becomes 2.5 before it is parsed.
  const double qty = text::val(ui_->pole_ilosc->text().replace(',', '.').toStdString());
  m_.zapisz(qty);
  list_->refresh();
  show_head();
}

void ZamWWindow::pole_druk() {
  m_.print();
}

void ZamWWindow::customer_left() {
  if (ui_->pole_ktr->isReadOnly()) return;
  // Locked before the model is called, because Enter and the later loss of focus both lead here;
  // the second call finds the field read-only and returns, so the customer is set once.
  ui_->pole_ktr->setReadOnly(true);
  m_.set_customer(ui_->pole_ktr->text().toDouble());
  list_->refresh();
  show_head();
}

bool ZamWWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ui_->pole_ktr) {
    if (e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton && ui_->pole_ktr->isReadOnly()) {
      // The click is consumed even when the model refuses, and the field then stays locked.
      if (m_.allow_customer_change()) {
        ui_->pole_ktr->setReadOnly(false);
        ui_->pole_ktr->setFocus();
      }
      return true;
    }
    // Not consumed: the event goes on to the base filter and the field, which still needs it to
    // finish losing focus.
    if (e->type() == QEvent::FocusOut) customer_left();
    if (e->type() == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(e)->key();
      if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !ui_->pole_ktr->isReadOnly()) {
        customer_left();
        return true;
      }
    }
  }
  if (watched == lines_ && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    // Delete removes the line by its record number and is consumed even when there is no line to
    // remove.
    store::Session& s = *cx_.session;
    if (trade::is_open(s, kNoteCopy) && !s.eof(kNoteCopy)) m_.delete_key(s.recno(kNoteCopy));
    list_->refresh();
    show_head();
    return true;
  }
  return ui::Window::eventFilter(watched, e);
}

void register_zam_w(Registry& r) {
  ui::add_window_class(
      r, "zam_w", [](Context& cx, std::vector<Value>&) -> QWidget* { return new ZamWWindow(cx); },
      false);
  r.add("zam_w", [](Context& cx, std::vector<Value>&) {
    // Widgets need a QApplication; under a plain QCoreApplication, or with none, the cast gives
    // null and the command answers false.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return Value(false);
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    // A second call raises the window already held as zamw_obj and answers true, without creating
    // another.
    if (auto* open = cx.windows->find_as<ZamWWindow>("zamw_obj")) {
      open->button("bt_rez")->setFocus();
      open->bring_to_front();
      return Value(true);
    }
    const auto opened = cx.windows->open("zamw_obj", [&]() -> QWidget* {
      auto* w = new ZamWWindow(cx);
      // Closing destroys the window, so the next call builds a new one and opens its model afresh.
      w->setAttribute(Qt::WA_DeleteOnClose);
      return w;
    });
    return Value(opened.window != nullptr);
  });
}

}  // namespace qel::orders
