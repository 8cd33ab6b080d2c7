/*
 * Shows the kPicked alias in a grid and passes what the user does there to m_, which does the work
 * on the lines. Each handler first finds the current record, or moves to it, then calls m_, and
 * most then refresh the grid, because the work changes rows behind the grid's back. The two
 * buttons end the window through accept or reject. The registration at the end offers the window
 * under one name both as a window class and as a callable procedure.
 */
#include "orders/pok_zam_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "trade/documents/stock_lookups.h"
#include "trade/trade_env.h"

namespace qel::orders {

using ui::q;

PokZamWindow::PokZamWindow(Context& cx, const std::string& tpz, double ktr, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), m_(cx, tpz, ktr) {
  setObjectName("pok_zam");
  setWindowTitle(q(m_.caption()));
  auto* lay = new QGridLayout(this);
  // The source has to exist before the grid, which is built on a reference to it.
  src_ = std::make_unique<ui::AliasGridSource>(cx_, kPicked);
  grid_ = new ui::GridView(*src_, this);
  grid_->setObjectName("Grid1");
  auto computed = [](const char* name, const char* header, int width,
                     std::function<Value(const ui::GridRow&)> fn) {
    return ui::GridColumn{
        .name = name, .header = q(header), .compute = std::move(fn), .width = width};
  };
  // Makes the compute function for two columns that share one lookup: source(false) fills Column9
  // and source(true) Column10. The row's NUM_EWID, DATA and GODZINA together identify the document
  // asked for.
  auto source = [this](bool reference) {
    return [this, reference](const ui::GridRow& r) {
      return Value(m_.source_text(r.number("NUM_EWID"), r.field("DATA").date(), r.text("GODZINA"),
                                  reference));
    };
  };
  std::vector<ui::GridColumn> cols = {
      src_->column("INDEKS", "Indeks", 70),
      computed("Column2", "Nazwa", 200,
               [this](const ui::GridRow& r) {
                 return Value(trade::rej_tow(cx_, r.number("INDEKS"), "N"));
               }),
      computed("Column3", "Oznaczenie", 120,
               [this](const ui::GridRow& r) {
                 return Value(trade::rej_tow(cx_, r.number("INDEKS"), "KP"));
               }),
      src_->column("ILOSC", q("Ilość"), 70),
      src_->column("REZERWACJA", "Rezer.", 70),
      src_->column("REALIZACJA", "Real.", 70),
      computed(
          "Column7", "Cena", 80,
          [](const ui::GridRow& r) { return Value(text::round_half(r.number("CENAR"), 2), 2); }),
      src_->column("DATA", "Data", 80),
      computed("Column9", "Zamówienie", 100, source(false)),
      computed("Column10", "Zam.ktr", 100, source(true)),
      computed("Column11", "Status", 40,
               [](const ui::GridRow& r) { return Value(r.number("SUBKONTO") == 1 ? "tak" : ""); }),
      computed("Column12", "Stan", 100,
               [this](const ui::GridRow& r) {
                 return Value(trade::test_stan(cx_, r.number("INDEKS"), "S"));
               }),
      src_->column("KONTR_KAT", "Kontrakt", 70)};
  if (m_.order_mode()) cols.push_back(src_->column("KOMENTARZ", "Komentarz", 200));
  for (ui::GridColumn& c : cols) c.order.clear();  // header clicks take ROBZ's own tags
  grid_->set_columns(cols);
  lay->addWidget(grid_, 0, 0, 1, 3);
  auto* price = new QCheckBox(q(m_.price_box_caption()), this);
  price->setObjectName("ch_ceny");
  lay->addWidget(price, 1, 0);
  auto* take = new QPushButton(q("Pobierz zaznaczone do faktury"), this);
  take->setObjectName("bt_pobierz");
  // Enter marks a line in the grid, so neither button may be an auto-default one that a dialog
  // would press on Enter.
  take->setAutoDefault(false);
  auto* cancel = new QPushButton(q("Rezygnacja"), this);
  cancel->setObjectName("bt_rez");
  cancel->setAutoDefault(false);
  lay->addWidget(take, 1, 1);
  lay->addWidget(cancel, 1, 2);
  lay->addWidget(
      new QLabel(q("+ / -   zaznacza / odznacza wszystkie, enter - jedną pozycję"), this), 2, 0, 1,
      3);
  lay->addWidget(
      new QLabel(q("prawy klik - pokaż stan (zestawu); podwójny click - filtr na zamówienie"),
                 this),
      3, 0, 1, 3);
  connect(take, &QPushButton::clicked, this, [this] { pobierz(); });
  connect(cancel, &QPushButton::clicked, this, [this] { rezygnacja(); });
  connect(grid_, &ui::GridView::header_clicked, this, [this](int c) {
    m_.sort_by_column(c);
    grid_->refresh();
  });
  // A click below the rows or a failed move does nothing. The pointer must move first, as
  // current_record reads it.
  connect(grid_, &ui::GridView::right_clicked, this, [this](qint64 pos) {
    if (pos < 0 || !grid_->go_to_row(pos)) return;
    m_.show_stock(current_record());
  });
  // Key presses reach the grid itself but mouse events reach its viewport, so eventFilter has to
  // be installed on both.
  grid_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);
  set_front_control(grid_);
  resize(1300, 600);
}

PokZamWindow::~PokZamWindow() = default;

// Gives 0 when kPicked is closed or stands past its last row, so the calls on m_ must accept 0 as
// no record.
uint32_t PokZamWindow::current_record() const {
  store::Session& s = *cx_.session;
  return trade::is_open(s, kPicked) && !s.eof(kPicked) ? s.recno(kPicked) : 0;
}

// m_.take decides whether the window closes. When it returns false the window stays open and the
// refreshed grid shows what the attempt changed.
void PokZamWindow::pobierz() {
  const bool closes = m_.take(check("ch_ceny")->isChecked());
  grid_->refresh();
  if (closes) accept();
}

// The work is cancelled before reject ends the dialog, so the caller gets control back with m_
// already cancelled.
void PokZamWindow::rezygnacja() {
  m_.cancel();
  reject();
}

// Returning true consumes the event, so Enter, + and - never reach the grid's own handling. Other
// keys go to the base class and skip the refresh.
bool PokZamWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == grid_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Comparing the typed text rather than the key code makes + and - work from the main keys and
    // the numeric keypad alike.
    const QString t = k->text();
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      m_.toggle(current_record());
    } else if (t == "+" || t == "-") {
      m_.mark_all(t == "+", current_record());
    } else {
      return ui::Window::eventFilter(watched, e);
    }
    grid_->refresh();
    return true;
  }
  if (watched == grid_->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    m_.double_click(current_record());
    grid_->refresh();
    return true;
  }
  return ui::Window::eventFilter(watched, e);
}

void register_pok_zam(Registry& r) {
  ui::add_window_class(r, "pok_zam", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // A missing or non-text first argument means "ZM". Further down, a text other than exactly
    // "WZ" also becomes "ZM", so "wz" opens the order mode. A missing second argument gives a ktr
    // of 0.
    const std::string tpz = a.size() > 0 && a[0].is_text() ? a[0].text() : "ZM";
    const double ktr = a.size() > 1 ? a[1].number() : 0;
    // The window works over an alias its caller opened, so without kPicked no window is made.
    if (!trade::is_open(*cx.session, kPicked)) return nullptr;
    return new PokZamWindow(cx, tpz == "WZ" ? "WZ" : "ZM", ktr);
  });
  // The window class is looked up at call time and run with the same arguments; if it is not
  // registered the procedure returns false.
  r.add("pok_zam", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("pok_zam"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::orders
