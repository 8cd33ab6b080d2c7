// "CRM - Katalogi pobierania danych " (crm_par), modal: the nine CRM data
// folders, stored by "Gotowe"; any other way out keeps them as they were.
#pragma once
#include <array>

#include "crm/folders/crm_folders.h"
#include "platform/ui/window.h"

class QLineEdit;
namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::crm {

class CrmFoldersWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit CrmFoldersWindow(Context& cx, QWidget* parent = nullptr);
  Q_INVOKABLE void gotowe();

 private:
  Context& cx_;
  std::array<QLineEdit*, 9> boxes_{};
};

void register_crm_folders(Registry& r);

}  // namespace qel::crm
