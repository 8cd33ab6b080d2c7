#include "shell/services/games2_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/text/format.h"
#include "shell/services/biorhythm.h"
#include "shell/services/games_kit.h"

namespace qel::shell::services {

Games2::Games2(Context& cx, QWidget* parent) : ui::Window(parent, games::kOnTop), cx_(cx) {
  setObjectName("games2");
  setWindowTitle("Powinowactwa");
  set_release_on_close(true);
  auto* lay = new QVBoxLayout(this);
  auto* dates = new QHBoxLayout;
  const Date today = cx.clock().today();
  first_ = games::date_box(this, "pole_ur1", today.plus_days(-10));
  second_ = games::date_box(this, "pole_ur2", today.plus_days(-20));
  dates->addWidget(new QLabel("Osoba pierwsza:", this));
  dates->addWidget(first_);
  dates->addWidget(new QLabel("Osoba druga:", this));
  dates->addWidget(second_);
  dates->addStretch();
  lay->addLayout(dates);
  static const std::array<const char*, 3> notes = {
      "Zgodność cykli fizycznych liczy się przede wszystkim między osobami płci przeciwnej (a "
      "przy wspólnym przesuwaniu szafy - także między wszystkimi innymi)",
      "Zgodność cykli psychicznych oznacza potencjalną możliwość dobrego rozumienia siebie "
      "nawzajem",
      "Zgodność cykli intelektualnych to szansa na współpracę tam gdzie właśnie intelekt ma "
      "znaczenie (czyli dla osób płci przeciwnej ważniejsze jest jednak to zielone u góry)"};
  for (size_t i = 0; i < 3; ++i) {
    lines_[i] = new QLabel(this);
    lines_[i]->setObjectName(QString("lab_%1").arg(QChar(cycles()[i].letter).toLower()));
    bars_[i] = new QFrame(this);
    bars_[i]->setObjectName(QString("bar_%1").arg(QChar(cycles()[i].letter).toLower()));
    bars_[i]->setAutoFillBackground(true);
    QPalette p = bars_[i]->palette();
    p.setColor(QPalette::Window, games::colour(cycles()[i].colour));
    bars_[i]->setPalette(p);
    bars_[i]->setFixedHeight(20);
    auto* note = new QLabel(notes[i], this);
    note->setWordWrap(true);
    lay->addWidget(lines_[i]);
    auto* track = new QWidget(this);
    track->setFixedSize(kFullBar, 20);
    bars_[i]->setParent(track);
    lay->addWidget(track);
    lay->addWidget(note);
  }
  lay->addWidget(games::back_button(this));
  for (QLineEdit* b : {first_, second_})
    QObject::connect(b, &QLineEdit::textEdited, this, [this] { dates_changed(); });
  draw_pow(today.plus_days(-10), today.plus_days(-20));
}

void Games2::draw_pow(Date birth1, Date birth2) {
  const auto a = agreements(birth1, birth2, cx_.clock().today());
  for (size_t i = 0; i < 3; ++i) {
    lines_[i]->setText(QString::fromStdString(a[i].line));
    bars_[i]->setGeometry(0, 0, a[i].bar, 20);
  }
}

void Games2::dates_changed() {
  const Date b1 = games::typed(*first_), b2 = games::typed(*second_);
  if (pow_drawable(b1, b2, cx_.clock().today())) draw_pow(b1, b2);
}

void game2(Context& cx) {
  auto* w = new Games2(cx);
  w->exec_modal();
}

}  // namespace qel::shell::services
