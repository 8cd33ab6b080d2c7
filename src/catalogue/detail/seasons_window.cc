/*
 * Edits the four numbers of one season in a modal form: the constructor loads them and gotowe
 * writes them back together before closing. The number 0, which season_number gives for text it
 * does not accept, is refused by sezon before a window is made.
 */
#include "catalogue/detail/seasons_window.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "catalogue/detail/seasons.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::catalogue {

SeasonWindow::SeasonWindow(Context& cx, int season, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), season_(season) {
  setObjectName("sezon");
  setWindowTitle("Definiowanie sezonu");
  auto* lay = new QGridLayout(this);
  auto* number = new QLabel(QString::number(season_), this);
  number->setObjectName("lbl_sezon");
  lay->addWidget(number, 0, 0, 2, 1);
  const char* names[] = {"pole_d_od", "pole_m_od", "pole_d_do", "pole_m_do"};
  const char* labels[] = {"od: dzień", "miesiąc", "do:", "miesiąc"};
  const Season v = load_season(cx_, season_);
  for (int i = 0; i < 4; ++i) {
    lay->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), 0, i + 1);
    boxes_[i] = new QLineEdit(QString::number(v[i]), this);
    boxes_[i]->setObjectName(names[i]);
    boxes_[i]->setMaxLength(2);
    boxes_[i]->setValidator(new QIntValidator(0, 99, boxes_[i]));
    lay->addWidget(boxes_[i], 1, i + 1);
  }
  auto* done = new QPushButton("Gotowe", this);
  done->setObjectName("bt_gotowe");
  lay->addWidget(done, 2, 4);
  connect(done, &QPushButton::clicked, this, [this] { gotowe(); });
  set_front_control(boxes_[0]);
}

void SeasonWindow::gotowe() {
  Season v{};
  // Box i holds the same number on saving as the constructor put in it on loading, so the order of
  // the boxes must stay that of Season.
  for (int i = 0; i < 4; ++i) v[i] = static_cast<int>(text::val(boxes_[i]->text().toStdString()));
  save_season(cx_, season_, v);
  accept();
}

int season_number(const std::string& arg) {
  const std::string t = text::alltrim(arg);
  // The whole trimmed text must match: " 2 " gives 2, while "02" and "12" give 0.
  return t == "1" || t == "2" || t == "3" ? t[0] - '0' : 0;
}

bool sezon(Context& cx, int season) {
  if (season == 0) return false;
  SeasonWindow w(cx, season);
  // True tells that the window was shown, not that anything was saved.
  w.exec_modal();
  return true;
}

}  // namespace qel::catalogue
