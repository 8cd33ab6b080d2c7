// The client's records crm_one ("Zapisy CRM dla: …"), modal, over the list
// TCR its opener built (a client's tasks, or an employee's day): taking,
// realising in its own panel, deleting with the predecessor's restore,
// correcting and registering. Every action is written into CRM through the
// row's `rekord` and the row read again from it.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/ui/window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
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

inline constexpr const char* kClientList = "TCR";

class ClientRecordsWindow : public ui::Window {
  Q_OBJECT

 public:
  // kind "O" a client's tasks, "P" an employee's day; `code` the client or employee.
  ClientRecordsWindow(Context& cx, const std::string& kind, const std::string& caption,
                      const std::string& line, double code, double start,
                      QWidget* parent = nullptr);
  ~ClientRecordsWindow() override;

  ui::GridView* grid() const { return grid_; }
  Q_INVOKABLE void refresh_panel();
  Q_INVOKABLE void pobierz();
  Q_INVOKABLE void zrealizowano();  // shows the realisation panel
  Q_INVOKABLE void gotowe();        // saves the realisation
  Q_INVOKABLE void skasuj();
  Q_INVOKABLE void popraw();
  Q_INVOKABLE void nowe();
  Q_INVOKABLE void kontrahent();

 private:
  void build();
  uint32_t task() const;  // the row's record in CRM; 0 without a row
  std::string row_text(const char* field) const;

  Context& cx_;
  std::string kind_;
  double code_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  QPlainTextEdit *tresc_ = nullptr, *akt_ = nullptr, *kon_ = nullptr, *komentarz_ = nullptr;
  QLineEdit *osoba_ = nullptr, *tel_ = nullptr;
  std::array<QCheckBox*, 3> consents_{};
  std::array<QComboBox*, 4> classes_{};
  QWidget* panel_ = nullptr;  // the realisation panel
  ui::OptionGroup *decyzja_ = nullptr, *sposob_ = nullptr, *poziom_ = nullptr;
  QCheckBox* oferta_ = nullptr;
  QCheckBox *visit_pot_ = nullptr, *visit_sks_ = nullptr;  // the schedule's visit boxes
  void visit_box(QCheckBox* box, bool ticked);
};

void register_client_records(Registry& r);

}  // namespace qel::crm
