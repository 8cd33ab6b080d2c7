/*
 * Connects the print dialog's widgets to a WorkOrderPrint model. The constructor opens the order,
 * sets the boxes up, loads the saved options and fills the line count and barcode, which are
 * refreshed on each activation. Printing gathers the widgets into a PrintForm, passes it to the
 * model and closes the window. Widgets are looked up by names built from the document keys, so the
 * form file, kKeys and the Doc enum have to agree. Callers reach the window through the registry,
 * which discards it when the order was not found.
 */
#include "service/workshop/zlec_drk_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/decimal_comma.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "service/workshop/print_options.h"
#include "service/workshop/zlec_opc_window.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_zlec_drk_window.h"

namespace qel::service {

namespace {

// Indexed by Doc, so the order must match the enum. With the prefix "pole_", kKp gives the widget
// name "pole_kp".
constexpr const char* kKeys[kDocs] = {"zw",  "kp",  "kpr", "km",  "po",
                                      "zal", "kcp", "kt",  "wns", "zg"};
// Covers kZw to kKt, indices 0 to 7; kWns and kZg lie beyond it.
constexpr int kFirstEight = 8;

QString q(const std::string& s) {
  return QString::fromStdString(s);
}
QString key(const char* prefix, int d) {
  return QString::fromLatin1(prefix) + kKeys[d];
}

}  // namespace

// The two letters may stand anywhere in has_status and in either order; an empty status gives
// false.
bool may_change_print_date(const Context& cx) {
  const std::string st = trade::var_text(cx, "has_status");
  return st.find('A') != std::string::npos && st.find('O') != std::string::npos;
}

ZlecDrkWindow::ZlecDrkWindow(Context& cx, double pozycja, double zlecenie, const std::string& rate)
    : ui::Window(nullptr, {.title_bar = false, .close_box = false}),
      cx_(cx),
      model_(cx),
      ui_(std::make_unique<Ui::ZlecDrkWindow>()) {
  ui_->setupUi(this);
  setObjectName("zlec_drk");
  set_escape_closes(true);
  // A failed open does not stop the constructor. found_ records it, activate_lines then does
  // nothing, and the registered opener deletes the window.
  found_ = model_.open(pozycja, zlecenie, rate);
  setWindowTitle(q(model_.caption()));
  for (int d = 0; d < kDocs; ++d)
    ui::number_box(findChild<QLineEdit*>(key("pole_", d)), 1, 0, false);
  ui::date_box(ui_->pole_data);
  ui_->pole_godz->setInputMask("99:99");
  ui_->ch_zw_cz->setChecked(true);
  ui_->ch_zw->setChecked(true);
  ui_->pole_zw->setText("2");
  // load_options passes over this document, so its starting count has to be set here.
  ui_->pole_wns->setText("1");
  ui_->pole_zg->setText("1");
  for (int d = 1; d < kDocs; ++d)
    if (d != kWns && d != kZg) findChild<QLineEdit*>(key("pole_", d))->setText("0");
  print_date_ = cx_.clock().now();
  ui_->pole_dat_dr->setText(q(text::ttoc(print_date_)));
  ui_->pole_dat_dr->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui_->pole_dat_dr, &QWidget::customContextMenuRequested, this,
          [this](const QPoint&) { print_date_menu(); });
  // Locks the box again when its value is validated, so an unlock from print_date_menu serves one
  // edit.
  ui_->pole_dat_dr->set_valid([this](ui::TextBox& b) {
    b.setReadOnly(true);
    return true;
  });
  // Blank and with-parts exclude each other in this direction: ticking blank clears parts, and
  // clearing blank does not bring parts back.
  connect(ui_->ch_zw_czyste, &QCheckBox::toggled, this, [this](bool on) {
    if (on) ui_->ch_zw_cz->setChecked(false);
  });
  connect(ui_->ch_kpr_czysta, &QCheckBox::toggled, this, [this](bool on) {
    if (on) ui_->ch_kpr_cz->setChecked(false);
  });
  connect(ui_->bt_drukuj, &QPushButton::clicked, this, [this] { bt_drukuj(); });
  connect(ui_->bt_opcje, &QPushButton::clicked, this, [this] { bt_opcje(); });
  connect(ui_->bt_usun, &QPushButton::clicked, this, [this] { bt_usun(); });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { close(); });
  connect(ui_->Command2, &QPushButton::clicked, this, [this] { command2(); });
  set_on_activate([this] { activate_lines(); });
  load_options();
  activate_lines();
  set_front_control(ui_->bt_drukuj);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
ZlecDrkWindow::~ZlecDrkWindow() = default;

// Rereads the options and overwrites ticks, counts and captions, including what the user has
// changed by hand in this window.
void ZlecDrkWindow::load_options() {
  read_print_options(cx_);
  const PrintForm f = model_.form_from_options();
  const bool de = trade::var_text(cx_, "glob_lang") == "DE";
  for (int d = 0; d < kDocs; ++d) {
    // The wns box is not taken from the options: its tick and count stay as they are, and
    // activate_lines decides whether it is enabled.
    if (d == kWns) continue;
    findChild<QCheckBox*>(key("ch_", d))->setChecked(f.tick[d]);
    findChild<QLineEdit*>(key("pole_", d))->setText(QString::number(f.copies[d]));
    findChild<QCheckBox*>(key("ch_", d))
        ->setText(d == kZw && de ? QString("Auftrag")
                                 : q(trade::var_text(cx_, zdrk_var("n", kKeys[d]))));
  }
}

void ZlecDrkWindow::activate_lines() {
  // Without an order there are no lines to rebuild and no number to draw as a barcode.
  if (!found_) return;
  const int n = model_.activate();
  ui_->lbl_ile->setText(n == 0 ? QString() : q(text::str(n, 4)));
  ui_->ch_wns->setEnabled(model_.param(17));
  QPixmap p;
  const std::string jpeg = model_.barcode_jpeg(1);
  p.loadFromData(reinterpret_cast<const uchar*>(jpeg.data()), static_cast<uint>(jpeg.size()),
                 "JPG");
  ui_->Image1->setPixmap(p);
}

PrintForm ZlecDrkWindow::form() const {
  PrintForm f;
  for (int d = 0; d < kDocs; ++d) {
    auto* c = findChild<QCheckBox*>(key("ch_", d));
    // A disabled box counts as unticked, so wns is left out when parameter 17 is off even if its
    // tick is still set.
    f.tick[d] = c->isChecked() && c->isEnabled();
    f.copies[d] = static_cast<int>(ui::typed_number(findChild<QLineEdit*>(key("pole_", d))));
  }
  f.zw_parts = ui_->ch_zw_cz->isChecked();
  f.zw_blank = ui_->ch_zw_czyste->isChecked();
  f.kpr_parts = ui_->ch_kpr_cz->isChecked();
  f.kpr_blank = ui_->ch_kpr_czysta->isChecked();
  // The moment the window was opened stands unless the text below parses to a valid date.
  f.print_date = print_date_;
  const std::string typed = text::alltrim(ui_->pole_dat_dr->text().toStdString());
  // Fields are cut by position from year-first text. "2024-05-07 13:45" has 16 characters, so it
  // gives hour 13 and minute 45 with seconds 0; ten characters give midnight.
  if (typed.size() >= 10) {
    auto parse = [&](size_t at, size_t n) { return std::atoi(typed.substr(at, n).c_str()); };
    const auto t = DateTime::from_parts(
        parse(0, 4), parse(5, 2), parse(8, 2), typed.size() >= 16 ? parse(11, 2) : 0,
        typed.size() >= 16 ? parse(14, 2) : 0, typed.size() >= 19 ? parse(17, 2) : 0);
    if (t) f.print_date = *t;
  }
  const std::string d = text::alltrim(ui_->pole_data->text().toStdString());
  // An incomplete or impossible date leaves f.data at its default value.
  if (d.size() == 10)
    if (auto day =
            Date::from_ymd(std::atoi(d.substr(0, 4).c_str()), std::atoi(d.substr(5, 2).c_str()),
                           std::atoi(d.substr(8, 2).c_str())))
      f.data = *day;
  const std::string g = ui_->pole_godz->text().toStdString();
  // An untouched input mask still returns its colon, which has to count as no time.
  f.godzina = g == ":" ? "" : g;
  return f;
}

void ZlecDrkWindow::bt_drukuj() {
  // An output given through set_output replaces the workstation's printers. The jobs are kept in
  // printed_ for the caller to read after the window closes.
  printed_ = model_.print(form(), out_ ? out_ : WorkOrderPrint::printers(cx_));
  close();
}

// The inner block destroys the options window before its settings are read back.
void ZlecDrkWindow::bt_opcje() {
  {
    ZlecOpcWindow w(cx_);
    w.exec();
  }
  load_options();
  activate_lines();
}

void ZlecDrkWindow::bt_usun() {
  for (int d = 0; d < kFirstEight; ++d) findChild<QCheckBox*>(key("ch_", d))->setChecked(false);
}

// The rights, a yes/no question and the code prompt must all pass, in that order, before the box
// becomes editable.
void ZlecDrkWindow::print_date_menu() {
  if (!may_change_print_date(cx_) || !cx_.dialogs) return;
  if (!cx_.dialogs->ask_yes_no("Czy na pewno chcesz zmienić tę datę?!", "ROBISZ COŚ GŁUPIEGO!!!"))
    return;
  // The installation's own code; qel.ini delivers "Kowale budowali".
  std::string code = trade::var_text(cx_, "line_kod_drk");
  if (code.empty()) code = trade::var_text(cx_, "line_kod_kor", "Kowale budowali");
  const Value ok =
      shell::lib::run_or_tell(cx_, "tak_nie", {Value("Zmiana daty wydruku"), Value(code)});
  if (!ok.logical()) return;
  ui_->pole_dat_dr->setReadOnly(false);
  ui_->pole_dat_dr->setFocus();
}

void ZlecDrkWindow::command2() {
  const DateTime now = cx_.clock().now();
  ui_->pole_data->setText(q(text::dtoc(now.date())));
  // Takes hours and minutes from the same clock reading as the date: "2024-05-07 13:45:10" gives
  // "13:45".
  ui_->pole_godz->setText(q(text::ttoc(now).substr(11, 5)));
}

void register_zlec_drk(Registry& r) {
  ui::add_window_class(r, "zlec_drk", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // A missing number argument reads as 0, and a rate that is absent or not text becomes an empty
    // string.
    auto n = [&](size_t i) { return i < a.size() ? a[i].number() : 0.0; };
    const std::string rate = a.size() > 2 && a[2].is_text() ? a[2].text() : std::string();
    auto* w = new ZlecDrkWindow(cx, n(0), n(1), rate);
    if (w->found()) return w;
    delete w;  // the order is not there: the window closes at once
    return nullptr;
  });
  // Lets the name also be called as a plain procedure: it passes its arguments to the window class
  // entry, or returns false if that entry is not registered.
  r.add("zlec_drk", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("zlec_drk"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
