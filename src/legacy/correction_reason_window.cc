/*
 * Lays out a small always-on-top dialog around one text box and hands its answer back through the
 * variable store. Each button leads to a method that first writes glob_uw and then ends the
 * dialog, register_reason() accepting and give_up() rejecting. An opener therefore finds the
 * answer in the variable once the dialog has ended.
 */
#include "legacy/correction_reason_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/vars/var_store.h"

namespace qel::legacy {

CorrectionReasonForm::CorrectionReasonForm(Context& cx, QWidget* parent)
    : ui::Window(parent, {.title_bar = true, .close_box = true, .always_on_top = true}), cx_(cx) {
  setObjectName("pyt_uw");
  setWindowTitle("...");
  auto* outer = new QVBoxLayout(this);
  uwaga_ = new ui::TextBox(this);
  uwaga_->setObjectName("pole_uwaga");
  uwaga_->setMinimumWidth(uwaga_->fontMetrics().averageCharWidth() * 50);
  outer->addWidget(uwaga_);
  auto* buttons = new QHBoxLayout;
  auto* rejestruj = new QPushButton("Rejestruj", this);
  rejestruj->setObjectName("bt_rejestruj");
  auto* rezygnuj = new QPushButton("Rezygnuj", this);
  rezygnuj->setObjectName("bt_rezygnuj");
  buttons->addWidget(rejestruj);
  buttons->addWidget(rezygnuj);
  outer->addLayout(buttons);
  connect(rejestruj, &QPushButton::clicked, this, [this] { register_reason(); });
  connect(rezygnuj, &QPushButton::clicked, this, [this] { give_up(); });
  set_front_control(uwaga_);
}

void CorrectionReasonForm::register_reason() {
  cx_.vars->set("glob_uw", Value(uwaga_->value()));
  accept();
}

void CorrectionReasonForm::give_up() {
  // The empty text is written, not just left out, so that an earlier value of glob_uw can't pass
  // for an answer.
  cx_.vars->set("glob_uw", Value(""));
  reject();
}

}  // namespace qel::legacy
