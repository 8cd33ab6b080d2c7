#include "data/legacy_import/imp_qel_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "data/console/has_windows.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/option_group.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "ui_imp_qel_window.h"

namespace qel::data {

namespace {

using ui::q;

}  // namespace

ImpQelWindow::ImpQelWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false, .always_on_top = true}),
      cx_(cx),
      ui_(std::make_unique<Ui::ImpQelWindow>()) {
  ui_->setupUi(this);
  status_ = ui_->lbl_status;
  old_label_ = ui_->lbl_old;
  old_ = ui_->pole_old;
  letters_ = ui_->opt_znaki;
  ok_ = ui_->bt_ok;
  cancel_ = ui_->bt_end;
  ui_->pole_main->set_value(cx.data_dir().string());
  letters_->add_option("opt_latin2",
                       " w formacie Latin-2 (jeśli pracowałeś w środowisku Windows "
                       "to pewnie tak)");
  letters_->add_option("opt_mazowia", " w formacie Mazowia (mało prawdopodobne ale...)");
  letters_->add_option("opt_brak",
                       " wcale nie miałem bo nie wiedziałem, że można je mieć (lub "
                       "miałem marną drukarkę)");
  letters_->set_value(1);
  connect(ui_->bt_browse, &QPushButton::clicked, this, [this] { browse(); });
  connect(ok_, &QPushButton::clicked, this, [this] { tak(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(old_);
}

ImpQelWindow::~ImpQelWindow() = default;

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
