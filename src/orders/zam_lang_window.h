// zam_lang "Definicja formularza": the foreign-language captions of the
// supplier-order printout and the digit syllables; modal, built in code,
// the work print_texts.h's.
#pragma once

#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::orders {

class ZamLangWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit ZamLangWindow(Context& cx, QWidget* parent = nullptr);
  // "Zapisz": the boxes into the texts, DR_ZAM.MEM written, closed.
  Q_INVOKABLE void zapisz();

 private:
  Context& cx_;
};

}  // namespace qel::orders
