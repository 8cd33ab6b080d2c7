#include "shell/startup/sys_dir_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/utf8.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "shell/startup/data_folder.h"

namespace qel::shell::startup {

namespace {

using ui::q;

QLabel* make_label(QWidget* parent, const char* name, const std::string& text) {
  auto* l = new QLabel(q(text), parent);
  l->setObjectName(name);
  return l;
}

QPushButton* make_button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

SysDirDialog::SysDirDialog(Context& cx, std::string folder, QWidget* parent)
    : ui::Window(parent, {.title_bar = true, .close_box = false, .fixed_size = true}),
      cx_(cx),
      folder_(without_trailing_separator(std::move(folder))) {
  setObjectName("get_sys_dir");
  setWindowTitle(QString::fromUtf8("Parametry początkowe"));
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(make_label(
      this, "lab_naglowek",
      "Określ folder roboczy systemu " + vars::var_trimmed(cx, "ap_name", "Tarmel-QEL")));
  lay->addWidget(make_label(this, "lab_opis",
                            "Określ położenie foldera roboczego programu WIN_" +
                                vars::var_trimmed(cx, "glob_sys", "QEL")));
  auto* row = new QHBoxLayout;
  field_ = new ui::TextBox(this);
  field_->setObjectName("txt_sys_dir");
  field_->setMinimumWidth(360);
  const std::string current = vars::var_trimmed(cx, "sys_dir", "");
  field_->set_value(current.empty() ? join_folder(folder_, "dane") : current);
  row->addWidget(field_, 1);
  QPushButton* browse_bt = make_button(this, "bt_przegladaj", "Przeglądaj...");
  row->addWidget(browse_bt);
  lay->addLayout(row);
  lay->addWidget(make_label(this, "lab_uwaga",
                            "Podane informacje możesz później zmienić w opcji \"narzędzia "
                            "pomocnicze\", \"informacje o programie\""));
  auto* buttons = new QHBoxLayout;
  QPushButton* ok = make_button(this, "bt_gotowe", "Gotowe");
  ok->setDefault(true);
  QPushButton* cancel = make_button(this, "bt_rezygnacja", "Rezygnacja");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  lay->addLayout(buttons);
  connect(browse_bt, &QPushButton::clicked, this, [this] { browse(); });
  connect(ok, &QPushButton::clicked, this, [this] { done(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  set_escape_closes(true);
  set_front_control(field_);
  // "Gotowe" is the default button: Enter in the folder box takes it too,
  // where the box alone would only pass the focus on.
  set_key_preview([this](QKeyEvent& e) {
    const bool enter = e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter;
    if (!enter || QApplication::focusWidget() != field_) return false;
    done();
    return true;
  });
}

void SysDirDialog::browse() {
  if (!cx_.dialogs) return;
  auto chosen = cx_.dialogs->choose_folder("Przeglądaj...", field_->value());
  field_->set_value(chosen ? chosen->string() : std::string());
}

void SysDirDialog::done() {
  const std::string chosen = text::alltrim(field_->value());
  const std::filesystem::path target =
      folder_.empty() ? cx_.data_dir() : data_folder_of(cx_, folder_, cx_.data_dir());
  // A folder that cannot hold the data is never kept: the user is told why
  // and chooses again.
  if (!chosen.empty()) {
    const std::string problem = data_folder_problem(data_folder_of(cx_, chosen, start()), chosen);
    if (!problem.empty()) {
      if (cx_.dialogs) cx_.dialogs->tell(problem, std::string(kDataFolderTitle));
      field_->setFocus();
      return;
    }
  }
  cx_.vars->set("sys_dir", Value(chosen));
  write_win_qel(cx_, target);
  accept();
}

std::filesystem::path SysDirDialog::start() const {
  if (!folder_.empty()) return data_folder_of(cx_, folder_, cx_.data_dir());
  const std::string cur = vars::var_trimmed(cx_, "cur_dir", "");
  return cur.empty() ? cx_.data_dir() : data_folder_of(cx_, cur, cx_.data_dir());
}

bool get_sys_dir(Context& cx, const std::string& folder) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  SysDirDialog d(cx, folder);
  return d.exec_modal() == QDialog::Accepted;
}

}  // namespace qel::shell::startup
