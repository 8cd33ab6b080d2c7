#include "shell/lib/scratch_window.h"

#include <QGridLayout>

#include "platform/core/context.h"
#include "platform/text/format.h"

namespace qel::shell::lib {
namespace {

constexpr const char* kBoxNames[] = {"pole_od_d", "pole_od_m", "pole_do_d", "pole_do_m",
                                     "pole_min1", "pole_max1", "pole_min2", "pole_max2"};

QLabel* make_label(QWidget* parent, const char* text) {
  return new QLabel(QString::fromUtf8(text), parent);
}

// A ticked box shows its text in red.
void red_while_ticked(QCheckBox* c) {
  QObject::connect(c, &QCheckBox::toggled, c,
                   [c](bool on) { c->setStyleSheet(on ? "color: red;" : ""); });
}

}  // namespace

ScratchForm::ScratchForm(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("tmp");
  setWindowTitle("Form1");
  auto* g = new QGridLayout(this);
  g->addWidget(make_label(this, "Stan sezonowy (manualny, dodatkowy)"), 0, 0, 1, 4);
  g->addWidget(make_label(this, "Obowiązuje w okresie"), 1, 0, 1, 4);
  g->addWidget(make_label(this, "od: dzień"), 2, 0);
  g->addWidget(make_label(this, "miesiąc"), 2, 2);
  g->addWidget(make_label(this, "do:"), 3, 0);
  for (size_t i = 0; i < 4; ++i) {
    boxes_[i] = add_box(this, kBoxNames[i], 2);
    g->addWidget(boxes_[i], 2 + static_cast<int>(i) / 2, 1 + 2 * (static_cast<int>(i) % 2));
  }
  for (int n = 0; n < 2; ++n) {
    g->addWidget(make_label(this, "Stan min."), 4 + n, 0);
    g->addWidget(make_label(this, "Stan max."), 4 + n, 2);
    for (int k = 0; k < 2; ++k) {
      const size_t i = 4 + static_cast<size_t>(2 * n + k);
      boxes_[i] = add_box(this, kBoxNames[i], 12);
      boxes_[i]->setText("0.000");
      g->addWidget(boxes_[i], 4 + n, 1 + 2 * k);
    }
  }
  type_ = add_box(this, "pole_typ", 1);
  g->addWidget(type_, 6, 0);
  for (size_t i = 0; i < 3; ++i) {
    const char letter[2] = {static_cast<char>('A' + i), 0};
    letters_[i] = new QPushButton(letter, this);
    letters_[i]->setObjectName(QString("bt_") + letter);
    letters_[i]->setEnabled(false);
    QObject::connect(letters_[i], &QPushButton::clicked, this,
                     [this, l = QString(letter)] { type_->setText(l); });
    g->addWidget(letters_[i], 6, 1 + static_cast<int>(i));
  }
  checks_[0] = new QCheckBox(
      QString::fromUtf8("Priorytet zamówienniczy - nie naliczaj automatycznie"), this);
  checks_[1] = new QCheckBox(
      QString::fromUtf8("Stan podstawowy (automat.) - nie pozwalaj naliczać ani korygować "
                        "automatycznie"),
      this);
  for (size_t i = 0; i < 2; ++i) {
    checks_[i]->setObjectName(i == 0 ? "check_prior" : "check_auto");
    checks_[i]->setEnabled(false);
    red_while_ticked(checks_[i]);
    g->addWidget(checks_[i], 7 + static_cast<int>(i), 0, 1, 4);
  }
  for (size_t i = 0; i < 2; ++i) {
    period_[i] = new QLabel(this);
    period_[i]->setObjectName(i == 0 ? "line_okres1" : "line_okres2");
    g->addWidget(period_[i], 9 + static_cast<int>(i), 0, 1, 4);
  }
}

QLineEdit* ScratchForm::add_box(QWidget* parent, const char* name, int width_chars) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(name);
  b->setMaxLength(width_chars);
  b->setReadOnly(true);
  // A typed comma is a decimal point.
  QObject::connect(b, &QLineEdit::textEdited, b, [b](const QString& t) {
    if (t.contains(',')) b->setText(QString(t).replace(',', '.'));
  });
  return b;
}

QPushButton& ScratchForm::letter_button(char letter) {
  return *letters_[static_cast<size_t>(letter >= 'A' && letter <= 'C' ? letter - 'A' : 0)];
}

void ScratchForm::set_refresher(int value) {
  refresher_ = value;
  show_period();
}

void ScratchForm::show_period() {
  period_[0]->clear();
  period_[1]->clear();
  int v[4];
  for (size_t i = 0; i < 4; ++i) v[i] = boxes_[i]->text().toInt();
  if (v[0] == 0 || v[1] == 0 || v[2] == 0 || v[3] == 0) return;
  const int year = cx_.clock().today().year();
  const auto from = Date::from_ymd(year, v[1], v[0]);
  const auto to = Date::from_ymd(year, v[3], v[2]);
  if (!from || !to) return;
  auto span = [](Date a, Date b) {
    return QString::fromStdString(text::dtoc(a) + "-" + text::dtoc(b));
  };
  if (*to > *from) {
    period_[0]->setText(span(*from, *to));
  } else {
    // The period runs over the year's end.
    period_[0]->setText(span(*Date::from_ymd(year, 1, 1), *to));
    period_[1]->setText(span(*from, *Date::from_ymd(year, 12, 31)));
  }
}

}  // namespace qel::shell::lib
