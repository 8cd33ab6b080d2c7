// The turnover analysis window anal_ind ("Analiza obrotu"): the product's
// block, the block of the products it substitutes and the search-log block,
// filled while the window is made; "stany" opens pok_stany, " karta tow."
// the product card, "Rezygnacja" and Esc close. The layout is
// turnover_analysis_window.ui, its read-only figures put in by the window.
#pragma once
#include <memory>

#include "catalogue/detail/turnover_analysis.h"
#include "platform/ui/window.h"

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace Ui {
class TurnoverAnalysisWindow;
}

namespace qel::catalogue {

class TurnoverAnalysisWindow : public ui::Window {
  Q_OBJECT

 public:
  TurnoverAnalysisWindow(Context& cx, double ind, QWidget* parent = nullptr);
  ~TurnoverAnalysisWindow() override;

  const TurnoverAnalysis& analysis() const { return a_; }
  QString text_of(const char* label) const;

  Q_INVOKABLE void stany();
  Q_INVOKABLE void karta();

 private:
  void fill_turnover(QGridLayout* lay, const char* prefix, const Turnover& t, bool limits);
  void fill_log(QGridLayout* lay);
  QLineEdit* add_field(QGridLayout* lay, int row, int col, const char* caption,
                       const std::string& name, const std::string& value);

  Context& cx_;
  std::unique_ptr<Ui::TurnoverAnalysisWindow> ui_;
  TurnoverAnalysis a_;
};

// DO anal_ind WITH index: modal; without a display the analysis runs and the window closes.
bool anal_ind(Context& cx, double ind);

}  // namespace qel::catalogue
