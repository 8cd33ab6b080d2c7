// "Nowe zdarzenie" (crm_news), modal, no close box: an event of a client of
// the vehicle-sales side with the responsible employee's day beside it.
// Closed without a save after an opening with a resignation value, it opens
// crm_esc with that value.
#pragma once
#include <array>
#include <memory>

#include "crm/vehicle/sales_event.h"
#include "platform/ui/window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
class OptionGroup;
}  // namespace qel::ui

namespace qel::crm {

class TimeStrip;

class SalesEventWindow : public ui::Window {
  Q_OBJECT

 public:
  SalesEventWindow(Context& cx, const std::string& tpz, double kod, double kod_cent, double tp,
                   QWidget* parent = nullptr);
  ~SalesEventWindow() override;

  // The controls as a form.
  EventForm form() const;
  TimeStrip* strip() const { return strip_; }
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void rezygnacja();
  Q_INVOKABLE void preset(int days);
  Q_INVOKABLE void get_poj();
  Q_INVOKABLE void kalendarz();
  Q_INVOKABLE void get_knot();
  Q_INVOKABLE void get_prac();

 private:
  void build();
  void show_form();
  void load_day();
  void due_changed();
  void end_label();
  void category_changed(int k);

  Context& cx_;
  EventForm form_;
  bool saved_ = false;
  std::unique_ptr<ui::AliasGridSource> day_src_;
  ui::GridView* day_grid_ = nullptr;
  TimeStrip* strip_ = nullptr;
  ui::OptionGroup *kat_ = nullptr, *prior_ = nullptr, *dot_ = nullptr, *spos_ = nullptr;
  QComboBox* subkat_ = nullptr;
  std::array<QComboBox*, 4> klasy_{};
  QCheckBox *uzup_ = nullptr, *strac_ = nullptr, *wyk_ = nullptr, *mnie_ = nullptr, *dla_ = nullptr,
            *yop_ = nullptr, *vud_ = nullptr;
  QLineEdit *data_ = nullptr, *godz_ = nullptr, *czas_ = nullptr, *prac_ = nullptr, *poj_ = nullptr,
            *poj_opis_ = nullptr, *knot_ = nullptr, *osoba_ = nullptr, *tel_ = nullptr;
  QLabel *do_ = nullptr, *grafik_ = nullptr, *pusty_ = nullptr, *prac_opis_ = nullptr,
         *spos_lbl_ = nullptr;
  QPlainTextEdit *tresc_ = nullptr, *info_ = nullptr;
  QPushButton* bt_prac_ = nullptr;
};

void register_sales_event(Registry& r);

}  // namespace qel::crm
