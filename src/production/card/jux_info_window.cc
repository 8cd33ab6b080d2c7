/*
 * Builds the read-only card window for one operation and registers it under the name jux_info. The
 * constructor loads the whole card first, lays out five pages of blank, disabled cells, then fills
 * and enables one row per component. After that the window works from its own copy in card_ and
 * reads no tables. Registration offers both a window class and a callable that runs the window
 * modally.
 */
#include "production/card/jux_info_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/page_frame.h"
#include "platform/ui/window_class.h"
#include "trade/trade_env.h"

namespace qel::production {
namespace {

using ui::q;

// Fixed three decimals without padding: 1.5 becomes "1.500".
QString three(double v) {
  return q(text::alltrim(text::str(v, 16, 3)));
}

// Put in no layout and kept hidden; the value can be reached through the object name, and the
// parent deletes the field.
QLineEdit* hidden_field(QWidget* parent, const char* name, const QString& value) {
  auto* e = new QLineEdit(value, parent);
  e->setObjectName(name);
  e->hide();
  return e;
}

}  // namespace

JuxInfoWindow::JuxInfoWindow(Context& cx, double zl, double lp, QWidget* parent)
    : ui::Window(parent, {.close_box = false}) {
  setObjectName("jux_info");
  set_escape_closes(true);
  // The title, the hidden fields and the information line below all read card_, so it has to be
  // loaded before them.
  card_ = load_product_card(cx, zl, lp);
  setWindowTitle(q(card_.title));
  auto* outer = new QVBoxLayout(this);
  hidden_field(this, "pole_zlecenie", q(trade::int_text(zl)));
  hidden_field(this, "pole_pozycja", q(trade::int_text(lp)));
  hidden_field(this, "pole_ilosc", q(text::number_text(card_.ilosc)));
  hidden_field(this, "pole_ind", q(trade::int_text(card_.indeks)));
  auto* info = new QLineEdit(q(card_.info), this);
  info->setObjectName("pole_info");
  info->setReadOnly(true);
  outer->addWidget(info);
  auto* frame = new ui::PageFrame(this);
  frame->setObjectName("pg_z");
  const char* captions[] = {"Strona pierwsza", "2", "3", "4", "5"};
  for (int p = 1; p <= 5; ++p) {
    QWidget* page = frame->add_page("Page" + std::to_string(p), captions[p - 1]);
    auto* grid = new QGridLayout(page);
    int col = 0;
    for (const char* h :
         {"Indeks", "Nazwa i oznaczenie", "Ilość na 1 wyrób", "Jedn.miary", "Pobrano", "Brakuje"})
      grid->addWidget(new QLabel(q(h), page), 0, col++);
    for (int n = 1; n <= 20; ++n) {
      const int row = 20 * (p - 1) + n;
      const char* names[] = {"pole_ind", "pole_naz", "pole_szt",
                             "pole_jm",  "pole_pob", "pole_brak"};
      const char* initial[] = {"0", "brak", "0.000", "", "0.000", "0.000"};
      for (int c = 0; c < 6; ++c) {
        auto* e = new QLineEdit(q(initial[c]), page);
        // The names carry the line number on the page, not the card row, so pole_ind1 exists on
        // all five pages; cell() is the unambiguous way to one cell.
        e->setObjectName(QString("%1%2").arg(names[c]).arg(n));
        e->setReadOnly(true);
        e->setEnabled(false);
        cells_[row - 1][c] = e;
        grid->addWidget(e, n, c);
      }
    }
  }
  outer->addWidget(frame);
  auto* end = new QPushButton("Rezygnacja", this);
  end->setObjectName("bt_end");
  outer->addWidget(end);
  connect(end, &QPushButton::clicked, this, [this] { reject(); });
  // load_product_card stops at kCardRows, which keeps i inside cells_. Rows past the last
  // component keep their "brak" and zeros and stay disabled.
  for (size_t i = 0; i < card_.rows.size(); ++i) {
    const CardRow& r = card_.rows[i];
    auto& c = cells_[i];
    for (QLineEdit* e : c) e->setEnabled(true);
    c[0]->setText(q(trade::int_text(r.indeks)));
    c[1]->setText(q(r.nazwa));
    QPalette pal = c[1]->palette();
    pal.setColor(QPalette::Text, r.red ? QColor(255, 0, 0) : QColor(Qt::black));
    c[1]->setPalette(pal);
    c[2]->setText(three(r.per_unit));
    c[3]->setText(q(r.jm));
    c[4]->setText(three(r.issued));
    c[4]->setVisible(!r.issued_hidden);
    // Empty when nothing is missing, which replaces the initial "0.000".
    c[5]->setText(q(r.missing));
  }
  // With no components the cells are all disabled, so the button is named instead of the first
  // cell.
  set_front_control(card_.rows.empty() ? static_cast<QWidget*>(end) : cells_[0][0]);
}

void register_jux_info(Registry& r) {
  // Modal: DO jux_info WITH order, operation; CREATEOBJECT("jux_info", order, operation).
  auto make = [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // The card is read through the session, so no window is made without one. Arguments left out
    // count as 0.
    if (!cx.session) return nullptr;
    return new JuxInfoWindow(cx, a.size() > 0 ? a[0].number() : 0,
                             a.size() > 1 ? a[1].number() : 0);
  };
  ui::add_window_class(r, "jux_info", make);
  // make is captured by copy because the callable outlives this function. The window has no parent
  // here, so it is deleted by hand once the modal run ends.
  r.add("jux_info", [make](Context& cx, std::vector<Value>& a) {
    QWidget* w = make(cx, a);
    if (!w) return Value(false);
    auto* win = static_cast<JuxInfoWindow*>(w);
    win->exec_modal();
    delete win;
    return Value(true);
  });
}

}  // namespace qel::production
