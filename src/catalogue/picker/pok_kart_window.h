// The turnover history window pok_kart, "Karta towaru: (index) name code":
// the product's stock card and counters, the grid of its turnover lines
// loaded at the first activation, the three year buttons, the print with
// its filter and spreadsheet copy, the document value on a right click,
// the stock value correction and the history verification. The layout is
// pok_kart_window.ui; the work is turnover_history.h's.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/window.h"

namespace Ui {
class PokKartWindow;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::catalogue {

class PokKartWindow : public ui::Window {
  Q_OBJECT

 public:
  // `mode` "D" lists the deleted lines too.
  PokKartWindow(Context& cx, const std::string& mode, QWidget* parent = nullptr);
  ~PokKartWindow() override;

  ui::GridView* grid() const { return grid_; }
  QString text_of(const char* name) const;
  double index() const { return ind_; }

  Q_INVOKABLE void laduj();
  Q_INVOKABLE void rok(int n);  // 1, 2, 3: two years back, last year, this year
  Q_INVOKABLE void drukuj();
  Q_INVOKABLE void wartosc_dokumentu();
  Q_INVOKABLE void korekta();
  Q_INVOKABLE void weryfikacja();
  // The print into a PDF file instead of a printer (the printer dialog's
  // last choice, and scripts).
  Q_INVOKABLE bool drukuj_pdf(const QString& file);

 protected:
  void activated() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build();
  void fill_header();
  void fill_card();
  void print_controls(bool on);
  bool prepare_print();
  void correction_done();

  Context& cx_;
  std::unique_ptr<Ui::PokKartWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  bool with_deleted_ = false;
  bool loaded_ = false;
  bool correcting_ = false;
  double ind_ = 0;
  uint32_t card_rec_ = 0;  // the stock card found at opening
};

// The class pok_kart and its procedure.
void register_pok_kart(Registry& r);

}  // namespace qel::catalogue
