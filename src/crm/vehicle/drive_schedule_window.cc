/*
 * Shows the plan of one day as rows with a bar each and hands back the chosen vehicle. The
 * constructor builds the fixed controls; redraw asks drive_schedule for fresh data, stores each
 * vehicle in vehicles_ and places the bookings as child widgets of the bar. choose reads
 * vehicles_, so it depends on the last redraw. Grid row n, slot n and array index n - 1 belong
 * together throughout.
 */
#include "crm/vehicle/drive_schedule_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/window_class.h"
#include "platform/vars/var_store.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

QString q(const std::string& s) {
  QString t = QString::fromStdString(s);
  // CR parts the lines in the schedule's texts, and Qt breaks lines at LF.
  t.replace('\r', '\n');
  return t;
}
QString rgb_css(double c) {
  // Red sits in the lowest byte: 33023 is 255 + 128 * 256 and gives rgb(255,128,0).
  const int v = static_cast<int>(c);
  return QString("rgb(%1,%2,%3)").arg(v & 0xFF).arg((v >> 8) & 0xFF).arg((v >> 16) & 0xFF);
}
constexpr int kBarHeight = 18;

}  // namespace

LiniaZlec::LiniaZlec(QWidget* parent) : QFrame(parent) {
  setCursor(Qt::SizeAllCursor);
}

// home_ is kept for the drop, and grab_ holds the point inside the entry where it was taken. A
// grab_ below 0 means that no drag is on.
void LiniaZlec::mousePressEvent(QMouseEvent* e) {
  home_ = pos();
  grab_ = e->position().toPoint().x();
}

void LiniaZlec::mouseMoveEvent(QMouseEvent* e) {
  if (grab_ < 0) return;
  // The event's x is relative to the entry, which itself moves, so only the difference from grab_
  // is added: an entry at 100, grabbed at 10 with the pointer now at 15, goes to 105. y stays,
  // which keeps it on its bar.
  move(x() + e->position().toPoint().x() - grab_, y());
}

void LiniaZlec::mouseReleaseEvent(QMouseEvent*) {
  if (grab_ >= 0) move(home_);
  grab_ = -1;
}

DriveScheduleWindow::DriveScheduleWindow(Context& cx, Date dt, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), dt_(dt) {
  setObjectName("poj_graf");
  setWindowTitle("Pojazdy przewidziane w grafiku jazd testowych");
  auto* lay = new QGridLayout(this);
  lay->setVerticalSpacing(2);
  auto* date = new QLabel(q(dt.empty() ? "" : text::dtoc(dt)), this);
  date->setObjectName("lbl_data");
  lay->addWidget(date, 0, 0, 1, 3);
  marks_box_ = new QWidget(this);
  marks_box_->setObjectName("box_godziny");
  marks_box_->setMinimumHeight(20);
  lay->addWidget(marks_box_, 0, 3);
  for (int n = 1; n <= kSlots; ++n) {
    const size_t i = static_cast<size_t>(n - 1);
    lay->addWidget(new QLabel(QString("%1.").arg(n), this), n, 0);
    numbers_[i] = new QLineEdit(this);
    numbers_[i]->setObjectName(QString("pole_nrp%1").arg(n));
    numbers_[i]->setMaximumWidth(70);
    descriptions_[i] = new QLineEdit(this);
    descriptions_[i]->setObjectName(QString("pole_opis%1").arg(n));
    descriptions_[i]->setMinimumWidth(220);
    for (QLineEdit* e : {numbers_[i], descriptions_[i]}) {
      e->setReadOnly(true);
      e->setFocusPolicy(Qt::NoFocus);
    }
    bars_[i] = new QWidget(this);
    bars_[i]->setObjectName(QString("bar%1").arg(n));
    bars_[i]->setFixedHeight(kBarHeight);
    bars_[i]->setMinimumWidth(640);
    bars_[i]->setAutoFillBackground(true);
    buttons_[i] = new QPushButton("?", this);
    buttons_[i]->setObjectName(QString("bt_%1").arg(n));
    buttons_[i]->setMaximumWidth(30);
    connect(buttons_[i], &QPushButton::clicked, this, [this, n] { choose(n); });
    lay->addWidget(numbers_[i], n, 1);
    lay->addWidget(descriptions_[i], n, 2);
    lay->addWidget(bars_[i], n, 3);
    lay->addWidget(buttons_[i], n, 4);
  }
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rezygnacja");
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  lay->addWidget(cancel, kSlots + 1, 3, 1, 2, Qt::AlignRight);
  set_escape_closes(true);
  set_front_control(cancel);
  redraw();  // the rows hold their slots before the first activation too
}

void DriveScheduleWindow::activated() {
  redraw();
}

void DriveScheduleWindow::draw_marks() {
  if (marks_ > 0) return;  // drawn once
  const int width = bars_[0]->width() > 0 ? bars_[0]->width() : bars_[0]->minimumWidth();
  for (int h = 7; h <= 21; ++h) {
    const bool heavy = h == 12 || h == 16;
    auto* m = new QFrame(marks_box_);
    m->setObjectName(QString("mark%1").arg(h));
    m->setStyleSheet("background-color: black;");
    // Multiplying before the integer division keeps the fraction: 12:00 at width 640 is 360 * 640
    // / 960 = 240, while 360 / 960 alone would be 0.
    const int x = (h - 6) * 60 * width / kBarMinutes;
    m->setGeometry(x, 20 - (heavy ? 5 : 4), heavy ? 3 : 1, heavy ? 5 : 4);
    // Children added to a parent that is already visible stay hidden until show is called.
    m->show();
    ++marks_;
  }
  for (const auto& [h, cap] :
       {std::pair<int, const char*>{6, "6:00"}, {12, "12:00"}, {16, "16:00"}, {19, "19:00"}}) {
    auto* l = new QLabel(cap, marks_box_);
    l->setObjectName(QString("lbl_g%1").arg(h));
    l->move((h - 6) * 60 * width / kBarMinutes, 0);
    l->show();
  }
}

void DriveScheduleWindow::redraw() {
  const std::vector<DriveSlot> rows = drive_schedule(cx_, dt_);
  draw_marks();
  const int width = bars_[0]->width() > 0 ? bars_[0]->width() : bars_[0]->minimumWidth();
  for (const DriveSlot& slot : rows) {
    const size_t i = static_cast<size_t>(slot.slot - 1);
    // Kept for choose; 0 marks an unused row, whose button is disabled below as well.
    vehicles_[i] = slot.vehicle;
    QWidget* bar = bars_[i];
    for (QObject* old : bar->children()) delete old;  // the earlier drawing
    const bool used = slot.vehicle != 0;
    numbers_[i]->setText(used ? q(text::alltrim(text::str(slot.vehicle, 6))) : QString());
    descriptions_[i]->setText(q(slot.description));
    buttons_[i]->setEnabled(used);
    bar->setStyleSheet(used ? "" : "background-color: rgb(240,240,240);");
    int k = 0;
    for (const DriveBooking& b : slot.bookings) {
      ++k;
      const int x = b.from * width / kBarMinutes;
      // At width 640 a booking from 930 for 30 minutes starts at 620 and is 20 wide, ending at the
      // bar's edge. The floor of 1 covers a very narrow bar.
      const int w = std::max(1, b.length * width / kBarMinutes);
      const QRect place(x, 4, w, kBarHeight - 8);
      auto* rect = new QFrame(bar);
      rect->setObjectName(QString("sh%1_%2").arg(slot.slot).arg(k));
      rect->setGeometry(place);
      rect->setStyleSheet(b.vip ? "background-color: rgb(0,0,255);"
                                : "background-color: rgb(128,128,128);");
      rect->setToolTip(q(b.tooltip));
      // Made after rect at the same place, so it lies on top and takes the mouse. When it is
      // dragged aside, rect still marks the booked time and shows the same tooltip.
      auto* entry = new LiniaZlec(bar);
      entry->setObjectName(QString("lz%1_%2").arg(slot.slot).arg(k));
      entry->setGeometry(place);
      entry->setFrameShape(QFrame::Box);
      entry->setStyleSheet("LiniaZlec { border: 1px solid black; background-color: " +
                           rgb_css(b.background) + "; }");
      entry->setToolTip(q(b.tooltip));
      entry->comment = q(b.comment);
      // The tag contains the drawn x, so it is built anew with each redraw.
      entry->tag = q(booking_tag(b, x));
      rect->show();
      entry->show();
    }
  }
}

void DriveScheduleWindow::choose(int slot) {
  if (slot < 1 || slot > kSlots) return;
  const double v = vehicles_[static_cast<size_t>(slot - 1)];
  // An unused slot leaves the window open and nr_poj as it was. Otherwise nr_poj is set before the
  // window closes, so the value is there once it is gone.
  if (v == 0) return;
  cx_.vars->set("nr_poj", Value(v, 0));
  close();
}

void register_drive_schedule(Registry& r) {
  using A = std::vector<Value>&;
  // poj_graf (date): modal; the chosen vehicle in nr_poj.
  ui::add_window_class(r, "poj_graf", [](Context& cx, A a) -> QWidget* {
    if (!cx.session) return nullptr;
    // No argument, or one that is not a date, opens today's plan.
    return new DriveScheduleWindow(cx,
                                   a.empty() || !a[0].is_date() ? cx.clock().today() : a[0].date());
  });
  ui::add_window_procedure(r, "poj_graf");
}

}  // namespace qel::crm
