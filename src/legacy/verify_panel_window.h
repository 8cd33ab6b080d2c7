// The library's progress panel of the data verification, class test_struc
// ("Weryfikacja danych"): three boxes under "Pozycja listy", "Plik danych"
// and "Plik wskaźnikowy" that whoever shows it fills. It has no code.
#pragma once
#include "platform/ui/window.h"

namespace qel::legacy {

class VerifyPanelForm : public ui::Window {
  Q_OBJECT

 public:
  explicit VerifyPanelForm(QWidget* parent = nullptr);
};

}  // namespace qel::legacy
