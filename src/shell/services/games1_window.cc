#include "shell/services/games1_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/text/format.h"
#include "shell/services/biorhythm.h"
#include "shell/services/games_kit.h"

namespace qel::shell::services {
namespace {

QLabel* swatch(QWidget* parent, uint32_t rgb) {
  auto* s = new QLabel(parent);
  s->setFixedSize(16, 16);
  s->setAutoFillBackground(true);
  QPalette p = s->palette();
  p.setColor(QPalette::Window, games::colour(rgb));
  s->setPalette(p);
  return s;
}

}  // namespace

Games1::Games1(Context& cx, QWidget* parent) : ui::Window(parent, games::kOnTop), cx_(cx) {
  setObjectName("games1");
  setWindowTitle("Biorytmy");
  set_release_on_close(true);
  auto* lay = new QVBoxLayout(this);
  auto* legend = new QHBoxLayout;
  for (const Cycle& c : cycles()) {
    legend->addWidget(swatch(this, c.colour));
    legend->addWidget(new QLabel(QString::fromUtf8(c.name.data(), int(c.name.size())), this));
  }
  legend->addStretch();
  lay->addLayout(legend);
  auto* dates = new QHBoxLayout;
  const Date today = cx.clock().today();
  birth_ = games::date_box(this, "pole_ur", today);
  day_ = games::date_box(this, "pole_dzien", today);
  dates->addWidget(new QLabel("Dla osoby urodzonej:", this));
  dates->addWidget(birth_);
  dates->addWidget(new QLabel("Na dzień:", this));
  dates->addWidget(day_);
  dates->addStretch();
  lay->addLayout(dates);
  chart_ = new BioChart(this);
  lay->addWidget(chart_);
  lay->addWidget(games::back_button(this));
  for (QLineEdit* b : {birth_, day_})
    QObject::connect(b, &QLineEdit::textEdited, this, [this] { dates_changed(); });
  draw_bio(today, today);
}

void Games1::draw_bio(Date birth, Date day) {
  chart_->set_shapes(bio_shapes(birth, day, chart_->width()));
}

void Games1::dates_changed() {
  const Date birth = games::typed(*birth_), day = games::typed(*day_);
  if (bio_drawable(birth, day, cx_.clock().today())) draw_bio(birth, day);
}

void game1(Context& cx) {
  auto* w = new Games1(cx);
  w->exec_modal();
}

}  // namespace qel::shell::services
