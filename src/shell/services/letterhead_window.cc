#include "shell/services/letterhead_window.h"

#include <QPixmap>
#include <QPointer>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "ui_letterhead_window.h"

namespace qel::shell::services {
namespace {

constexpr int kPreviewMs = 3000;

// Lines of a setting as the edit box shows them, and back (CR LF between).
QString lines_in(const std::string& s) {
  QString t = QString::fromStdString(s);
  t.replace("\r\n", "\n");
  t.replace('\r', '\n');
  return t;
}

std::string lines_out(const QPlainTextEdit& e) {
  return e.toPlainText().replace('\n', "\r\n").toStdString();
}

}  // namespace

Letterhead::Letterhead(Context& cx, QWidget* parent)
    : ui::Window(parent, ui::WindowStyle{true, false, false, false}),
      cx_(cx),
      ui_(std::make_unique<Ui::Letterhead>()) {
  ui_->setupUi(this);
  set_release_on_close(true);
  lab_1_ = ui_->lab_1;
  lab_2_ = ui_->lab_2;
  hint1_ = ui_->lab_h1;
  lab_plik_ = ui_->lab_plik;
  edit1_ = ui_->Edit1;
  edit2_ = ui_->Edit2;
  edit3_ = ui_->Edit3;
  pole_pth_ = ui_->pole_pth;
  pole_plik_ = ui_->pole_plik;
  ch_logo_ = ui_->ch_logo;
  ch_db_ = ui_->ch_db;
  ch_db2_ = ui_->ch_db2;
  pictures_ = {ui_->img_logo0, ui_->img_logo1, ui_->img_logo2};
  folders_ = {ui_->pole_pth0, ui_->pole_pth1, ui_->pole_pth2, ui_->pole_pth3, ui_->pole_pth4,
              ui_->pole_pth5, ui_->pole_pth6, ui_->pole_pth7, ui_->pole_pth8};
  buttons_ = {ui_->bt0, ui_->bt1, ui_->bt2, ui_->bt3, ui_->bt4,
              ui_->bt5, ui_->bt6, ui_->bt7, ui_->bt8};
  for (int n = 0; n < 9; ++n) {
    const auto at = static_cast<size_t>(n);
    QObject::connect(folders_[at], &QLineEdit::textChanged, this, [this, n] { folder_rule(n); });
    QObject::connect(buttons_[at], &QPushButton::clicked, this, [this, n] { show_row(n); });
  }
  QObject::connect(ui_->bt_gotowe, &QPushButton::clicked, this, [this] { save(); });
  QObject::connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { close(); });
  for (QCheckBox* c : {ch_db_, ch_db2_})
    QObject::connect(c, &QCheckBox::toggled, this, [this, c] { format_d_rule(c); });
  load();
}

Letterhead::~Letterhead() = default;

std::filesystem::path Letterhead::folder_of(const QString& text) const {
  const std::string t = text::alltrim(text.toStdString());
  return t.empty() ? cx_.data_dir() : settings::native_folder(cx_, t);
}

void Letterhead::load() {
  const auto file = settings::file_in(cx_.data_dir(), settings::groups::kLogo.file);
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec))
    settings::read_group(cx_, settings::groups::kLogo);
  if (cx_.vars) {
    const Value line(text::alltrim(vars::var_text(cx_, "line_adr1")));
    cx_.vars->set("mb_logo1", line);
    cx_.vars->set("mb_logo3", line);
  }
  lab_1_->setText(QString::fromStdString(vars::var_text(cx_, "mb_logo1")));
  lab_2_->setText(QString::fromStdString(vars::var_text(cx_, "mb_logo3")));
  edit1_->setPlainText(lines_in(vars::var_text(cx_, "mb_logo2")));
  edit2_->setPlainText(lines_in(vars::var_text(cx_, "mb_logo5")));
  edit3_->setPlainText(lines_in(vars::var_text(cx_, "mb_logo4")));
  pole_plik_->setText(QString::fromStdString(vars::var_text(cx_, "mb_logo_graf")));
  pole_pth_->setText(QString::fromStdString(vars::var_text(cx_, "mb_logo_pth")));
  ch_logo_->setChecked(text::alltrim(vars::var_text(cx_, "mb_logo_fak")) == "T");
  ch_db_->setChecked(text::alltrim(vars::var_text(cx_, "mb_logo_db")) == "T");
  ch_db2_->setChecked(text::alltrim(vars::var_text(cx_, "mb_logo_db2")) == "T");
  format_d_rule(nullptr);
  for (int n = 0; n < 9; ++n) {
    folders_[static_cast<size_t>(n)]->setText(
        QString::fromStdString(vars::var_text(cx_, "mb_logo_p" + std::to_string(n))));
    folder_rule(n);
  }
  // Warehouse 0 is not one of this system's: shown only.
  folders_[0]->setReadOnly(true);
  buttons_[0]->setEnabled(false);
  general_previews(0);
}

void Letterhead::folder_rule(int n) {
  if (n == 0 && folders_[0]->isReadOnly()) return;
  const auto folder = folder_of(folders_[static_cast<size_t>(n)]->text());
  const bool blank = text::alltrim(folders_[static_cast<size_t>(n)]->text().toStdString()).empty();
  std::error_code ec;
  const bool has = !blank && !folder.empty() &&
                   std::filesystem::is_regular_file(settings::file_in(folder, "LOGO1.JPG"), ec);
  buttons_[static_cast<size_t>(n)]->setEnabled(has);
}

void Letterhead::format_d_rule(QCheckBox* changed) {
  if (changed == ch_db_ && ch_db_->isChecked()) ch_db2_->setChecked(false);
  if (changed == ch_db2_ && ch_db2_->isChecked()) ch_db_->setChecked(false);
  const bool d = ch_db_->isChecked() || ch_db2_->isChecked();
  edit1_->setVisible(!d);
  hint1_->setVisible(!d);
  pole_plik_->setVisible(d);
  lab_plik_->setVisible(d);
}

void Letterhead::set_preview(int i, const std::filesystem::path& file) {
  const auto at = static_cast<size_t>(i);
  std::error_code ec;
  const bool there = !file.empty() && std::filesystem::is_regular_file(file, ec);
  shown_[at] = there ? file : std::filesystem::path();
  QPixmap pix;
  if (there) pix.load(QString::fromStdString(file.string()));
  pictures_[at]->setPixmap(pix.isNull() ? QPixmap()
                                        : pix.scaled(pictures_[at]->size(), Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation));
}

void Letterhead::general_previews(int from) {
  const auto folder = folder_of(pole_pth_->text());
  for (int i = from; i < 3; ++i)
    set_preview(i, folder.empty() ? std::filesystem::path()
                                  : settings::file_in(folder, "logo" + std::to_string(i) + ".jpg"));
}

void Letterhead::show_row(int n) {
  const auto folder = folder_of(folders_[static_cast<size_t>(n)]->text());
  set_preview(1, settings::file_in(folder, "LOGO1.JPG"));
  set_preview(2, settings::file_in(folder, "LOGO2.JPG"));
  QPointer<Letterhead> self(this);
  cx_.clock().start_timer(kPreviewMs, false, [self] {
    if (self) self->general_previews(1);
  });
}

bool Letterhead::save() {
  if (!cx_.vars) return false;
  auto set = [&](const std::string& name, std::string value) {
    cx_.vars->set(name, Value(std::move(value)));
  };
  set("mb_logo2", lines_out(*edit1_));
  set("mb_logo4", lines_out(*edit3_));
  set("mb_logo5", lines_out(*edit2_));
  set("mb_logo_pth", pole_pth_->text().toStdString());
  set("mb_logo_fak", ch_logo_->isChecked() ? "T" : "N");
  set("mb_logo_db", ch_db_->isChecked() ? "T" : "N");
  set("mb_logo_db2", ch_db2_->isChecked() ? "T" : "N");
  set("mb_logo_graf", pole_plik_->text().toStdString());
  for (int n = 0; n < 9; ++n)
    set("mb_logo_p" + std::to_string(n), folders_[static_cast<size_t>(n)]->text().toStdString());
  const bool ok = settings::write_group(cx_, settings::groups::kLogo);
  close();
  return ok;
}

Letterhead* def_pap(Context& cx) {
  auto* w = new Letterhead(cx);
  if (cx.windows) cx.windows->put("pap_obj", w);
  w->open_modeless();
  return w;
}

}  // namespace qel::shell::services
