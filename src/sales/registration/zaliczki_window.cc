/*
 * Ties the registration dialog's widgets to variables of the same names; the variables are the
 * state and the widgets a view of them. Most handlers go through run: pull copies the typed boxes
 * into the variables, the step works on the variables, and push redraws the widgets from them. The
 * advances, totals and registration itself are handled by routines called with the context alone.
 * ScopedVars must be in place before open_zaliczki fills the names, and it lives as long as the
 * window.
 */
#include "sales/registration/zaliczki_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/value_text.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "sales/registration/sale_advances.h"
#include "sales/registration/scoped_vars.h"
#include "sales/station/fields.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_zaliczki.h"

namespace qel::sales {

namespace {

// Numbers with decimals are shown with two places, others with none; an empty date and any other
// type give an empty text. pull compares against this text, so a change of format here also
// changes what counts as typed.
QString shown(const Value& v) {
  if (v.is_number())
    return ui::q(text::alltrim(text::str(v.number(), 20, v.decimals() > 0 ? 2 : 0)));
  if (v.is_date()) return v.date().empty() ? QString() : ui::q(text::dtoc(v.date()));
  if (v.is_text()) return ui::q(v.text());
  return {};
}

// The captions a German-speaking user sees.
constexpr std::pair<const char*, const char*> kGerman[] = {
    {"lab_br", "Bruttowert"},  {"lab_zal", "Anzahlung"}, {"h2", "Wert"},
    {"h3", "Bezeichnung"},     {"h4", "MwSt"},           {"lab_zaliczki", "Anzahlung"},
    {"lab_dz", "Restzahlung"}, {"lab_rk", "Wertrabatt"}, {"lab_uw", "Hinweise auf Rechnung"},
    {"lab_odb", "Kunde"},      {"bt_rej", "Erfassen"},   {"bt_rez", "Verzicht"}};

}  // namespace

ZaliczkiWindow::ZaliczkiWindow(Context& cx, const std::vector<Value>& args)
    : ui::Window(nullptr, ui::WindowStyle{true, false, false, true}),
      cx_(cx),
      ui_(std::make_unique<Ui::Zaliczki>()) {
  std::vector<std::pair<std::string, Value>> names;
  for (const std::string& n : dialog_field_names()) names.emplace_back(n, Value());
  // Made before open_zaliczki, which writes to these names; the other way round the sales window's
  // values would already be overwritten when they are set aside.
  kept_ = std::make_unique<ScopedVars>(cx, std::move(names));
  ui_->setupUi(this);
  setObjectName("zaliczki");
  if (german(cx)) {
    // The table mixes labels and buttons, so each name is looked up as both and the lookup that
    // finds nothing is passed over.
    for (auto [name, caption] : kGerman) {
      if (auto* l = label(name)) l->setText(QString::fromUtf8(caption));
      if (auto* b = button(name)) b->setText(QString::fromUtf8(caption));
    }
    ui_->lab_vat->hide();
    ui_->lab_fisk->hide();
  }
  trade::set_var(cx, "ff_rejestr", Value(false));
  open_zaliczki(cx, args);
  for (int n = 1; n <= 9; ++n) {
    auto* box = check("ch" + std::to_string(n));
    connect(box, &QCheckBox::clicked, this, [this, n] {
      // The new value comes from the variable, not the box: 1 becomes 0, while 0 and the undecided
      // -1 become 1.
      run([&] { tick_advance(cx_, n, fnum(cx_, "ch" + std::to_string(n)) == 1 ? 0 : 1); });
    });
    auto* split = button("bt_v" + std::to_string(n));
    connect(split, &QPushButton::clicked, this, [this, n] {
      run([&] {
        const std::string r = std::to_string(n);
        if (!cx_.dialogs->ask_yes_no(
                "Czy rzeczywiście chcesz podzielić na części zaliczkę nr: " + r +
                    ", w kwocie: " + text::alltrim(text::str(fnum(cx_, "pole_zk" + r), 16, 2)) +
                    " " + ftxt(cx_, "lb" + r) + "?",
                "Na pewno? Powstaną dwie zaliczki"))
          return;
        shell::lib::run_or_tell(cx_, "zal_dwa", {Value(fnum(cx_, "rk" + r), 0)});
        // zal_dwa does not report whether it split anything, so the list and the totals are read
        // again in either case. After a split the table holds one more advance.
        load_advances(cx_);
        advance_totals(cx_);
      });
    });
  }
  for (int i = 1; i <= 5; ++i) {
    auto* b = button("bt_u" + std::to_string(i));
    const std::string preset = trade::var_text(cx, "f_uwg" + std::to_string(i));
    b->setEnabled(!preset.empty());
    b->setToolTip(ui::q(text::left(preset, 200)));
    connect(b, &QPushButton::clicked, this, [this, i] {
      run([&] {
        const std::string now = ftxt(cx_, "pole_uwagi");
        // The preset is added below the existing remarks; the "\r" is left out when there are
        // none, so the text does not begin with a blank line.
        fset(cx_, "pole_uwagi",
             Value(now + (now.empty() ? "" : "\r") +
                   trade::var_text(cx_, "f_uwg" + std::to_string(i))));
      });
    });
  }
  connect(ui_->bt_ktnt, &QPushButton::clicked, this, [this] {
    run([&] {
      const double p = fnum(cx_, "pole_ktr");
      if (p == 0 || p == 9999) {
        cx_.dialogs->tell("Najpierw wskaż kontrahenta, dopiero potem osobę do kontaktów...",
                          "Nic z tego...", 4);
        return;
      }
      // get_ktnt exchanges names through these variables. The current text goes into glob_nazwa_1
      // and glob_nazwa_2 is emptied, so if the routine changes neither, pole_odbiera gets its own
      // text back, trimmed.
      trade::set_var(cx_, "glob_nazwa_1", Value(ftxt(cx_, "pole_odbiera")));
      trade::set_var(cx_, "glob_nazwa_2", Value(""));
      trade::set_var(cx_, "glob_tel", Value(""));
      shell::lib::run_or_tell(cx_, "get_ktnt", {Value("O"), Value(p, 0), Value("")});
      const std::string first = text::alltrim(trade::var_text(cx_, "glob_nazwa_2"));
      const std::string last = text::alltrim(trade::var_text(cx_, "glob_nazwa_1"));
      fset(cx_, "pole_odbiera", Value(first + (!first.empty() && !last.empty() ? " " : "") + last));
    });
  });
  connect(ui_->bt_crm, &QPushButton::clicked, this, [this] {
    run([&] {
      if (cx_.windows) cx_.windows->close("obj_flt");
      shell::lib::run_or_tell(
          cx_, "crm_flt", {Value("KTR"), Value(text::str(fnum(cx_, "pole_ktr"), 6)), Value("000")});
    });
  });
  ui_->bt_crm->setEnabled(fnum(cx, "pole_ktr") != 0);
  ui_->pole_rabkw->setReadOnly(!std_flag(cx, 36));
  ui::number_box(ui_->pole_rabkw, 0, 2, false);
  // The bank digit is its routine's: the account follows the digit as typed,
  // and a digit the routine resets shows its reset once the box is left.
  ui::number_box(ui_->pole_bank, 1, 0, false);
  connect(ui_->pole_bank, &QLineEdit::textEdited, this, [this](const QString& t) {
    // An emptied box reaches dialog_bank as 0, since toInt gives 0 for text that is not a number.
    if (!pushing_) run([&] { dialog_bank(cx_, t.toInt(), true); });
  });
  connect(ui_->pole_bank, &QLineEdit::editingFinished, this,
          [this] { ui_->pole_bank->setText(shown(cx_.vars->get("pole_bank"))); });
  connect(ui_->bt_rej, &QPushButton::clicked, this, [this] { rejestracja(); });
  connect(ui_->bt_rez, &QPushButton::clicked, this, [this] { rezygnacja(); });
  set_escape([this] { rezygnacja(); });
  // open_zaliczki filled only the variables; this is the first time the widgets show them.
  push();
}

// Defined here because the header only declares ScopedVars and Ui::Zaliczki, and unique_ptr needs
// the complete types to delete them.
ZaliczkiWindow::~ZaliczkiWindow() = default;

// Without the pull, the step would work on old values and the push would then replace the user's
// unsaved typing with them.
void ZaliczkiWindow::run(const std::function<void()>& f) {
  pull();
  f();
  push();
}

// Covers the two freely typed boxes; the bank digit reaches its variable through dialog_bank
// instead.
void ZaliczkiWindow::pull() {
  if (pushing_) return;
  for (const char* n : {"pole_uwagi", "pole_rabkw"}) {
    auto* e = field(n);
    const Value now = cx_.vars->get(n);
    // An untouched box leaves its variable alone, so a value with more places than the box shows
    // is not cut to the displayed text.
    if (e->text() == shown(now)) continue;
    Value typed = ui::box_value(now, e->text());
    // With 0 decimals shown would print 15.50 as a whole number.
    if (typed.is_number()) typed.set_decimals(2);
    fset(cx_, n, typed);
  }
}

void ZaliczkiWindow::push() {
  // While this is set, pull returns at once and the bank handler ignores changes, so a half-drawn
  // window is not read back into the variables.
  pushing_ = true;
  for (QLineEdit* e : findChildren<QLineEdit*>()) {
    const std::string n = e->objectName().toStdString();
    // A box without a variable of its name keeps its present text.
    if (!cx_.vars->exists(n)) continue;
    const Value now = cx_.vars->get(n);
    // A box being typed keeps its text while it reads as the value ("15." for 15);
    // the bank digit keeps it until the box is left.
    if (e->hasFocus() && !e->isReadOnly() &&
        (e == ui_->pole_bank || ui::box_value(now, e->text()) == now))
      continue;
    e->setText(shown(now));
  }
  for (QLabel* l : findChildren<QLabel*>()) {
    const std::string n = l->objectName().toStdString();
    // Labels with these prefixes take their text from a variable if one exists; the rest keep the
    // caption from the layout or the translation.
    if (n.rfind("lab_", 0) == 0 || n.rfind("lb", 0) == 0 || n.rfind("pk", 0) == 0)
      if (cx_.vars->exists(n)) l->setText(ui::q(ftxt(cx_, n)));
  }
  for (int n = 1; n <= 9; ++n) {
    const std::string r = std::to_string(n);
    auto* box = check("ch" + r);
    const int v = static_cast<int>(fnum(cx_, "ch" + r));
    // r<n> at 0 means the line has no advance that can be settled, so neither the tick nor the
    // split is offered.
    const bool open = fnum(cx_, "r" + r) != 0;
    box->setTristate(v == -1);
    box->setCheckState(v == -1 ? Qt::PartiallyChecked : v == 1 ? Qt::Checked : Qt::Unchecked);
    box->setEnabled(open);
    button("bt_v" + r)->setEnabled(open);
  }
  const double sum = fnum(cx_, "pole_zaliczki");
  ui_->pole_zaliczki->setStyleSheet(sum == 0 ? QString() : "color: red; font-size: 14px");
  const QString cur = ui::q(ftxt(cx_, "pole_wal") == "PLN" ? "zł" : ftxt(cx_, "pole_wal"));
  // Comes after the loop over the labels, whose "lab_" prefix covers these three too; the currency
  // must be written last to stand.
  for (QLabel* l : {ui_->lab_w1, ui_->lab_w2, ui_->lab_w3}) l->setText(cur);
  // Advances may cover the sale exactly, but a negative remainder blocks the registration.
  ui_->bt_rej->setEnabled(fnum(cx_, "pole_do_zapl") >= 0);
  pushing_ = false;
}

void ZaliczkiWindow::rejestracja() {
  bool closes = false;
  // The window closes after run has finished, so push still works on an open dialog. When
  // register_sale returns false the dialog stays, showing the variables as that routine left them.
  run([&] { closes = register_sale(cx_); });
  if (closes) done(1);
}

// Does not go through run: text typed since the last step is dropped and not copied into the
// variables. The cancelling comes before done, while the dialog's variables are still in place.
void ZaliczkiWindow::rezygnacja() {
  cancel_zaliczki(cx_);
  done(0);
}

}  // namespace qel::sales
