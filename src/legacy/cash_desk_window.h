// The library's cash-desk window kasa (handle kas_obj), four pages: the
// payment split of what the opener shows (page 1), the day of a till with
// its vouchers and its start balance (page 2), the cash reports and the
// tills' last voucher numbers (page 3) and the advance-invoice archive's
// buyer fields (page 4). The opener has the cash tables, NUK, kas_akt and
// the day-list arrays ready; the day view is the cash desk's ref_rapkas,
// whose fields page 2 shows under their names.
#pragma once
#include <memory>

#include "legacy/cash_desk.h"
#include "platform/ui/window.h"

class QTableWidget;

namespace Ui {
class LegacyKasa;
}
namespace qel {
class Context;
}
namespace qel::ui {
class ClockTimer;
class TextBox;
}  // namespace qel::ui

namespace qel::legacy {

class CashDeskForm : public ui::Window {
  Q_OBJECT

 public:
  explicit CashDeskForm(Context& cx, QWidget* parent = nullptr);
  ~CashDeskForm() override;

  QTableWidget* day_list() const;
  ui::ClockTimer* refresh_timer() const { return refresh_; }
  ui::TextBox* kp_box(int till) const;
  ui::TextBox* kw_box(int till) const;
  // The raw view of OPK when it was opened.
  QWidget* raw_view() const { return raw_; }

  // Header.
  void wyloguj();
  // Page 1.
  void split(bool recompute);
  void amounts_edited();
  // Page 2.
  void page2();
  void show_day(int till, Date day);
  void day_step(int days);
  void till_step(int tills);
  void row_chosen(int row);
  void row_duplicate(int row);
  void row_cancel(int row);
  void kp_kw();
  void ustaw_stan();
  bool zapisz_stan();
  void raport_dzienny();
  // Page 3.
  void page3();
  void raport_okresowy();
  void popraw();
  bool zapisz_numery();
  void nie_dotykac();
  // Page 4.
  void page4();
  void dane_klienta();
  void nip_left();

 protected:
  void activated() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build();
  void tick();
  void user_label();
  void panel(bool shown);
  void lock_numbers(bool locked);
  void buyer_locked(bool locked);
  int shown_till() const;
  Date shown_day() const;
  uint32_t row_record(int row) const;
  void fill_day();

  Context& cx_;
  std::unique_ptr<Ui::LegacyKasa> ui_;
  ui::ClockTimer* clock_ = nullptr;
  ui::ClockTimer* refresh_ = nullptr;
  std::array<ui::TextBox*, kTills> kp_{};
  std::array<ui::TextBox*, kTills> kw_{};
  QWidget* raw_ = nullptr;
};

}  // namespace qel::legacy
