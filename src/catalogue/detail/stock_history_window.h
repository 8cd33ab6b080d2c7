// The stock-history window hist_kor: the three starts, the list of TRK
// (this month's rows cyan), the stored opening figures beside those of the
// history, and "Przelicz, pokaż, nie zapisuj" / "Przelicz i zapisz" (after
// the question and the confirmation code, for rights A, D and O only).
// The layout is stock_history_window.ui; the work is stock_history.h's.
#pragma once
#include <memory>

#include "catalogue/detail/stock_history.h"
#include "platform/ui/window.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class StockHistoryWindow;
}
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::catalogue {

class StockHistoryWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit StockHistoryWindow(Context& cx, QWidget* parent = nullptr);
  ~StockHistoryWindow() override;

  ui::GridView* grid() const { return grid_; }
  const StockHistory& history() const { return h_; }
  QRadioButton* option(int n) const;
  QString months() const;

  // The option group: start 1, 2 or 3.
  Q_INVOKABLE void wybierz(int start);
  Q_INVOKABLE void pokaz();
  Q_INVOKABLE void zapisz();

 private:
  void show_figures();

  Context& cx_;
  std::unique_ptr<Ui::StockHistoryWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  StockHistory h_;
  HistoryStart start_ = HistoryStart::None;
  bool recomputed_ = false;
};

// DO hist_kor: modal, on CN's product and its card in MG.
bool hist_kor(Context& cx);

}  // namespace qel::catalogue
