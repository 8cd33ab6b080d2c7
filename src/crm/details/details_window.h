// The record details dialog crm_pok ("CRM"), modal, over one task: all its
// texts and stamps, the comment and contact edits, the survey option, the
// deletion and the restore. The work is record_details.h's.
#pragma once
#include <cstdint>

#include "platform/ui/window.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class OptionGroup;
}

namespace qel::crm {

class DetailsWindow : public ui::Window {
  Q_OBJECT

 public:
  DetailsWindow(Context& cx, uint32_t rec, QWidget* parent = nullptr);

  uint32_t record() const { return rec_; }
  bool editing() const;
  // "Popraw" pressed: `right` the right button (rights "O" and "A").
  Q_INVOKABLE void popraw(bool right = false);
  Q_INVOKABLE void get_ktnt();
  Q_INVOKABLE void skasuj();
  Q_INVOKABLE void przywroc();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build();
  void show_record();
  QLineEdit* line(const char* name, int row, int col, int span = 1);
  QPlainTextEdit* memo(const char* name, int row, int col, int span = 1);

  Context& cx_;
  uint32_t rec_;
  QPushButton* bt_popraw_ = nullptr;
  QPlainTextEdit *komentarz_ = nullptr, *kon_ = nullptr;
  QLineEdit *osoba_ = nullptr, *tel_ = nullptr, *email_ = nullptr;
  ui::OptionGroup* csi_ = nullptr;
  bool right_mode_ = false;
};

void register_details(Registry& r);

}  // namespace qel::crm
