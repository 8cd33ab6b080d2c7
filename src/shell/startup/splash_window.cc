#include "shell/startup/splash_window.h"

#include <QApplication>
#include <QScreen>

#include "platform/core/context.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"

namespace qel::shell::startup {

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 300;

QString var(Context& cx, const char* name) {
  const Value* v = cx.vars ? cx.vars->find(name) : nullptr;
  return v && v->is_text() ? QString::fromStdString(v->text()) : QString();
}

// A pair: the second label lies one pixel off the first, as a shadow.
void shadow(QLabel* front, QLabel* back) {
  back->setStyleSheet("color: #808080;");
  back->lower();
  front->raise();
}

}  // namespace

Splash::Splash(Context& cx, QWidget* parent)
    : ui::Window(
          parent,
          {.title_bar = false, .close_box = false, .always_on_top = true, .fixed_size = true}),
      cx_(cx),
      close_timer_(cx.clock(), kSplashCloseMs, this),
      move_timer_(cx.clock(), kSplashMoveMs, this) {
  setObjectName("starter");
  set_release_on_close(true);
  setFixedSize(kWidth, kHeight);
  setStyleSheet("QDialog#starter { background: white; border: 1px solid #404040; }");
  sys2_ = add("lab_sys2", 21, 41, 480, 60, 36, true);
  sys_ = add("lab_sys", 20, 40, 480, 60, 36, true);
  opis2_ = add("lab_opis2", 21, 111, 480, 30, 12, true);
  opis_ = add("lab_opis", 20, 110, 480, 30, 12, true);
  wersja2_ = add("lab_wersja2", 21, 231, 230, 20, 10, false);
  wersja_ = add("lab_wersja", 20, 230, 230, 20, 10, false);
  data2_ = add("lab_data2", 271, 231, 230, 20, 10, false);
  data_ = add("lab_data", 270, 230, 230, 20, 10, false);
  for (QLabel* l : {sys_, sys2_, opis_, opis2_}) l->setAlignment(Qt::AlignCenter);
  data_->setAlignment(Qt::AlignRight);
  data2_->setAlignment(Qt::AlignRight);
  shadow(sys_, sys2_);
  shadow(opis_, opis2_);
  shadow(wersja_, wersja2_);
  shadow(data_, data2_);
  close_timer_.set_handler([this] {
    close_timer_.stop();
    move_timer_.stop();
    close();
  });
  move_timer_.set_handler([this] {
    move_timer_.stop();
    change_layout();
  });
}

QLabel* Splash::add(const char* name, int x, int y, int w, int h, int size, bool bold) {
  auto* l = new QLabel(this);
  l->setObjectName(name);
  l->setGeometry(x, y, w, h);
  QFont f = l->font();
  f.setPointSize(size);
  f.setBold(bold);
  l->setFont(f);
  return l;
}

void Splash::start() {
  for (auto [a, b, name] : {std::tuple{sys_, sys2_, "ver_sys"},
                            {opis_, opis2_, "ver_opis"},
                            {wersja_, wersja2_, "ver_nr"},
                            {data_, data2_, "ver_dat"}}) {
    a->setText(var(cx_, name));
    b->setText(var(cx_, name));
  }
  close_timer_.start();
  move_timer_.start();
}

void Splash::change_layout() {
  for (auto [code, desc] : {std::pair{sys_, opis_}, {sys2_, opis2_}}) {
    code->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    code->move(desc->x(), desc->y() - 25);
    desc->move(desc->x(), desc->y() + 100);
  }
  moved_ = true;
}

bool starter(Context& cx) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !cx.windows) return false;
  auto* s = new Splash(cx);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    s->move(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));
  cx.windows->put(kSplashHandle, s);
  s->open_modeless();
  s->start();
  return true;
}

}  // namespace qel::shell::startup
