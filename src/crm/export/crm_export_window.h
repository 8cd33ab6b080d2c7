// "Eksport danych CRM" (crm_exp), modal: the boxes and ranges of the
// export, its folder, and the runs; it stays open after a run.
#pragma once
#include <string>
#include <vector>

#include "crm/export/crm_export.h"
#include "platform/ui/window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::crm {

class CrmExportWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit CrmExportWindow(Context& cx, QWidget* parent = nullptr);

  // The boxes and fields as a form (dates converted here).
  ExportForm form() const;
  const ExportResult& last() const { return last_; }
  Q_INVOKABLE void wyslij();
  Q_INVOKABLE void zeruj();
  Q_INVOKABLE void get_kli();
  Q_INVOKABLE void pracownik_typed();

 private:
  void build();
  void show_form(const ExportForm& f);
  QCheckBox* box(const std::string& name) const;

  Context& cx_;
  ExportForm base_;  // the category boxes' meaning
  ExportResult last_;
  QLineEdit *pth_ = nullptr, *prac_ = nullptr, *rej_od_ = nullptr, *rej_do_ = nullptr,
            *ter_od_ = nullptr, *ter_do_ = nullptr;
  QLabel *prac_opis_ = nullptr, *wait_ = nullptr;
  QPushButton* bt_prac_ = nullptr;
  QProgressBar* progress_ = nullptr;
};

void register_crm_export(Registry& r);

}  // namespace qel::crm
