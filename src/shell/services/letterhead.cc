#include "shell/services/letterhead.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folders.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"

namespace qel::shell::services {
namespace {

constexpr int kPathWidth = 160;
constexpr int kPreviewMs = 3000;

std::string var(const Context& cx, const std::string& name) {
  return cx.vars ? cx.vars->get(name).text() : std::string();
}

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

QPlainTextEdit* edit(QWidget* parent, const char* name) {
  auto* e = new QPlainTextEdit(parent);
  e->setObjectName(name);
  e->setLineWrapMode(QPlainTextEdit::NoWrap);
  return e;
}

QLineEdit* path_box(QWidget* parent, const QString& name) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(name);
  b->setMaxLength(kPathWidth);
  return b;
}

QLabel* label(QWidget* parent, const QString& text, const char* name = nullptr) {
  auto* l = new QLabel(text, parent);
  if (name) l->setObjectName(name);
  return l;
}

}  // namespace

Letterhead::Letterhead(Context& cx, QWidget* parent)
    : ui::Window(parent, ui::WindowStyle{true, false, false, false}), cx_(cx) {
  setObjectName("def_pap");
  setWindowTitle("Definiowanie papieru firmowego");
  set_release_on_close(true);
  auto* lay = new QVBoxLayout(this);

  auto* pics = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    pictures_[static_cast<size_t>(i)] = label(this, {});
    pictures_[static_cast<size_t>(i)]->setObjectName(QString("img_logo%1").arg(i));
    pictures_[static_cast<size_t>(i)]->setFixedSize(160, 80);
    pictures_[static_cast<size_t>(i)]->setFrameShape(QFrame::Box);
    pics->addWidget(pictures_[static_cast<size_t>(i)]);
  }
  lay->addLayout(pics);

  auto* texts = new QGridLayout;
  lab_1_ = label(this, {}, "lab_1");
  edit1_ = edit(this, "Edit1");
  hint1_ = label(this, "1 + 10 linii", "lab_h1");
  lab_2_ = label(this, {}, "lab_2");
  edit3_ = edit(this, "Edit3");
  edit2_ = edit(this, "Edit2");
  texts->addWidget(lab_1_, 0, 0);
  texts->addWidget(lab_2_, 0, 1);
  texts->addWidget(edit1_, 1, 0);
  texts->addWidget(edit3_, 1, 1);
  texts->addWidget(edit2_, 1, 2);
  texts->addWidget(hint1_, 2, 0);
  texts->addWidget(label(this, "1 + 3 linie", "lab_h3"), 2, 1);
  texts->addWidget(label(this, "6 linii", "lab_h2"), 2, 2);
  lay->addLayout(texts);

  lay->addWidget(label(this, "Ścieżka do plików logo0.jpg, logo1.jpg i logo2.jpg", "lab_pth"));
  pole_pth_ = path_box(this, "pole_pth");
  lay->addWidget(pole_pth_);
  ch_logo_ = new QCheckBox("użyj wydruków z logo zamiast standardowych", this);
  ch_logo_->setObjectName("ch_logo");
  ch_db_ = new QCheckBox("wydruki z logo w formacie 'D'", this);
  ch_db_->setObjectName("ch_db");
  ch_db2_ = new QCheckBox("wydruki z logo w formacie 'D' - typ 2", this);
  ch_db2_->setObjectName("ch_db2");
  for (QCheckBox* c : {ch_logo_, ch_db_, ch_db2_}) lay->addWidget(c);
  lab_plik_ = label(this,
                    "Na odwrocie 1-szej strony oryginału faktury umieść plik graficzny (wydruk na "
                    "drukarkę domyślną)",
                    "lab_plik");
  pole_plik_ = path_box(this, "pole_plik");
  lay->addWidget(lab_plik_);
  lay->addWidget(pole_plik_);

  lay->addWidget(label(this, "Indywidualne pliki logo (zdefiniuj o ile występują)", "lab_ind"));
  auto* rows = new QGridLayout;
  rows->addWidget(label(this, "Magazyn", "lab_typ"), 0, 0);
  rows->addWidget(label(this, "ścieżka do plików logo1.jpg i logo2.jpg", "lab_pth_n"), 0, 1);
  for (int n = 0; n < 9; ++n) {
    const auto at = static_cast<size_t>(n);
    rows->addWidget(label(this, QString::number(n)), n + 1, 0);
    folders_[at] = path_box(this, QString("pole_pth%1").arg(n));
    buttons_[at] = new QPushButton("pokaż", this);
    buttons_[at]->setObjectName(QString("bt%1").arg(n));
    rows->addWidget(folders_[at], n + 1, 1);
    rows->addWidget(buttons_[at], n + 1, 2);
    QObject::connect(folders_[at], &QLineEdit::textChanged, this, [this, n] { folder_rule(n); });
    QObject::connect(buttons_[at], &QPushButton::clicked, this, [this, n] { show_row(n); });
  }
  lay->addLayout(rows);

  auto* buttons = new QHBoxLayout;
  auto* done = new QPushButton("Gotowe", this);
  done->setObjectName("bt_gotowe");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rezygnacja");
  buttons->addStretch();
  buttons->addWidget(done);
  buttons->addWidget(cancel);
  lay->addLayout(buttons);
  QObject::connect(done, &QPushButton::clicked, this, [this] { save(); });
  QObject::connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  for (QCheckBox* c : {ch_db_, ch_db2_})
    QObject::connect(c, &QCheckBox::toggled, this, [this, c] { format_d_rule(c); });
  load();
}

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
    const Value line(text::alltrim(var(cx_, "line_adr1")));
    cx_.vars->set("mb_logo1", line);
    cx_.vars->set("mb_logo3", line);
  }
  lab_1_->setText(QString::fromStdString(var(cx_, "mb_logo1")));
  lab_2_->setText(QString::fromStdString(var(cx_, "mb_logo3")));
  edit1_->setPlainText(lines_in(var(cx_, "mb_logo2")));
  edit2_->setPlainText(lines_in(var(cx_, "mb_logo5")));
  edit3_->setPlainText(lines_in(var(cx_, "mb_logo4")));
  pole_plik_->setText(QString::fromStdString(var(cx_, "mb_logo_graf")));
  pole_pth_->setText(QString::fromStdString(var(cx_, "mb_logo_pth")));
  ch_logo_->setChecked(text::alltrim(var(cx_, "mb_logo_fak")) == "T");
  ch_db_->setChecked(text::alltrim(var(cx_, "mb_logo_db")) == "T");
  ch_db2_->setChecked(text::alltrim(var(cx_, "mb_logo_db2")) == "T");
  format_d_rule(nullptr);
  for (int n = 0; n < 9; ++n) {
    folders_[static_cast<size_t>(n)]->setText(
        QString::fromStdString(var(cx_, "mb_logo_p" + std::to_string(n))));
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
