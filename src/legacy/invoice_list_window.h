// The older invoicing's invoice list, class druk_lfak of the library: the
// sales headers of one customer (lab_kto beginning "O", layout dr_lfak_o over
// FAKT) or the cost documents of one supplier, employees' ones left out
// (dr_lfak_d over KST), whose date lies in the period; "Drukuj" prints and
// closes. An opener sets the kind, the code and the description.
#pragma once
#include <QLabel>
#include <filesystem>

#include "platform/ui/option_group.h"
#include "platform/ui/text_box.h"
#include "shell/users/maly_form.h"

namespace qel {
class Context;
}

namespace qel::legacy {

class InvoiceListForm : public shell::users::MalyForm {
  Q_OBJECT

 public:
  explicit InvoiceListForm(Context& cx, QWidget* parent = nullptr);

  bool print();  // "Drukuj"
  std::filesystem::path pdf_file;

 private:
  Context& cx_;
  ui::TextBox* od_ = nullptr;
  ui::TextBox* do_ = nullptr;
  QLabel* kto_label_ = nullptr;
  ui::TextBox* kto_ = nullptr;
};

}  // namespace qel::legacy
