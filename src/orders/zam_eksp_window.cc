/*
 * Builds the export dialog in code and runs the export of the order current in ZMA_D, with its
 * lines in RZMP_D. The lasting settings are the plz_ variables, shown in read-only boxes until
 * zmien() unlocks them; the choices for one export are kept in c_. The format letter in plz_typ
 * decides which choices are enabled. wykonaj() must succeed before przygotuj_email() has a file to
 * work with, which file_ records.
 */
#include "orders/zam_eksp_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "orders/order_headers.h"
#include "orders/order_mail.h"
#include "orders/order_tables.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "trade/exchange/order_files.h"
#include "trade/trade_env.h"

namespace qel::orders {

using trade::var_text;
using ui::q;

namespace {

// Ties a text box to its plz_ variable; upper turns the typed text into capitals.
struct Setting {
  const char* box;
  const char* var;
  const char* caption;
  int width;
  bool upper;
};

// The order is also the layout: an entry's index is its grid row. The hints and the check box in
// column 3 are placed at fixed rows, 0 for the format, 1 for the folder and 3 for the assortment
// code, so moving an entry parts it from its hint.
constexpr Setting kSettings[] = {{"pole_typ", "plz_typ", "Eksport zamów.w formacie:", 1, true},
                                 {"pole_pth", "plz_pth", "folder", 200, false},
                                 {"pole_frm", "plz_frm", "Kod dealera:", 6, true},
                                 {"pole_fl", "plz_fl", "Kod asortymentu dla trybu 'D'", 1, true},
                                 {"pole_nr", "plz_nr", "Licznik plików dla trybu 'F'", 2, false},
                                 {"pole_lok", "plz_lok", "Lokalizacja dealera", 8, true}};

// Qt makes push buttons in a dialog auto-default, so Enter in a text field could press one.
// Switching that off leaves Enter to the fields.
QPushButton* add_button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(q(text), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

// A read-only box rather than a label: the value can be found by object name, and
// przygotuj_email() reads several of them back.
ui::TextBox* shown_box(QWidget* parent, const char* name, const std::string& v) {
  auto* b = new ui::TextBox(parent);
  b->setObjectName(name);
  b->setReadOnly(true);
  b->set_value(v);
  return b;
}

}  // namespace

ZamEkspWindow::ZamEkspWindow(Context& cx, double dostawca, const std::string& priorytet,
                             QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx) {
  setObjectName("zam_eksp");
  setWindowTitle(q("Eksport zamówienia"));
  set_escape_closes(true);
  restore_plz(cx_);
  // Types other than P and E fall back to S, so an empty or unknown type still opens with a valid
  // choice.
  choose_order_type(c_, priorytet == "P" || priorytet == "E" ? priorytet : "S");
  auto* lay = new QGridLayout(this);
  int row = 0;
  for (const Setting& st : kSettings) {
    lay->addWidget(new QLabel(q(st.caption), this), row, 0);
    auto* b = new ui::TextBox(this);
    b->setObjectName(st.box);
    b->set_width_chars(st.width);
    b->set_upper(st.upper);
    b->setReadOnly(true);
    // Compared as std::string, because two char pointers would be compared by address.
    if (std::string(st.box) == "pole_nr") ui::number_box(b, 2, 0, false);
    lay->addWidget(b, row++, 1, 1, 2);
  }
  lay->addWidget(new QLabel(q("(S, M / D, N, P, C, F, E)"), this), 0, 3);
  lay->addWidget(new QLabel(q("0,1,2,3,4,5 - MB+Smart\n6,7 - Chrysler\n8,9 - Mitsubishi"), this), 3,
                 3);
  auto* ekran = new QCheckBox(q("tylko ekran"), this);
  ekran->setObjectName("ch_ekran");
  // Only an indicator: show_settings() ticks it when the format is N.
  ekran->setEnabled(false);
  lay->addWidget(ekran, 1, 3);
  lay->addWidget(new QLabel(q("do pliku:"), this), row, 0);
  lay->addWidget(shown_box(this, "pole_plik", ""), row++, 1, 1, 2);
  struct Choice {
    const char* name;
    const char* text;
    int col;
  };
  lay->addWidget(new QLabel(q("Typ zam."), this), row, 0);
  for (Choice ch :
       {Choice{"bt_s", "S (n)", 1}, Choice{"bt_p", "P (v)", 2}, Choice{"bt_e", "E (e)", 3}})
    lay->addWidget(add_button(this, ch.name, ch.text), row, ch.col);
  ++row;
  lay->addWidget(new QLabel(q("Typ rab."), this), row, 0);
  for (Choice ch : {Choice{"bt_a", "A", 1}, Choice{"bt_b", "B", 2}, Choice{"bt_c", "C", 3}})
    lay->addWidget(add_button(this, ch.name, ch.text), row, ch.col);
  lay->addWidget(new QLabel(q("(dla wersji \"M\", \"D\" )"), this), row++, 4);
  lay->addWidget(new QLabel(q("Dostawa"), this), row, 0);
  for (Choice ch : {Choice{"bt_d01", "standard", 1}, Choice{"bt_d02", "odbiór własny", 2},
                    Choice{"bt_d09", "kurier", 3}})
    lay->addWidget(add_button(this, ch.name, ch.text), row, ch.col);
  ++row;
  auto* zam = new QCheckBox(q("zgoda na zamienniki"), this);
  zam->setObjectName("ch_zam");
  zam->setChecked(true);
  lay->addWidget(zam, row++, 0, 1, 3);
  auto* xls = new QCheckBox(q("pomiń ustawienia, wyeksportuj jednorazowo jako plik Excel-a"), this);
  xls->setObjectName("ch_xls");
  lay->addWidget(xls, row++, 0, 1, 4);
  // The order and its supplier.
  store::Session& s = *cx_.session;
  // Without a current order the number, date and reference boxes stay empty, but the window still
  // opens.
  const bool cur = trade::is_open(s, "ZMA_D") && !s.eof("ZMA_D");
  lay->addWidget(new QLabel(q("Zamówienie nr"), this), row, 0);
  lay->addWidget(shown_box(this, "pole_numer",
                           cur ? trade::int_text(trade::num(s, "ZMA_D", "zamowienie")) : ""),
                 row, 1);
  lay->addWidget(new QLabel(q("z dnia:"), this), row, 2);
  lay->addWidget(
      shown_box(this, "pole_data", cur ? text::dtoc(trade::val(s, "ZMA_D", "data").date()) : ""),
      row, 3);
  lay->addWidget(new QLabel(q("wg"), this), row, 4);
  lay->addWidget(
      shown_box(this, "pole_wg", cur ? text::rtrim(trade::txt(s, "ZMA_D", "zam_ktr")) : ""), row++,
      5);
  // Lines are counted and their quantities summed: two lines of 2 and 3.5 pieces show 2 items and
  // 5.5 pieces. The guard keeps the scan from disturbing the caller's work area.
  double lines = 0, pieces = 0;
  if (trade::is_open(s, "RZMP_D")) {
    trade::AreaGuard guard(cx_);
    s.scan(*s.area(s.area_of("RZMP_D")), [&] {
      ++lines;
      pieces += trade::num(s, "RZMP_D", "ilosc");
      return true;
    });
  }
  lay->addWidget(new QLabel(q("Pozycji:"), this), row, 0);
  lay->addWidget(shown_box(this, "pole_poz", trade::int_text(lines)), row, 1);
  lay->addWidget(new QLabel(q("Sztuk razem:"), this), row, 2);
  lay->addWidget(shown_box(this, "pole_szt", text::alltrim(text::str(pieces, 14, 1))), row++, 3);
  std::string dst, mail;
  {
    trade::AreaGuard guard(cx_);
    // The supplier's code is padded to six characters to match the index key, 123 being sought as
    // three spaces and "123". If it is not found, the name and the mail address stay empty.
    if (trade::is_open(s, "DST") && trade::seek_in(s, "DST", 1, Value(text::str(dostawca, 6)))) {
      auto f = [&](const char* n) { return text::alltrim(trade::txt(s, "DST", n)); };
      dst = f("nazwa_1") + "\n" + f("nazwa_2") + "\n" + f("nazwa_3") + " " + f("nazwa_4");
      mail = f("e_mail");
    }
  }
  auto* dst_label = new QLabel(q(dst), this);
  dst_label->setObjectName("lbl_dst");
  lay->addWidget(dst_label, row++, 0, 1, 4);
  auto* preview = new QPlainTextEdit(this);
  preview->setObjectName("txt_podglad");
  preview->setReadOnly(true);
  lay->addWidget(preview, row++, 0, 1, 6);
  lay->addWidget(new QLabel(q("Zamówienie wyślij mailem na adres: "), this), row, 0);
  // Filled from the supplier's record but left editable, so another address can be given for this
  // message.
  auto* to = new ui::TextBox(this);
  to->setObjectName("pole_mail");
  to->set_value(mail);
  lay->addWidget(to, row++, 1, 1, 3);
  // Radio buttons with the same parent exclude each other in Qt, so these two need no group.
  auto* only = new QRadioButton(q("tylko w treści maila"), this);
  only->setObjectName("op_tresc");
  auto* att = new QRadioButton(q("jako załącznik"), this);
  att->setObjectName("op_zal");
  att->setChecked(true);
  lay->addWidget(only, row, 0);
  lay->addWidget(att, row++, 1);
  lay->addWidget(add_button(this, "bt_wykonaj", "wykonaj"), row, 0);
  lay->addWidget(add_button(this, "bt_mail", "Przygotuj e-mail"), row, 1);
  lay->addWidget(add_button(this, "bt_zmien", "zmień"), row, 2);
  lay->addWidget(add_button(this, "bt_rezygnacja", "Rezygnacja"), row, 3);
  // Off until an export has produced text.
  button("bt_mail")->setEnabled(false);
  connect(button("bt_wykonaj"), &QPushButton::clicked, this, [this] { wykonaj(); });
  connect(button("bt_mail"), &QPushButton::clicked, this, [this] { przygotuj_email(); });
  connect(button("bt_zmien"), &QPushButton::clicked, this, [this] { zmien(); });
  connect(button("bt_rezygnacja"), &QPushButton::clicked, this, [this] { close(); });
  // The button's name is made from the letter, "S" giving bt_s. The lambda keeps a pointer to a
  // string literal, which lives as long as the program.
  for (const char* t : {"S", "P", "E"})
    connect(button(std::string("bt_") + text::lower(t)), &QPushButton::clicked, this, [this, t] {
      choose_order_type(c_, t);
      show_choice();
    });
  for (const char* r : {"A", "B", "C"})
    connect(button(std::string("bt_") + text::lower(r)), &QPushButton::clicked, this, [this, r] {
      c_.rab = r;
      show_choice();
    });
  for (const char* d : {"01", "02", "09"})
    connect(button(std::string("bt_d") + d), &QPushButton::clicked, this, [this, d] {
      c_.dostawa = d;
      show_choice();
    });
  // These come last because they look the controls up by name, so the controls must already exist.
  show_settings();
  enable_by_format();
  show_choice();
  set_front_control(button("bt_wykonaj"));
}

// Reads the variables, not the boxes, so it also drops edits that were not accepted. The counter
// is numeric and defaults to 1; the others are text with trailing blanks removed.
void ZamEkspWindow::show_settings() {
  for (const Setting& st : kSettings) {
    box(st.box)->set_value(std::string(st.var) == "plz_nr"
                               ? trade::int_text(trade::var_num(cx_, "plz_nr", 1))
                               : text::rtrim(var_text(cx_, st.var)));
  }
  check("ch_ekran")->setChecked(text::alltrim(var_text(cx_, "plz_typ")) == "N");
}

// Order type and discount type apply to formats M and D, delivery and substitutes to D alone. With
// F, for example, all of them are off, though c_ keeps its values. The saved format counts, so a
// letter just typed has no effect before it is saved.
void ZamEkspWindow::enable_by_format() {
  const std::string f = text::alltrim(var_text(cx_, "plz_typ"));
  const bool md = f == "M" || f == "D";
  for (const char* b : {"bt_s", "bt_p", "bt_e", "bt_a", "bt_b", "bt_c"}) button(b)->setEnabled(md);
  for (const char* b : {"bt_d01", "bt_d02", "bt_d09"}) button(b)->setEnabled(f == "D");
  check("ch_zam")->setEnabled(f == "D");
}

// Repaints all nine buttons from c_, so the previous choice loses its green when another is made;
// an empty style sheet restores the normal look.
void ZamEkspWindow::show_choice() {
  // The chosen letters stand out green.
  auto mark = [this](const char* b, bool on) {
    button(b)->setStyleSheet(on ? "background-color: rgb(0,255,0)" : "");
  };
  mark("bt_s", c_.typ_zam == "S");
  mark("bt_p", c_.typ_zam == "P");
  mark("bt_e", c_.typ_zam == "E");
  mark("bt_a", c_.rab == "A");
  mark("bt_b", c_.rab == "B");
  mark("bt_c", c_.rab == "C");
  mark("bt_d01", c_.dostawa == "01");
  mark("bt_d02", c_.dostawa == "02");
  mark("bt_d09", c_.dostawa == "09");
}

// One button with two roles: the read-only state of pole_typ tells whether this click unlocks the
// boxes or saves them. The rights are checked when unlocking.
void ZamEkspWindow::zmien() {
  QPushButton* b = button("bt_zmien");
  if (box("pole_typ")->isReadOnly()) {
    // The export settings are the dealer's: a user with A or D keeps them.
    if (!has_right(cx_, 'A') && !has_right(cx_, 'D')) {
      tell(cx_, "Wymagane uprawnienia 'A' lub 'D'...", "Nic z tego...", 4);
      return;
    }
    for (const Setting& st : kSettings) box(st.box)->setReadOnly(false);
    b->setText("zapisz");
    return;
  }
  for (const Setting& st : kSettings) box(st.box)->setReadOnly(true);
  b->setText(q("zmień"));
  std::string typ = text::upper(box("pole_typ")->value());
  // The size test is needed as well: an empty string is found at position 0 of any string, and
  // "MN" is found too. Both end as S, as does an unknown letter such as X.
  if (typ.size() != 1 || std::string("MNPCSDFE").find(typ) == std::string::npos) typ = "S";
  std::string frm = box("pole_frm")->value();
  // The first four characters must hold no blank. "AB1" is padded to "AB1 " and replaced by the
  // default, while "AB12" is kept.
  if (text::left(text::pad_right(frm, 4), 4).find(' ') != std::string::npos) frm = "123456";
  trade::set_var(cx_, "plz_typ", Value(typ));
  trade::set_var(cx_, "plz_pth", Value(box("pole_pth")->value()));
  trade::set_var(cx_, "plz_frm", Value(frm));
  trade::set_var(cx_, "plz_fl", Value(box("pole_fl")->value()));
  trade::set_var(cx_, "plz_nr", Value(box("pole_nr")->text().toDouble(), 0));
  trade::set_var(cx_, "plz_lok", Value(box("pole_lok")->value()));
  save_plz(cx_);
  // Shows the values as stored, including any replaced above, and then fits the choices to the new
  // format.
  show_settings();
  enable_by_format();
}

void ZamEkspWindow::wykonaj() {
  // The two check boxes are read only now; the other choices were put into c_ by their buttons.
  c_.zamienniki = check("ch_zam")->isChecked();
  c_.xls = check("ch_xls")->isChecked();
  const ExportResult r = export_supplier_order(cx_, c_);
  if (c_.xls) check("ch_xls")->setChecked(false);  // once only
  // A failed export leaves the file name, preview and mail button of an earlier success as they
  // were.
  if (!r.ok) return;
  box("pole_plik")->set_value(r.file);
  file_ = r.file;
  // One trailing dot is dropped from the name used for the mail, "ZAM1." becoming "ZAM1"; the box
  // still shows the name as returned.
  if (!file_.empty() && file_.back() == '.') file_.pop_back();
  QString t = q(r.text);
  t.replace("\r\n", "\n");
  child<QPlainTextEdit>("txt_podglad")->setPlainText(t);
  button("bt_mail")->setEnabled(!r.text.empty());
  // Read again because the export may have moved the counter on.
  box("pole_nr")->set_value(trade::int_text(trade::var_num(cx_, "plz_nr", 1)));
}

void ZamEkspWindow::przygotuj_email() {
  // Nothing has been exported yet, so there is no file to name in the message.
  if (file_.empty()) return;
  OrderMail m;
  m.to = box("pole_mail")->value();
  m.numer = box("pole_numer")->value();
  m.data = box("pole_data")->value();
  m.wg = box("pole_wg")->value();
  // The path is put together from the folder setting in force now and the name kept by wykonaj().
  m.file = trade::data_path(cx_, text::alltrim(var_text(cx_, "plz_pth"))) / file_;
  m.attach = option("op_zal")->isChecked();
  prepare_mail(cx_, m);
}

void register_zam_eksp(Registry& r) {
  ui::add_window_class(r, "zam_eksp", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // A missing argument becomes an empty Value instead of a read past the end of the vector.
    auto arg = [&](size_t i) { return i < a.size() ? a[i] : Value(); };
    return new ZamEkspWindow(cx, arg(0).number(), text::alltrim(arg(1).text()));
  });
  r.add("zam_eksp", [](Context& cx, std::vector<Value>& a) {
    // Goes through the registered class entry, so both names build the window in the same way; if
    // the class is not registered, the answer is false.
    const Procedure* c = cx.registry().find(ui::class_entry("zam_eksp"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::orders
