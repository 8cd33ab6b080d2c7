/*
 * Lays out the photo slots of an order as a grid of clickable frames. The constructor opens
 * photos_ first, so slots whose files are gone are already cleared when the frames are filled. A
 * click goes through eventFilter to frame_clicked, which lets photos_ show or choose a file and
 * then redraws that frame from the result. A timer regularly returns the focus to the closing
 * button.
 */
#include "service/workshop/pok_pic_zl_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

constexpr int kFocusEveryMs = 5000;

}  // namespace

PokPicZlWindow::PokPicZlWindow(Context& cx, double zlecenie)
    : ui::Window(nullptr, {}), cx_(cx), photos_(cx, zlecenie) {
  setObjectName("pok_pic_zl");
  setWindowTitle(
      QString::fromStdString("Zdjęcia pojazdu - zlecenie: " + trade::int_text(zlecenie)));
  photos_.open();
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  for (int i = 0; i < kPhotoSlots; ++i) {
    auto* f = new QLabel(this);
    f->setObjectName(QString("Image%1").arg(i + 1));
    f->setFixedSize(240, 180);
    f->setFrameShape(QFrame::Box);
    f->setAlignment(Qt::AlignCenter);
    // QLabel has no click signal, so the window watches the mouse events of its frames.
    f->installEventFilter(this);
    // Four to a row: slot 6 has index 5 and lands in row 1, column 1, both counted from 0.
    grid->addWidget(f, i / 4, i % 4);
    frames_[i] = f;
    show_frame(i + 1, photos_.file(i + 1));
  }
  lay->addLayout(grid);
  end_ = new QPushButton("Rezygnacja", this);
  end_->setObjectName("bt_end");
  lay->addWidget(end_, 0, Qt::AlignRight);
  connect(end_, &QPushButton::clicked, this, [this] { close(); });
  timer_ = new ui::ClockTimer(cx_.clock(), kFocusEveryMs, this);
  timer_->set_handler([this] { tick(); });
  timer_->start();
  set_front_control(end_);
}

void PokPicZlWindow::show_frame(int slot, const std::filesystem::path& f) {
  QLabel* l = frames_[slot - 1];
  const QPixmap p = f.empty() ? QPixmap() : QPixmap(QString::fromStdString(f.string()));
  // Scaling is skipped for a null pixmap, so an empty slot or an unreadable file clears the frame.
  l->setPixmap(p.isNull() ? QPixmap() : p.scaled(l->size(), Qt::KeepAspectRatio));
  l->setToolTip(f.empty() ? QString() : QString::fromStdString(f.string()));
}

void PokPicZlWindow::frame_clicked(int slot) {
  show_frame(slot, photos_.click(slot));
}

void PokPicZlWindow::tick() {
  // While the viewer is open under its handle, the focus is left alone.
  if (cx_.windows && cx_.windows->is_open("pic_obj")) return;
  end_->setFocus();
}

bool PokPicZlWindow::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress)
    for (int i = 0; i < kPhotoSlots; ++i)
      if (o == frames_[i]) {
        frame_clicked(i + 1);
        // True ends the handling of a press on a frame; other events go on to the base class.
        return true;
      }
  return ui::Window::eventFilter(o, e);
}

void register_pok_pic_zl(Registry& r) {
  ui::add_window_class(r, "pok_pic_zl", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // Called without arguments, the window opens for order number 0.
    return new PokPicZlWindow(cx, a.empty() ? 0 : a[0].number());
  });
  r.add("pok_pic_zl", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("pok_pic_zl"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
