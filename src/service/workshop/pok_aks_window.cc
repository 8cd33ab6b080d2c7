/*
 * Shows the campaigns found for a VIN in a fixed set of rows and lets the user edit their marks.
 * The window opens read-only; bt_edytuj unlocks the marks and enables saving, and bt_zapisz copies
 * the fields back into campaigns_, stores them and closes. Widgets are found by name, a prefix
 * plus the row number from 1, so the names in the form must keep that pattern.
 */
#include "service/workshop/pok_aks_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "ui_pok_aks_window.h"

namespace qel::service {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

PokAksWindow::PokAksWindow(Context& cx, const std::string& vin)
    : ui::Window(nullptr, {.title_bar = true, .close_box = false}),
      cx_(cx),
      ui_(std::make_unique<Ui::PokAksWindow>()) {
  ui_->setupUi(this);
  setObjectName("pok_aks");
  setWindowTitle(q("AKCJE (KAMPANIE) SERWISOWE  -  " + text::pad_right(vin, 20)));
  campaigns_ = find_campaigns(cx_, vin);
  for (int i = 0; i < kCampaignRows; ++i) {
    const CampaignRow& r = campaigns_.rows[i];
    const QString n = QString::number(i + 1);
    findChild<QLabel*>("lbl_ozn" + n)->setText(q(text::alltrim(r.oznaczenie)));
    auto* opis = findChild<QLabel*>("lbl_opis" + n);
    // Trimming the joined text drops the line breaks left by empty parts: "A" with two blank parts
    // shows as "A".
    opis->setText(
        q(text::alltrim(r.opis_1) + "\n" + text::alltrim(r.opis_2) + "\n" + text::alltrim(r.opis_3))
            .trimmed());
    if (r.unsettled) opis->setStyleSheet("color: rgb(255, 0, 0);");
    findChild<QLabel*>("lbl_data" + n)->setText(r.data.empty() ? QString() : q(text::dtoc(r.data)));
    auto* mark = findChild<ui::TextBox*>("pole_roz" + n);
    // Only trailing blanks go; leading ones in a mark are kept.
    mark->setText(q(text::rtrim(r.mark)));
    mark->setReadOnly(true);
  }
  ui_->lbl_razem->setText(q(campaign_count_text(campaigns_)));
  ui_->bt_zapisz->setEnabled(false);
  connect(ui_->bt_edytuj, &QPushButton::clicked, this, [this] { bt_edytuj(); });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { bt_zapisz(); });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { close(); });
  set_front_control(ui_->bt_edytuj);
}

PokAksWindow::~PokAksWindow() = default;

void PokAksWindow::bt_edytuj() {
  ui_->bt_edytuj->setEnabled(false);
  ui_->bt_zapisz->setEnabled(true);
  // A row without a record (rec 0) stays read-only, as it has nothing to save to.
  for (int i = 0; i < kCampaignRows; ++i)
    findChild<QLineEdit*>("pole_roz" + QString::number(i + 1))
        ->setReadOnly(campaigns_.rows[i].rec == 0);
  ui_->pole_roz1->setFocus();
}

void PokAksWindow::bt_zapisz() {
  // The method is public and can be called without the button, so it checks that editing was
  // begun.
  if (!ui_->bt_zapisz->isEnabled()) return;
  for (int i = 0; i < kCampaignRows; ++i)
    campaigns_.rows[i].mark =
        findChild<QLineEdit*>("pole_roz" + QString::number(i + 1))->text().toStdString();
  save_campaign_marks(cx_, campaigns_);
  close();
}

void register_pok_aks(Registry& r) {
  ui::add_window_class(r, "pok_aks", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // A missing or non-text argument opens the window with an empty VIN.
    const std::string vin = !a.empty() && a[0].is_text() ? a[0].text() : std::string();
    return new PokAksWindow(cx, vin);
  });
  // The plain name forwards to the entry made by add_window_class and gives false if that entry is
  // not found.
  r.add("pok_aks", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("pok_aks"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
