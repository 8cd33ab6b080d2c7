#include "shell/startup/info_box_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/device/desktop.h"
#include "platform/text/codepage.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "shell/services/state.h"
#include "shell/settings/folder_settings.h"
#include "shell/startup/data_folder.h"
#include "shell/startup/sys_dir_window.h"

namespace qel::shell::startup {

namespace {

void add_label(QVBoxLayout* lay, QWidget* parent, const char* name, const std::string& text,
               bool bold = false) {
  auto* l = new QLabel(QString::fromStdString(text), parent);
  l->setObjectName(name);
  l->setAlignment(Qt::AlignHCenter);
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  lay->addWidget(l);
}

QPushButton* add_button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

InfoBox::InfoBox(Context& cx, const std::string& description, QWidget* parent)
    : ui::Window(parent, {.title_bar = false, .close_box = false, .fixed_size = true}),
      cx_(cx),
      close_timer_(cx.clock(), kInfoCloseMs, this) {
  setObjectName("info_prg");
  set_release_on_close(true);
  set_escape_closes(true);
  auto* lay = new QVBoxLayout(this);
  add_label(lay, this, "lab_opis", description, true);
  add_label(lay, this, "lab_program",
            vars::var_trimmed(cx, "ap_name") + " " + vars::var_trimmed(cx, "ap_ver"), true);
  add_label(lay, this, "lab_data", vars::var_trimmed(cx, "ap_ver_data"));
  add_label(lay, this, "lab_autor", "AUTOR", true);
  add_label(lay, this, "lab_autor1", vars::var_trimmed(cx, "autor_1"));
  add_label(lay, this, "lab_autor2", vars::var_trimmed(cx, "autor_2"));
  add_label(lay, this, "lab_autor3", vars::var_trimmed(cx, "autor_3"));
  add_label(lay, this, "lab_folder_t", "Położenie foldera danych", true);
  add_label(lay, this, "lab_folder", text::lower(vars::var_trimmed(cx, "sys_dir")));
  add_label(lay, this, "lab_adres_t", "Dane adresowe użytkownika", true);
  add_label(lay, this, "lab_adr1", vars::var_trimmed(cx, "line_adr1"));
  add_label(lay, this, "lab_adr2", vars::var_trimmed(cx, "line_adr2"));
  add_label(lay, this, "lab_adr3", vars::var_trimmed(cx, "line_adr3"));
  www_ = add_button(this, "bt_www", "Strona internetowa DORVIK");
  www_->setEnabled(!vars::var_trimmed(cx, "www_autor").empty());
  lay->addWidget(www_);
  add_label(lay, this, "lab_wersja", "sprawdź czy nie jest dostępna świeższa wersja programu");
  auto* row = new QHBoxLayout;
  QPushButton* enough = add_button(this, "bt_wystarczy", "Wystarczy, wróć do programu");
  enough->setDefault(true);
  QPushButton* change = add_button(this, "bt_zmien", "zmień");
  row->addWidget(enough, 1);
  row->addWidget(change);
  lay->addLayout(row);
  connect(www_, &QPushButton::clicked, this, [this] { open_web_page(); });
  connect(enough, &QPushButton::clicked, this, &QWidget::close);
  connect(change, &QPushButton::clicked, this, [this] { change_folder(); });
  close_timer_.set_handler([this] { close(); });
  close_timer_.start();
  set_front_control(enough);
}

void InfoBox::open_web_page() {
  const std::string url = vars::var_trimmed(cx_, "www_autor");
  if (url.empty()) return;
  device::open_document(*services::state(cx_).programs, url, cx_.errors());
}

void InfoBox::change_folder() {
  close_timer_.stop();
  get_sys_dir(cx_, "");
  write_win_qel(cx_, settings::native_folder(cx_, vars::var_trimmed(cx_, "cur_dir")));
  close();
  data::end_program(cx_);
}

bool info_prg(Context& cx, const std::string& description) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !cx.windows) return false;
  cx.windows->open(kInfoHandle, [&] { return new InfoBox(cx, description); });
  return true;
}

bool sys_info(Context& cx) {
  return info_prg(cx, "SYSTEM EWIDENCJI OBROTU TOWAROWEGO");
}

}  // namespace qel::shell::startup
