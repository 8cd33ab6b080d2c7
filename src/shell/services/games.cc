#include "shell/services/games.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/text/format.h"

namespace qel::shell::services {
namespace {

constexpr int kChartWidth = 1040;
constexpr int kChartHeight = 330;

QColor colour(uint32_t rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

Date typed(const QLineEdit& box) {
  return text::ctod(box.text().toStdString()).value_or(Date());
}

QLineEdit* date_box(QWidget* parent, const char* name, Date d) {
  auto* b = new QLineEdit(QString::fromStdString(text::dtoc(d)), parent);
  b->setObjectName(name);
  b->setInputMask("9999.99.99");
  return b;
}

QPushButton* back_button(ui::Window* w) {
  auto* b = new QPushButton("Powrót do pracy", w);
  b->setObjectName("bt_powrot");
  QObject::connect(b, &QPushButton::clicked, w, [w] { w->close(); });
  return b;
}

QLabel* swatch(QWidget* parent, uint32_t rgb) {
  auto* s = new QLabel(parent);
  s->setFixedSize(16, 16);
  s->setAutoFillBackground(true);
  QPalette p = s->palette();
  p.setColor(QPalette::Window, colour(rgb));
  s->setPalette(p);
  return s;
}

const ui::WindowStyle kOnTop{true, true, true, false};

}  // namespace

BioChart::BioChart(QWidget* parent) : QWidget(parent) {
  setObjectName("pole_wykres");
  setFixedSize(kChartWidth, kChartHeight);
}

void BioChart::set_shapes(std::vector<Shape> s) {
  shapes_ = std::move(s);
  update();
}

void BioChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setRenderHint(QPainter::Antialiasing);
  for (const Shape& s : shapes_) {
    const QColor c = colour(s.colour);
    if (s.kind == Shape::Kind::Dot) {
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawEllipse(QRect(s.x, s.y, s.w, s.h));
    } else {
      p.fillRect(QRect(s.x, s.y, s.w, s.h), c);
    }
  }
}

Games1::Games1(Context& cx, QWidget* parent) : ui::Window(parent, kOnTop), cx_(cx) {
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
  birth_ = date_box(this, "pole_ur", today);
  day_ = date_box(this, "pole_dzien", today);
  dates->addWidget(new QLabel("Dla osoby urodzonej:", this));
  dates->addWidget(birth_);
  dates->addWidget(new QLabel("Na dzień:", this));
  dates->addWidget(day_);
  dates->addStretch();
  lay->addLayout(dates);
  chart_ = new BioChart(this);
  lay->addWidget(chart_);
  lay->addWidget(back_button(this));
  for (QLineEdit* b : {birth_, day_})
    QObject::connect(b, &QLineEdit::textEdited, this, [this] { dates_changed(); });
  draw_bio(today, today);
}

void Games1::draw_bio(Date birth, Date day) {
  chart_->set_shapes(bio_shapes(birth, day, chart_->width()));
}

void Games1::dates_changed() {
  const Date birth = typed(*birth_), day = typed(*day_);
  if (bio_drawable(birth, day, cx_.clock().today())) draw_bio(birth, day);
}

Games2::Games2(Context& cx, QWidget* parent) : ui::Window(parent, kOnTop), cx_(cx) {
  setObjectName("games2");
  setWindowTitle("Powinowactwa");
  set_release_on_close(true);
  auto* lay = new QVBoxLayout(this);
  auto* dates = new QHBoxLayout;
  const Date today = cx.clock().today();
  first_ = date_box(this, "pole_ur1", today.plus_days(-10));
  second_ = date_box(this, "pole_ur2", today.plus_days(-20));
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
    p.setColor(QPalette::Window, colour(cycles()[i].colour));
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
  lay->addWidget(back_button(this));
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
  const Date b1 = typed(*first_), b2 = typed(*second_);
  if (pow_drawable(b1, b2, cx_.clock().today())) draw_pow(b1, b2);
}

void game1(Context& cx) {
  auto* w = new Games1(cx);
  w->exec_modal();
}

void game2(Context& cx) {
  auto* w = new Games2(cx);
  w->exec_modal();
}

}  // namespace qel::shell::services
