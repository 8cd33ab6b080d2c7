// The warehouse stock list window pok_mag ("Niezerowe pozycje w magazynie
// nr: "): the filters, the list of MG_TMP with its sortable headers, the
// look-up while typing, "Szukaj", the contract picker, "C", "Odśwież", the
// export and Enter picking the row into glob_indeks. The layout is
// stock_list_window.ui; the list's work is stock_list.h's.
#pragma once
#include <memory>
#include <string>

#include "catalogue/detail/stock_list.h"
#include "platform/ui/window.h"

class QLineEdit;
class QPushButton;

namespace Ui {
class StockListWindow;
}
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::catalogue {

class StockListWindow : public ui::Window {
  Q_OBJECT

 public:
  StockListWindow(Context& cx, int warehouse, const std::string& search, QWidget* parent = nullptr);
  ~StockListWindow() override;

  ui::GridView* grid() const { return grid_; }
  const StockTotals& totals() const { return totals_; }
  bool picked() const { return picked_; }

  Q_INVOKABLE void odswiez();
  Q_INVOKABLE void wyczysc();
  Q_INVOKABLE void eksport();
  Q_INVOKABLE void szukaj();
  Q_INVOKABLE void kontrakt();
  Q_INVOKABLE void wybierz();
  // The look-up of the search field's text; false (text red) on a miss.
  Q_INVOKABLE bool seek(const QString& typed);
  // Leaving the search field: the search log and its bell.
  Q_INVOKABLE void log_search();

 protected:
  void activated() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build_grid();
  void connect_controls();
  void show_filters(const StockFilters& f);
  StockFilters read_filters() const;

  Context& cx_;
  int warehouse_;
  std::unique_ptr<Ui::StockListWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  StockTotals totals_;
  bool built_ = false;
  bool picked_ = false;
  bool last_found_ = false;
  uint32_t substring_from_ = 0;  // the row after the last "Szukaj" hit; 0 from the top
};

// DO pok_mag WITH warehouse, search: modal under obj_mag; without a display
// its opening builds the list and it closes as Esc would.
bool pok_mag(Context& cx, int warehouse, const std::string& search);

}  // namespace qel::catalogue
