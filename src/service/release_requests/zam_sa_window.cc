/*
 * Shows the list held by ReleaseRequests in a grid, with the details of the current row below the
 * model's rules. A button handler passes the typed text to the model, then calls show_list(),
 * which refreshes the grid, goes to its first row and fills the labels through show_current().
 * Moving in the grid calls show_current() alone. The widgets decide nothing themselves: the
 * enabled buttons and the caption come from ReleaseDetails.
 */
#include "service/release_requests/zam_sa_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "trade/trade_env.h"
#include "ui_zam_sa_window.h"

namespace qel::service {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

// The order matters: model_ has built the work table before the source is opened on it, setupUi()
// creates the widgets used afterwards, and the source exists before the grid that refers to it.
// show_list() comes last, when columns and connections are in place.
ZamSaWindow::ZamSaWindow(Context& cx)
    : ui::Window(nullptr, {}), cx_(cx), model_(cx), ui_(std::make_unique<Ui::ZamSaWindow>()) {
  ui_->setupUi(this);
  set_escape_closes(true);
  src_ = std::make_unique<ui::AliasGridSource>(cx_, kReleaseList);
  grid_ = new ui::GridView(*src_, ui_->grid_box);
  grid_->setObjectName("Grid1");
  auto* lay = new QVBoxLayout(ui_->grid_box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(grid_);
  auto& s = *src_;
  ui::GridColumn day = s.column("TIME_REJ", "z dnia", 80);
  // The field holds date and time but the column shows the day alone; an unset time gives an empty
  // date.
  day.compute = [](const ui::GridRow& r) {
    const Value v = r.field("TIME_REJ");
    return v.is_datetime() && v.datetime() != DateTime() ? Value(v.datetime().date())
                                                         : Value(Date());
  };
  grid_->set_columns({s.column("STATUS", "Stat.", 40), s.column("POZYCJA", "Kod YOP", 60),
                      s.column("POZ_VUD", "Kod VUD", 60), day, s.column("NR_NADWOZ", "Nr VIN", 150),
                      s.column("POJAZD", "Pojazd", 220),
                      s.column("ZAMOWIENIE", QString::fromUtf8("Zamówienie"), 75),
                      s.column("PLATNE", "Typ", 35)});
  ui_->lab_user->setText(q(text::alltrim(trade::var_text(cx_, "has_imie")) + " " +
                           text::alltrim(trade::var_text(cx_, "has_nazwisko"))));
  connect(grid_, &ui::GridView::row_changed, this, [this](qint64) { show_current(); });
  connect(ui_->bt_koment, &QPushButton::clicked, this, [this] { bt_koment(); });
  connect(ui_->bt_akcept, &QPushButton::clicked, this, [this] { bt_akcept(); });
  connect(ui_->bt_zakres, &QPushButton::clicked, this, [this] { bt_zakres(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { close(); });
  resize(900, 700);
  show_list();
  set_front_control(grid_);
}

// Defaulted here and not in the header, where the types held by the unique_ptr members are only
// declared and could not be deleted.
ZamSaWindow::~ZamSaWindow() = default;

void ZamSaWindow::show_list() {
  ui_->lbl_lista->setText(q(model_.heading()));
  ui_->bt_zakres->setStyleSheet(model_.all_mode() ? "background-color: rgb(0,255,0);" : "");
  grid_->refresh();
  // After any action the first request is current again, not the one just handled.
  grid_->go_to_row(0);
  // Called directly, so the labels are right even if going to row 0 reports no change of row, as
  // with an empty list.
  show_current();
}

void ZamSaWindow::show_current() {
  const ReleaseDetails d = model_.current();
  ui_->lab_zam->setText(q(d.present ? d.zamowienie : ""));
  ui_->lab_dnia->setText(q(d.data));
  ui_->lab_pojazd->setText(q(d.pojazd));
  ui_->lab_vin->setText(q(d.vin));
  ui_->lab_silnik->setText(q(d.silnik));
  ui_->lab_typ->setText(q(d.present ? d.typ : ""));
  ui_->lab_platne->setText(q(d.present ? d.platne : ""));
  // The stored texts separate lines with CR; the edit box gets LF instead so that it shows them as
  // lines.
  ui_->pole_zadanie->setPlainText(q(d.zadanie).replace('\r', '\n'));
  ui_->pole_koment->setPlainText(q(d.koment).replace('\r', '\n'));
  ui_->lab_vud->setText(q(d.present ? d.vud_przyjeto : ""));
  ui_->lab_qel->setText(q(d.present ? d.qel_przyjeto : ""));
  ui_->bt_koment->setEnabled(d.may_comment);
  ui_->bt_akcept->setEnabled(d.may_accept);
  ui_->bt_akcept->setText(q(d.accept_caption));
}

// An empty comment only returns the focus to the edit box. After a refusal the typed text stays
// for another try, and it is cleared only once stored.
void ZamSaWindow::bt_koment() {
  const std::string c = ui_->pole_kom->toPlainText().toStdString();
  const ReleaseRequests::Step r = model_.dodaj_komentarz(c);
  if (r == ReleaseRequests::Step::Empty) {
    ui_->pole_kom->setFocus();
    return;
  }
  if (r == ReleaseRequests::Step::Done) ui_->pole_kom->clear();
  show_list();
}

void ZamSaWindow::bt_akcept() {
  const std::string c = ui_->pole_kom->toPlainText().toStdString();
  if (model_.akceptacja(c) == ReleaseRequests::Step::Done) ui_->pole_kom->clear();
  // Needed after a refusal too, since the model may have rebuilt the list on finding the request
  // already accepted.
  show_list();
}

void ZamSaWindow::bt_zakres() {
  model_.zmien_zakres();
  show_list();
}

void register_zam_sa(Registry& r) {
  ui::add_window_class(
      r, "zam_sa", [](Context& cx, std::vector<Value>&) -> QWidget* { return new ZamSaWindow(cx); },
      false);
  // The plain name forwards to the window class entry, which is looked up at each call and not at
  // registration; if it is not found, the caller gets false.
  r.add("zam_sa", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("zam_sa"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
