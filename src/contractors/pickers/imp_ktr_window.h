// imp_ktr: the import into the customer or supplier file, modal, built in
// code; the work is contractor_import.h's.
#pragma once

#include "contractors/records/kind.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
}  // namespace qel

namespace qel::contractors {

// "Import danych do kartoteki ODBIORCÓW / DOSTAWCÓW".
class ImpKtrWindow : public ui::Window {
  Q_OBJECT

 public:
  ImpKtrWindow(Context& cx, Kind k, QWidget* parent = nullptr);
  Q_INVOKABLE void start_import();

 private:
  Context& cx_;
  Kind kind_;
};

}  // namespace qel::contractors
