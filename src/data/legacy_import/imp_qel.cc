#include "data/legacy_import/imp_qel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/console/has_windows.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/option_group.h"
#include "platform/ui/text_box.h"

namespace qel::data {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

QLabel* label(QWidget* parent, const char* name, const char* text) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setObjectName(name);
  return l;
}

}  // namespace

ImpQelWindow::ImpQelWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false, .always_on_top = true}), cx_(cx) {
  setObjectName("imp_qel");
  setWindowTitle("...");
  auto* heading = label(this, "lbl_opis",
                        "Opcja pozwala na pobranie danych archiwalnych z systemu QEL w wersji "
                        "dla MS-DOS (tekstowej)");
  status_ = label(this, "lbl_status", "Czy na pewno chcesz kontynuować?");
  old_label_ = label(this, "lbl_old", "Ścieżka do katalogu z systemem QEL, który chcesz wczytać");
  old_ = new ui::TextBox(this);
  old_->setObjectName("pole_old");
  auto* browse_button = new QPushButton(QString::fromUtf8("Przeglądaj..."), this);
  browse_button->setObjectName("bt_browse");
  auto* main_label = label(this, "lbl_main",
                           "Ścieżka do aktywnego katalogu z systemem  WIN_QEL  (do którego "
                           "wczytają się dane)");
  auto* main = new ui::TextBox(this);
  main->setObjectName("pole_main");
  main->set_value(cx.data_dir().string());
  main->setReadOnly(true);
  auto* conversion =
      label(this, "lbl_konwersja", "Podczas importu zostanie dokonana konwersja polskich znaków");
  auto* had = label(this, "lbl_znaki", "Miałem znaki w:");
  letters_ = new ui::OptionGroup(this);
  letters_->setObjectName("opt_znaki");
  letters_->add_option("opt_latin2",
                       " w formacie Latin-2 (jeśli pracowałeś w środowisku Windows "
                       "to pewnie tak)");
  letters_->add_option("opt_mazowia", " w formacie Mazowia (mało prawdopodobne ale...)");
  letters_->add_option("opt_brak",
                       " wcale nie miałem bo nie wiedziałem, że można je mieć (lub "
                       "miałem marną drukarkę)");
  letters_->set_value(1);
  ok_ = new QPushButton("TAK - import", this);
  ok_->setObjectName("bt_ok");
  cancel_ = new QPushButton("REZYGNACJA", this);
  cancel_->setObjectName("bt_end");
  connect(browse_button, &QPushButton::clicked, this, [this] { browse(); });
  connect(ok_, &QPushButton::clicked, this, [this] { tak(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });

  auto* folder_row = new QHBoxLayout;
  folder_row->addWidget(old_, 1);
  folder_row->addWidget(browse_button);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  for (QWidget* w : std::initializer_list<QWidget*>{heading, status_, old_label_})
    layout->addWidget(w);
  layout->addLayout(folder_row);
  for (QWidget* w : std::initializer_list<QWidget*>{main_label, main, conversion, had, letters_})
    layout->addWidget(w);
  layout->addLayout(buttons);
  set_front_control(old_);
}

void ImpQelWindow::status(const std::string& text) {
  status_->setText(q(text));
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ImpQelWindow::folder_box(const std::string& text) {
  old_->set_value(text);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ImpQelWindow::browse() {
  if (!cx_.dialogs) return;
  if (auto f = cx_.dialogs->choose_folder("Przeglądaj...", cx_.data_dir()))
    old_->set_value(f->string());
}

void ImpQelWindow::tak() {
  std::string folder = text::alltrim(old_->value());
  switch (check_before_import(cx_, folder, *this)) {
    case ImportStart::CloseDialog:
      reject();
      return;
    case ImportStart::StayOpen:
      return;
    case ImportStart::Go:
      break;
  }
  status("Poczekaj chwilę - trwa import danych...");
  ok_->hide();
  cancel_->hide();
  old_->setReadOnly(true);
  old_label_->setText(q("Pliki - Import danych z katalogu: " + folder));
  ui::Notice wait = cx_.dialogs ? cx_.dialogs->notice("C Z E K A J . . .") : ui::Notice();
  auto option = static_cast<OldLetters>(letters_->value() < 1 ? 1 : letters_->value());
  import_old_version(cx_, folder, option, *this);
  wait.close();
  accept();
}

void imp_dat(Context& cx) {
  close_all(cx);
  if (has_windows()) {
    ImpQelWindow w(cx);
    w.setWindowTitle("Import danych do WIN_QEL");
    w.exec_modal();
  }
  close_all(cx);
}

}  // namespace qel::data
