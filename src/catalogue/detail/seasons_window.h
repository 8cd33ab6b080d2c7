// The season window sezon ("Definiowanie sezonu"): the season's number, its
// four two-digit boxes and "Gotowe", which saves through seasons.h and
// closes. There is no other way out: no close box, Esc does nothing. Small
// enough to be built in code.
#pragma once
#include <array>

#include "platform/ui/window.h"

class QLineEdit;

namespace qel {
class Context;
}

namespace qel::catalogue {

class SeasonWindow : public ui::Window {
  Q_OBJECT

 public:
  SeasonWindow(Context& cx, int season, QWidget* parent = nullptr);

  // First day, its month, last day, its month (pole_d_od, pole_m_od, pole_d_do, pole_m_do).
  QLineEdit* box(int i) const { return boxes_[i]; }
  Q_INVOKABLE void gotowe();

 private:
  Context& cx_;
  int season_;
  std::array<QLineEdit*, 4> boxes_{};
};

// The season number of the opening's text "1", "2" or "3"; 0 for anything else.
int season_number(const std::string& arg);

// DO sezon WITH "n": modal; without a display it closes unsaved.
bool sezon(Context& cx, int season);

}  // namespace qel::catalogue
