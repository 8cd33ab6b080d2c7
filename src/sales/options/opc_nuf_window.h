// The administrator's window "Faktury sprzedaży" (opc_nuf): counters and
// series of the sales kinds, the seller's tax numbers and accounts, the
// sales flags. Each of the three save commands saves its own group only.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "sales/options/sales_options.h"

namespace Ui {
class OpcNuf;
}
namespace qel {
class Context;
}

namespace qel::sales {

class OpcNufWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit OpcNufWindow(Context& cx);
  ~OpcNufWindow() override;

  Q_INVOKABLE void zapisz_numery();
  Q_INVOKABLE void zapisz_konta();
  Q_INVOKABLE void zapisz_parametry();

 private:
  void show_numbers();
  void show_settings();
  void connect_controls();
  Numbers shown_numbers() const;

  Context& cx_;
  std::unique_ptr<Ui::OpcNuf> ui_;
  Numbers numbers_;
};

// "Faktury sprzedaży" for every user (opc_nuf1): the print options of the run.
class OpcNuf1Window : public ui::Window {
  Q_OBJECT

 public:
  explicit OpcNuf1Window(Context& cx);

 private:
  void show_values();

  Context& cx_;
};

// "Definiowanie listy kont indywidualnych" (opc_nkn): each warehouse's account
// in MAGAZYNY, written as soon as its cell is left.
class OpcNknWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit OpcNknWindow(Context& cx);

 private:
  Context& cx_;
};

}  // namespace qel::sales
