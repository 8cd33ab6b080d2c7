// The cash desk window kasa (handle kas_obj): a header (working date and
// clock, user, log-out, the stock system, end) and five pages: payments of
// what waits in the lists (page 1), the day of a till with its vouchers and
// opening balance (page 2), the advance-invoice archive (page 3), period
// reports and the export (page 4, right A) and the disabled parameters
// (page 5). The layout is kasa_window.ui; the work is the cash desk
// procedures', the window hands its fields to them and shows what they fill.
#pragma once
#include <memory>
#include <string>

#include "platform/core/date.h"
#include "platform/ui/window.h"

class QTableWidget;

namespace Ui {
class KasaWindow;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class TextBox;
}

namespace qel::pos {

class KasaWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit KasaWindow(Context& cx, QWidget* parent = nullptr);
  ~KasaWindow() override;

  // False when the cash tables did not open (the window is not shown).
  bool opened() const { return opened_; }
  QTableWidget* list() const;
  QTableWidget* day_list() const;
  QTableWidget* archive() const;
  std::string kind() const { return kind_; }

  // Page 1.
  Q_INVOKABLE void zakres();
  Q_INVOKABLE void system_qel();
  Q_INVOKABLE void rebuild_list();
  Q_INVOKABLE void choose_row(int row);
  Q_INVOKABLE void form_chosen(int form);
  Q_INVOKABLE void amounts_edited();
  Q_INVOKABLE void rejestracja();
  // Header.
  Q_INVOKABLE void wyloguj();
  // Page 2.
  Q_INVOKABLE void show_day(int till, const QString& day);
  Q_INVOKABLE void day_step(int days);
  Q_INVOKABLE void till_step(int tills);
  Q_INVOKABLE void pokaz();
  Q_INVOKABLE void day_row_highlighted(int row);
  Q_INVOKABLE void day_row_duplicate(int row);
  Q_INVOKABLE void kp_kw();
  Q_INVOKABLE void ustaw_stan();
  Q_INVOKABLE bool zapisz_stan();
  // Page 3.
  Q_INVOKABLE void ust_arch();
  Q_INVOKABLE void archive_row(int row);
  Q_INVOKABLE void usun_fakture();
  Q_INVOKABLE void duplikat(bool first_copy);
  Q_INVOKABLE void storno();
  // Page 4.
  Q_INVOKABLE void wyslij();

 protected:
  void activated() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void contractors(const char* kind);  // "Odbiorcy" / "Dostawcy"
  void build();
  void tick();
  void connect_controls();
  void header_labels();
  void fill_panel();
  void fill_day();
  void clear_choice();
  Date box_date(const char* name) const;

  Context& cx_;
  std::unique_ptr<Ui::KasaWindow> ui_;
  bool opened_ = false;
  std::string kind_ = "FAK";
  std::string chosen_kind_;
  uint32_t chosen_rec_ = 0;
};

// The invoice date a registration accepts: from 10 days before the working
// date to 3 days after it.
bool invoice_date_ok(Date invoice, Date working);
// What is still missing of the amount due after the cash and card parts.
double shortfall(double due, double cash, double card);

void register_kasa_window(Registry& r);

}  // namespace qel::pos
