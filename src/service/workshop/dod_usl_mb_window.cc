/*
 * Lets the user pick one operation from the table RC_TMP, shown in a grid with the current row
 * repeated in read-only boxes below. RC_TMP must be open and filled before the window is made.
 * Moving in the grid calls show_row(), which copies the record into the boxes, and bt_ok() hands
 * on what the boxes hold. The filter button changes which records RC_TMP offers, after which the
 * grid and boxes must be brought up to date.
 */
#include "service/workshop/dod_usl_mb_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "service/workshop/maker_catalogue.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}
// Each caption names the view that the next click brings, so kAll stands on the button while every
// operation is shown. bt_filtr() also reads the caption as the filter's state, so changing it
// elsewhere would upset the switch.
const char* const kAll = "operacje niezerowe";
const char* const kTimed = "wszystkie operacje";

}  // namespace

DodUslMbWindow::DodUslMbWindow(Context& cx, std::string group, const std::string& model)
    : ui::Window(nullptr, {.title_bar = true, .close_box = false}),
      cx_(cx),
      group_(std::move(group)) {
  setObjectName("dod_usl_mb");
  setWindowTitle(q("Katalog MB - grupa konstrukcyjna: " + group_ + "   Baumuster: " + model));
  // Starts at the first record, so that the grid and the boxes open on it.
  cx_.session->go_top("RC_TMP");
  src_ = std::make_unique<ui::AliasGridSource>(cx_, "RC_TMP");
  grid_ = new ui::GridView(*src_, this);
  grid_->setObjectName("Grid1");
  // A zero time is shown as an empty cell; other times get one decimal, 1.5 as "1.5".
  grid_->set_columns({src_->column("KOD", "Kod", 80), src_->column("OPIS", "Opis", 420),
                      src_->computed("IIF(czas = 0, '', STR(czas, 6, 1))", "Czas", 60)});
  // Rows with zero time are light grey; the second function colours the others green.
  grid_->set_row_style(ui::first_match(
      {{[](const ui::GridRow& r) { return r.number("CZAS") == 0; }, QColor(240, 240, 240)}},
      [](const ui::GridRow&) { return QColor(0, 255, 0); }));
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(grid_);
  auto* detail = new QHBoxLayout;
  kod_ = new QLineEdit(this);
  kod_->setObjectName("pole_kod");
  opis_ = new QPlainTextEdit(this);
  opis_->setObjectName("pole_opis");
  opis_->setMaximumHeight(60);
  opis_->setTabChangesFocus(true);
  czas_ = new QLineEdit(this);
  czas_->setObjectName("pole_czas");
  ui::number_box(czas_, 6, 1, false);
  for (QWidget* w : {static_cast<QWidget*>(kod_), static_cast<QWidget*>(czas_)})
    static_cast<QLineEdit*>(w)->setReadOnly(true);
  opis_->setReadOnly(true);
  detail->addWidget(kod_);
  detail->addWidget(opis_, 1);
  detail->addWidget(czas_);
  lay->addLayout(detail);
  auto* buttons = new QHBoxLayout;
  filtr_ = new QPushButton(kAll, this);
  filtr_->setObjectName("bt_filtr");
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("bt_ok");
  auto* end = new QPushButton("Rezygnacja", this);
  end->setObjectName("bt_end");
  buttons->addWidget(filtr_);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(end);
  lay->addLayout(buttons);
  connect(grid_, &ui::GridView::row_changed, this, [this](qint64) { show_row(); });
  connect(grid_, &ui::GridView::row_activated, this, [this](qint64) { bt_ok(); });
  connect(filtr_, &QPushButton::clicked, this, [this] { bt_filtr(); });
  connect(ok, &QPushButton::clicked, this, [this] { bt_ok(); });
  connect(end, &QPushButton::clicked, this, [this] { close(); });
  // The boxes are filled by hand here, so that "OK" has values even if the user never moves in the
  // grid.
  grid_->show_current();
  show_row();
  set_front_control(grid_);
}

// Defined here because the header only declares AliasGridSource, and unique_ptr needs the complete
// type to delete it.
DodUslMbWindow::~DodUslMbWindow() = default;

// With RC_TMP closed or at its end, code and description are emptied and the time is shown as
// zero, so no earlier operation stays in the boxes.
void DodUslMbWindow::show_row() {
  store::Session& s = *cx_.session;
  const bool row = trade::is_open(s, "RC_TMP") && !s.eof("RC_TMP");
  kod_->setText(row ? q(trade::txt(s, "RC_TMP", "kod")) : QString());
  opis_->setPlainText(row ? q(trade::txt(s, "RC_TMP", "opis")) : QString());
  czas_->setText(q(text::alltrim(text::str(row ? trade::num(s, "RC_TMP", "czas") : 0, 6, 1))));
}

// Takes the operation from the boxes and not from RC_TMP, so show_row() must have run for the
// current row. With no row it passes an empty code and description and a time of 0.
void DodUslMbWindow::bt_ok() {
  choose_maker_operation(cx_, group_, kod_->text().toStdString(),
                         opis_->toPlainText().toStdString(), czas_->text().toDouble());
  close();
}

void DodUslMbWindow::bt_filtr() {
  // The caption kAll means that the filter is off, so this click turns it on, and the next one
  // turns it off.
  const bool on = filtr_->text() == kAll;
  filter_timed_operations(cx_, on);
  filtr_->setText(on ? kTimed : kAll);
  // Filtering changes the rows under the grid: it is refreshed first, then set to the current
  // record, and only then are the boxes filled from that record.
  grid_->refresh();
  grid_->show_current();
  show_row();
  grid_->setFocus();
}

void register_dod_usl_mb(Registry& r) {
  ui::add_window_class(r, "dod_usl_mb", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // A missing or non-text argument becomes an empty string, which leaves its part of the title
    // blank.
    auto text_arg = [&](size_t i) {
      return i < a.size() && a[i].is_text() ? a[i].text() : std::string();
    };
    // No window is made without RC_TMP, since the constructor moves in that table at once.
    if (!trade::is_open(*cx.session, "RC_TMP")) return nullptr;
    return new DodUslMbWindow(cx, text_arg(0), text_arg(1));
  });
  r.add("dod_usl_mb", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("dod_usl_mb"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
