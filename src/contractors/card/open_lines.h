// zam_kl ("Zamówienia niezrealizowane"): a customer's open order lines in the
// current warehouse with the stock of each item, shown all, ready (covered
// by the reservation and available stock within the book stock) or waiting
// for goods. Gathering closes ("R") the lines delivered in full. Modal;
// without a display only the gathering runs.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/ui/window.h"

class QPushButton;
class QTableWidget;

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::contractors {

struct OpenLine {
  double indeks = 0, ilosc = 0, rezerwacja = 0, realizacja = 0, stan = 0, stan_dp = 0;
  std::string kod_prod, nazwa, flaga;
  Date data;
};

enum class LineFilter { All, Ready, Missing };

// The open lines of customer k by item and date; lines delivered in full
// are given status "R" and left out.
std::vector<OpenLine> gather_open_lines(Context& cx, double k);
bool line_ready(const OpenLine& l);
std::vector<OpenLine> filter_lines(const std::vector<OpenLine>& all, LineFilter f);

class ZamKlWindow : public ui::Window {
  Q_OBJECT

 public:
  ZamKlWindow(Context& cx, double k, QWidget* parent = nullptr);

  QTableWidget* list() const { return list_; }
  LineFilter filter() const { return filter_; }
  Q_INVOKABLE void pokaz(int f);  // 0 all, 1 ready, 2 missing

 private:
  Context& cx_;
  std::vector<OpenLine> all_;
  LineFilter filter_ = LineFilter::All;
  QTableWidget* list_ = nullptr;
};

void register_zam_kl(Registry& r);

}  // namespace qel::contractors
