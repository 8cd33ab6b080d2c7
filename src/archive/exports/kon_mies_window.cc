/*
 * Builds the dialog for the new month in code and drives the closing from it. The constructor
 * proposes the month after the active one, and each edit passes through month_typed, which sets
 * the button and the label from typed_month. start hands the month to start_closing, which asks
 * the user and does the work, while a callback moves the bar. The dialog is accepted only when the
 * result says done; otherwise the field becomes editable again for another try.
 */
#include "archive/exports/kon_mies_window.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "archive/exports/month_closing.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "shell/lib/dates.h"
#include "trade/trade_env.h"

namespace qel::archive::exports {

namespace {

QLabel* put_label(QWidget* w, QGridLayout* g, const char* name, const std::string& text, int row,
                  int col, int span = 1) {
  auto* l = new QLabel(ui::q(text), w);
  l->setObjectName(name);
  g->addWidget(l, row, col, 1, span);
  return l;
}

}  // namespace

KonMiesWindow::KonMiesWindow(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("kon_mies");
  setWindowTitle(ui::q("Procedura zakończenia miesiąca"));
  set_escape_closes(true);
  const int active = static_cast<int>(trade::var_num(cx_, "mmm_miesiac"));
  auto* g = new QGridLayout(this);
  put_label(this, g, "lbl_biez", "Bieżący miesiąc:", 0, 0);
  auto* cur = new ui::TextBox(this);
  cur->setObjectName("pole_mies");
  cur->set_value(std::to_string(active));
  cur->setReadOnly(true);
  g->addWidget(cur, 0, 1);
  put_label(this, g, "lbl_mies", shell::lib::mies(active), 0, 2);
  put_label(this, g, "lbl_nowy", "Nowy mieisąc", 1, 0);
  nmies_ = new ui::TextBox(this);
  nmies_->setObjectName("pole_nmies");
  nmies_->set_width_chars(2);
  // December is followed by 1, and an active month below 1 also gives 1; an active 7 is shown as
  // "08".
  const int next = active >= 12 || active < 1 ? 1 : active + 1;
  nmies_->set_value((next < 10 ? "0" : "") + std::to_string(next));
  g->addWidget(nmies_, 1, 1);
  nmies_label_ = put_label(this, g, "lbl_nmies", "", 1, 2);
  bar_ = new QProgressBar(this);
  bar_->setObjectName("pasek");
  bar_->setVisible(false);
  g->addWidget(bar_, 2, 0, 1, 3);
  left_ = put_label(this, g, "lbl_ile", "", 3, 0, 3);
  start_ = new QPushButton(this);
  start_->setObjectName("bt_start");
  g->addWidget(start_, 4, 0, 1, 2);
  auto* no = new QPushButton(ui::q("Rezygnacja"), this);
  no->setObjectName("bt_rezygnacja");
  g->addWidget(no, 4, 2);
  connect(nmies_, &QLineEdit::textEdited, this, [this] { month_typed(); });
  connect(start_, &QPushButton::clicked, this, [this] { start(); });
  connect(no, &QPushButton::clicked, this, [this] { reject(); });
  // textEdited fires only for the user's own typing, so the proposed month needs this call to set
  // the caption, the label and the button's state.
  month_typed();
  set_front_control(nmies_);
}

// Gives 0, which month_typed treats as out of range, for an empty field or one holding anything
// but digits. The digit check also stops "-1" and "1a", which stoi would accept whole or in part.
int KonMiesWindow::typed_month() const {
  const std::string t = text::alltrim(nmies_->value());
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(t);
}

void KonMiesWindow::month_typed() {
  const int m = typed_month();
  start_->setEnabled(m >= 1 && m <= 12);
  start_->setText(ui::q(start_caption(m)));
  nmies_label_->setText(ui::q(new_month_label(cx_, m)));
}

void KonMiesWindow::start() {
  const int m = typed_month();
  nmies_->setReadOnly(true);
  bar_->setVisible(true);
  // The maximum is at least 1 because QProgressBar shows a range of 0 to 0 as a busy indicator.
  bar_->setRange(0, static_cast<int>(std::max<uint32_t>(1, cx_.session->reccount("MG"))));
  const int total = bar_->maximum();
  const ClosingResult r = start_closing(cx_, m, [&](int left) {
    // Only multiples of 500 are drawn: from 1200 cards the callback repaints at 1000, 500 and 0.
    if (left % 500 != 0) return;
    bar_->setValue(total - left);
    left_->setText(ui::q("Pozostało kartotek: " + std::to_string(left)));
    // Repaints the bar inside the running pass; clicks and keys are held back, so the user cannot
    // start or close anything midway.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  if (r.done) {
    accept();
    return;
  }
  nmies_->setReadOnly(false);
  bar_->setVisible(false);
}

}  // namespace qel::archive::exports
