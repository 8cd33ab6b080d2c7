#include "shell/users/tak_nie_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/console/confirm_code.h"
#include "data/console/has_windows.h"
#include "data/run_state.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"

namespace qel::shell::users {

std::string confirmation_code(const Context& cx, Guard g) {
  struct Setting {
    const char* name;
    const char* delivered;
  };
  static constexpr Setting kSettings[] = {{"line_kod_kor", "Kowale budowali"},
                                          {"line_kod_hist", "znam tu drogi"},
                                          {"line_kod_wp", "ble ble"}};
  const Setting& s = kSettings[static_cast<int>(g)];
  const Value* v = cx.vars ? cx.vars->find(s.name) : nullptr;
  return v && v->is_text() && !v->text().empty() ? v->text() : std::string(s.delivered);
}

TakNie::TakNie(Context& cx, std::string code, QWidget* parent)
    : MalyForm(parent), cx_(cx), code_(std::move(code)) {
  setObjectName("tak_nie");
  data::set_flag(cx_, "glob_tak", false);
  auto* info = new QLabel(
      QString::fromUtf8(
          "Jeśli chcesz to zrobić to musisz wpisać poniżej (bez błędów) specjalne hasło..."),
      this);
  info->setObjectName("lbl_info");
  info->setWordWrap(true);
  code_box_ = new ui::TextBox(this);
  code_box_->setObjectName("pole_kod");
  code_box_->set_masked(true);
  auto* ok = new QPushButton("Gotowe", this);
  ok->setObjectName("bt_ok");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_cancel");
  connect(ok, &QPushButton::clicked, this, [this] { gotowe(); });
  connect(cancel, &QPushButton::clicked, this, [this] { rezygnacja(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(info);
  layout->addWidget(code_box_);
  layout->addLayout(buttons);
  resize(420, sizeHint().height());
  set_front_control(code_box_);
}

void TakNie::gotowe() {
  if (!data::code_matches(code_box_->value(), code_)) return;
  data::set_flag(cx_, "glob_tak", true);
  accept();
}

void TakNie::rezygnacja() {
  reject();
}

bool tak_nie(Context& cx, const std::string& ops, const std::string& has) {
  data::set_flag(cx, "glob_tak", false);
  if (!data::has_windows()) return false;
  TakNie dialog(cx, has);
  dialog.setWindowTitle(QString::fromStdString(ops));
  dialog.exec_modal();
  return data::flag(cx, "glob_tak");
}

}  // namespace qel::shell::users
