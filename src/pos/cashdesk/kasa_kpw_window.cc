/*
 * Shows a modal window for one free cash operation and records it. The choices of voucher and
 * contractor kind steer captions and which boxes can be edited; the contractor comes from a typed
 * code or from a picker. Saving checks the entries, packs them into a CashOperation and passes it
 * to rob_op_kas. The controls are found again by object name, so the names given in build tie the
 * methods together.
 */
#include "pos/cashdesk/kasa_kpw_window.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/option_group.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "pos/cashdesk/cash_payments.h"
#include "shell/lib/not_built.h"
#include "shell/lib/text.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

constexpr const char* kCheat = "CHCIAŁEŚ MNIE OSZUKAĆ?";
constexpr const char* kNotFound = " - brak danych -";
// This code stands for a contractor without a row of its own: code_typed lets the name be typed by
// hand for it.
constexpr double kOneOff = 999999;

// Blank lines leave no double spaces: " Jan ", "" and "Nowak" give "Jan Nowak".
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    const std::string t = text::alltrim(l);
    if (t.empty()) continue;
    out += (out.empty() ? "" : " ") + t;
  }
  return out;
}

}  // namespace

// build comes first, as init_values looks up the controls it creates.
KasaKpw::KasaKpw(Context& cx, QWidget* parent) : MalyForm(parent), cx_(cx) {
  setObjectName("kasa_kpw");
  setWindowTitle(QString::fromUtf8("Operacje kasowe"));
  set_escape_closes(true);
  build();
  init_values();
}

void KasaKpw::build() {
  auto* top = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  rodzaj_ = new ui::OptionGroup(this);
  rodzaj_->setObjectName("rodzaj");
  rodzaj_->add_option("Option1", "KP kasa przyjmie");
  rodzaj_->add_option("Option2", "KW kasa wyda");
  lab_kpw_ = new QLabel(this);
  lab_kpw_->setObjectName("lab_kpw");
  QFont big = lab_kpw_->font();
  big.setPointSize(big.pointSize() * 3);
  big.setBold(true);
  lab_kpw_->setFont(big);
  head->addWidget(new QLabel(QString::fromUtf8("Rodzaj operacji"), this));
  head->addWidget(rodzaj_);
  head->addWidget(lab_kpw_);
  top->addLayout(head);

  auto* form = new QFormLayout;
  // The object name is what box() and findChild search for later; renaming a box here breaks those
  // lookups.
  auto add_box = [&](const char* name, const char* label) {
    auto* b = new ui::TextBox(this);
    b->setObjectName(name);
    form->addRow(QString::fromUtf8(label), b);
    return b;
  };
  add_box("pole_kasa", "Kasa:")->setReadOnly(true);
  add_box("pole_kwota", "Kwota: (zł)");
  opc_ktr_ = new ui::OptionGroup(this, Qt::Horizontal);
  opc_ktr_->setObjectName("opc_ktr");
  opc_ktr_->add_option("Option1", "odbiorca");
  opc_ktr_->add_option("Option2", "dostawca");
  opc_ktr_->add_option("Option3", "pracownik");
  opc_ktr_->add_option("Option4", "inne operacje");
  form->addRow(QString::fromUtf8("Rodzaj kontrahenta"), opc_ktr_);
  add_box("pole_typ_ktr", "")->setReadOnly(true);
  // The filter lets eventFilter see F2 and double clicks before the box does.
  add_box("pole_ktr", "Kod:")->installEventFilter(this);
  add_box("pole_kontrahent", "Kontrahent");
  add_box("pole_opis", "Opis zdarzenia:");
  gotkart_ = new ui::OptionGroup(this, Qt::Horizontal);
  gotkart_->setObjectName("gotkart");
  gotkart_->add_option("Option1", "Gotówka");
  gotkart_->add_option("Option2", "Karta płatnicza");
  form->addRow(QString::fromUtf8("Rodz.płatności"), gotkart_);
  top->addLayout(form);

  auto* buttons = new QHBoxLayout;
  for (const auto& [name, caption] :
       std::vector<std::pair<const char*, const char*>>{{"comm_zap2", "Zapisz i wydrukuj KP"},
                                                        {"comm_zap1", "Zapisz bez wydruku"},
                                                        {"comm_esc", "Rezygnacja"}}) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    buttons->addWidget(b);
  }
  top->addLayout(buttons);

  connect(rodzaj_, &ui::OptionGroup::changed, this, [this](int v) { kind_chosen(v); });
  connect(opc_ktr_, &ui::OptionGroup::changed, this, [this](int v) { contractor_kind(v); });
  // textEdited reports typing only, not text set by the program, so filling the code from
  // init_values or pick_contractor does not start another search.
  connect(findChild<ui::TextBox*>("pole_ktr"), &QLineEdit::textEdited, this,
          [this] { code_typed(); });
  connect(button("comm_zap2"), &QPushButton::clicked, this, [this] { save(true); });
  connect(button("comm_zap1"), &QPushButton::clicked, this, [this] { save(false); });
  connect(button("comm_esc"), &QPushButton::clicked, this, [this] { release(); });
  set_front_control(findChild<ui::TextBox*>("pole_kwota"));
}

void KasaKpw::set_till(int till) {
  box("pole_kasa")->set_value(std::to_string(till));
}

// The two handlers are called directly as well, so captions, locks and the kind letter fit the
// first options whether or not set_value reports a change.
void KasaKpw::init_values() {
  rodzaj_->set_value(1);
  kind_chosen(1);
  opc_ktr_->set_value(1);
  contractor_kind(1);
  gotkart_->set_value(1);
  box("pole_kwota")->set_value("0.00");
  box("pole_ktr")->set_value("0");
  box("pole_kontrahent")->set_value("");
  box("pole_opis")->set_value("");
}

void KasaKpw::kind_chosen(int value) {
  const char* kind = value == 2 ? "KW" : "KP";
  lab_kpw_->setText(kind);
  button("comm_zap2")->setText(QString::fromUtf8("Zapisz i wydrukuj ") + kind);
}

// These are the letters CashOperation::tpk expects. Without a choice the kind falls back to O.
std::string KasaKpw::kind_letter() const {
  switch (opc_ktr_->value()) {
    case 2:
      return "D";
    case 3:
      return "P";
    case 4:
      return "X";
    default:
      return "O";
  }
}

// Code and name trade places: for other operations (4) the name is typed and the code locked, for
// the rest the name follows from the code.
void KasaKpw::contractor_kind(int value) {
  const bool other = value == 4;
  box("pole_ktr")->setReadOnly(other);
  box("pole_kontrahent")->setReadOnly(!other);
  box("pole_typ_ktr")->set_value(kind_letter());
}

void KasaKpw::code_typed() {
  ui::TextBox* name = box("pole_kontrahent");
  const double code = text::val(box("pole_ktr")->value());
  // The name is locked again on each keystroke, so changing 999999 to another code takes back the
  // free entry.
  name->setReadOnly(true);
  if (code == kOneOff) {
    name->setReadOnly(false);
    return;
  }
  // The letter picks the table searched; X would fall to ODB, but its code box is locked. Code 42
  // is sought as a six-place key, and a customer found shows as "O-[42] " followed by the joined
  // names.
  const char* alias = kind_letter() == "D" ? "DST" : kind_letter() == "P" ? "PRAC" : "ODB";
  store::Session& s = *cx_.session;
  if (trade::is_open(s, alias) && trade::seek_in(s, alias, 1, Value(text::str(code, 6)))) {
    name->set_value(kind_letter() + "-[" + text::number_text(code, 0) + "] " +
                    joined({trade::txt(s, alias, "nazwa_1"), trade::txt(s, alias, "nazwa_2"),
                            trade::txt(s, alias, "nazwa_3"), trade::txt(s, alias, "nazwa_4")}));
  } else {
    name->set_value(kNotFound);
  }
}

void KasaKpw::pick_contractor() {
  // The picker answers through shared variables. Zeroing glob_odb first makes a picker left
  // without a choice recognisable, since an old code would otherwise look like a new one.
  cx_.vars->set("glob_odb", Value(0));
  const int kind = opc_ktr_->value();
  // Only customers and suppliers have a picker; employee codes are typed.
  if ((kind != 1 && kind != 2) || box("pole_ktr")->isReadOnly()) return;
  shell::lib::run_or_tell(cx_, "get_kli", {Value(1), Value(kind == 1 ? "O" : "D")});
  const double code = cx_.vars->get("glob_odb").number();
  if (code == 0) return;
  box("pole_ktr")->set_value(text::number_text(code, 0));
  std::vector<std::string> lines;
  for (const char* n : {"glob_nazwa_1", "glob_nazwa_2", "glob_nazwa_3", "glob_nazwa_4"})
    lines.push_back(cx_.vars->get(n).text());
  // The text is built in the same form as in code_typed, which does not run for a code set by the
  // program.
  box("pole_kontrahent")
      ->set_value(kind_letter() + "-[" + text::number_text(code, 0) + "] " + joined(lines));
}

// The checks run in order and only the first failure is told. The window is released whatever the
// outcome, after a refusal too, and the result says whether rob_op_kas recorded the operation.
bool KasaKpw::save(bool print) {
  const bool kp = rodzaj_->value() != 2;
  const double amount = shell::lib::vals(box("pole_kwota")->value());
  const std::string who = text::alltrim(box("pole_kontrahent")->value());
  const std::string why = text::alltrim(box("pole_opis")->value());
  bool recorded = false;
  auto refuse = [&](const char* text) {
    if (cx_.dialogs) cx_.dialogs->tell(text, kCheat);
  };
  // Rounding comes first, so 0.004 counts as no amount.
  if (text::round_half(amount, 2) == 0) {
    refuse("Wciśnij ENTER i wpisz jakąś kwotę...");
  } else if (who.empty()) {
    refuse(kp ? "Wciśnij ENTER i wpisz kto Ci płaci..." : "Wciśnij ENTER i wpisz komu płacisz...");
  } else if (why.empty()) {
    refuse(kp ? "Wciśnij ENTER i wpisz dlaczego dają Ci płacą..."
              : "Wciśnij ENTER i wpisz dlaczego płacisz...");
  } else {
    CashOperation op;
    op.tpk = box("pole_typ_ktr")->value();
    op.ktr = text::val(box("pole_ktr")->value());
    op.dat = cx_.clock().today();
    op.nr = static_cast<int>(text::val(box("pole_kasa")->value()));
    op.rdz = kp ? "KP" : "KW";
    // A payment out is passed on as negative: 50 with KW gives -50. rdz names the voucher, and
    // rob_op_kas takes either sign.
    op.kwt = kp ? amount : -amount;
    op.op_ktr = box("pole_kontrahent")->value();
    op.ops = box("pole_opis")->value();
    op.gotkart = gotkart_->value() == 2 ? 2 : 1;
    op.drk = print;
    recorded = rob_op_kas(cx_, op);
  }
  release();
  return recorded;
}

bool KasaKpw::eventFilter(QObject* watched, QEvent* e) {
  if (watched == box("pole_ktr")) {
    const bool f2 =
        e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2;
    if (f2 || e->type() == QEvent::MouseButtonDblClick) {
      pick_contractor();
      // The event is swallowed even when pick_contractor declines, so neither F2 nor the double
      // click reaches the box.
      return true;
    }
  }
  return MalyForm::eventFilter(watched, e);
}

// The dialog lives on the stack and exec_modal holds this call until it ends. Its name is changed
// before adopt, so that the registry meets it as kpw_obj, not under the name the constructor gave.
void rob_kpkw(Context& cx, int till) {
  if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
  KasaKpw dialog(cx);
  dialog.setObjectName("kpw_obj");
  dialog.set_till(till);
  cx.windows->adopt(&dialog);
  dialog.exec_modal();
}

void register_kasa_kpw(Registry& r) {
  ui::add_window_class(
      r, "kasa_kpw", [](Context& cx, std::vector<Value>&) -> QWidget* { return new KasaKpw(cx); });
  // The first argument is the till. The result is true even when the user gave up, so callers
  // cannot tell from it whether anything was recorded.
  r.add("rob_kpkw", [](Context& cx, const Args& a) {
    rob_kpkw(cx, a.whole(0));
    return Value(true);
  });
}

}  // namespace qel::pos
