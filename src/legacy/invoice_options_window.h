// The invoice parameters dialog, class opcje_fak: twelve std_* settings of
// STD.MEM and six legacy counters of NUM_PAR.MEM. Every activation reads
// both files again and refills the fields (unsaved edits are lost); "Zapis"
// writes both groups whole and closes; "Rezygnacja" reads STD.MEM again and
// closes without writing.
#pragma once
#include <QCheckBox>
#include <string>
#include <vector>

#include "platform/ui/text_box.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::legacy {

class InvoiceOptionsForm : public ui::Window {
  Q_OBJECT

 public:
  explicit InvoiceOptionsForm(Context& cx, QWidget* parent = nullptr);

  // Reads STD.MEM and NUM_PAR.MEM and fills every field (what activation does).
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void save();    // "Zapis"
  Q_INVOKABLE void cancel();  // "Rezygnacja"

  ui::TextBox* field(const char* object_name) const;
  QCheckBox* separate_corrections() const { return ch_oskor_; }

 protected:
  void activated() override { refresh(); }

 private:
  struct Field {
    ui::TextBox* box;
    const char* var;
    bool number;
  };
  void add_row(const char* label, const char* name, const char* var, int width, bool upper,
               const char* digits = nullptr);

  Context& cx_;
  std::vector<Field> fields_;
  QCheckBox* ch_oskor_ = nullptr;
};

}  // namespace qel::legacy
