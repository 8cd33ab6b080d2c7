/*
 * Edits a set of named variables through a list of rows, each tying a text box to one variable.
 * add_row() fills that list, refresh() copies the variables into the boxes and save() copies the
 * boxes back. Typing changes only the boxes; the variables stay as they are until save() has
 * checked the user's rights and holds the settings files. The check box is not in the list, so
 * refresh() and save() each handle it on their own.
 */
#include "legacy/invoice_options_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "shell/settings/locked_save.h"

namespace qel::legacy {

namespace groups = shell::settings::groups;

InvoiceOptionsForm::InvoiceOptionsForm(Context& cx, QWidget* parent)
    : ui::Window(parent, {.title_bar = true, .close_box = true, .always_on_top = true}), cx_(cx) {
  setObjectName("opcje_fak");
  setWindowTitle("...");
  auto* outer = new QVBoxLayout(this);
  // Has to be the first item of the outer layout: add_row() and the check box below fetch it as
  // item 0 and cast it without a check.
  outer->addLayout(new QFormLayout);
  add_row("Numer NIP:", "pole_nip", "std_nip", 14, true);
  add_row("EURO NIP", "pole_nip2", "std_nip2", 14, true);
  add_row("Numer konta :", "pole_konto", "std_konto", 0, false);
  add_row("Adres uzupełniający:", "pole_adres", "std_adres", 0, false);
  add_row("Konc.num.faktury:", "pole_opis", "std_opis", 3, true);
  add_row("", "pole_opisz", "std_opisz", 3, true);
  add_row("Uwaga stała na fakturze", "pole_uw_stn1", "std_uw1", 0, false);
  add_row("", "pole_uw_stn2", "std_uw2", 0, false);
  add_row("", "pole_uw_stn3", "std_uw3", 0, false);
  add_row("Ilość egz.faktury:", "pole_il_fak", "std_il_fak", 3, false, "\\d{0,3}");
  add_row("Margines górny - linie:", "pole_mtop", "std_mtop", 1, false, "\\d?");
  ch_oskor_ = new QCheckBox("osobna numeracja korekt", this);
  ch_oskor_->setObjectName("ch_oskor");
  static_cast<QFormLayout*>(outer->itemAt(0)->layout())->addRow(ch_oskor_);
  add_row("Numer ostatniej faktury", "pole_fv", "num_vat", 6, false, "\\d{0,6}");
  add_row("Numer ostatniej korekty", "pole_fvk", "num_kvat", 6, false, "\\d{0,6}");
  add_row("faktury zaliczkowej", "pole_fvz", "num_vatz", 6, false, "\\d{0,6}");
  add_row("", "pole_fvzk", "num_kvatz", 6, false, "\\d{0,6}");
  add_row("paragonu:", "pole_fr", "num_rach", 6, false, "\\d{0,6}");
  add_row("", "pole_frk", "num_krach", 6, false, "\\d{0,6}");
  auto* buttons = new QHBoxLayout;
  auto* zapis = new QPushButton("Zapis", this);
  zapis->setObjectName("bt_zapis");
  auto* rez = new QPushButton("Rezygnacja", this);
  rez->setObjectName("bt_rezygnacja");
  buttons->addWidget(zapis);
  buttons->addWidget(rez);
  outer->addLayout(buttons);
  connect(zapis, &QPushButton::clicked, this, [this] { save(); });
  connect(rez, &QPushButton::clicked, this, [this] { cancel(); });
}

// A digits pattern does two things: it limits what can be typed and marks the variable as a number
// for refresh() and save(). The pointer var is kept, not its text, so it must outlive the form, as
// the literals passed here do.
void InvoiceOptionsForm::add_row(const char* label, const char* name, const char* var, int width,
                                 bool upper, const char* digits) {
  auto* box = new ui::TextBox(this);
  box->setObjectName(name);
  box->set_width_chars(width);
  box->set_upper(upper);
  if (digits) box->setValidator(new QRegularExpressionValidator(QRegularExpression(digits), box));
  auto* form = static_cast<QFormLayout*>(layout()->itemAt(0)->layout());
  form->addRow(QString::fromUtf8(label), box);
  fields_.push_back({box, var, digits != nullptr});
}

// Searches only the boxes made by add_row(); an unknown name gives null.
ui::TextBox* InvoiceOptionsForm::field(const char* object_name) const {
  for (const Field& f : fields_)
    if (f.box->objectName() == object_name) return f.box;
  return nullptr;
}

namespace {

// A file not there leaves the values in memory (the start-up's defaults).
void read_if_there(Context& cx, const shell::settings::Group& g) {
  if (shell::settings::marker_exists(cx, g.file)) shell::settings::read_group(cx, g);
}

}  // namespace

void InvoiceOptionsForm::refresh() {
  // Both groups are read before the loop, because the boxes are filled from the variables and not
  // from the files.
  read_if_there(cx_, groups::kStd);
  read_if_there(cx_, groups::kNumPar);
  for (const Field& f : fields_) {
    const Value v = cx_.vars->get(f.var);
    // Numbers are shown without decimals, so a counter of 125 appears as "125".
    f.box->set_value(f.number ? text::number_text(v.number(), 0) : v.text());
  }
  // Only "T" ticks the box; any other text, an empty one included, leaves it clear.
  ch_oskor_->setChecked(cx_.vars->get("std_oskor").text() == "T");
}

void InvoiceOptionsForm::save() {
  const std::string rights = vars::var_text(cx_, "has_status");
  // The word "BLOKADA" itself contains an "A", so the search for that letter alone would let a
  // blocked user save. It needs its own test.
  if (rights == "BLOKADA" || rights.find('A') == std::string::npos) {
    cx_.dialogs->tell("Zapis parametrów faktur wymaga uprawnień 'A'...", "Nic z tego...", 4);
    return;
  }
  // Over a fresh read of both files, under their locks: only the dialog's
  // own variables change, the counters other windows keep there stay.
  if (!shell::settings::save_locked(cx_, {&groups::kStd, &groups::kNumPar}, [&] {
        // The variables are set inside the callback because the fresh read comes before it; values
        // set ahead of the call would be overwritten by that read.
        for (const Field& f : fields_) {
          const std::string t = f.box->value();
          cx_.vars->set(f.var, f.number ? Value(text::val(t), 0) : Value(t));
        }
        cx_.vars->set("std_oskor", Value(ch_oskor_->isChecked() ? "T" : "N"));
      }))
    return;
  // Reached only after a successful save; a refused or failed one returns earlier and leaves the
  // dialog open.
  accept();
}

void InvoiceOptionsForm::cancel() {
  // Only the STD group is read again; the counters stay in memory as they were last read.
  read_if_there(cx_, groups::kStd);
  reject();
}

}  // namespace qel::legacy
