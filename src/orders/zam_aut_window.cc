/*
 * Runs the window that prepares an automatic order proposal, shows it and hands it over. The
 * controls are gathered into a ProposalOptions, compute_proposal() works from it, and the grid
 * then shows the work table ZM_TMP, whose current record the edit fields, the zeroing and the
 * analysis panel all use. Every change of quantities goes through refresh_grid(), which totals the
 * value again and allows acceptance. Accepting and giving up both end the dialog, and closing()
 * then keeps the proposal before the work tables are closed.
 */
#include "orders/zam_aut_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "orders/acceptance.h"
#include "orders/item_analysis.h"
#include "orders/order_tables.h"
#include "orders/proposal_file.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/option_group.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_zam_aut_window.h"

namespace qel::orders {

using trade::num;
using trade::txt;
using trade::var_num;
using trade::var_text;

namespace {

using ui::q;

// Indexed by tryb_ (0 to 2), as is kSubTexts, so the entries of both must stay in the same order.
const char* kSubModes[] = {"wg aktywnych zleceń serwisowych (dyspozycje bez rezerwacji)",
                           "wg zamkniętych zleceń serwisowych (wydania RW)",
                           "wg zarejestrowanych dokumentów RW"};
const char* kSubTexts[] = {"niezamówionych dyspozycji serwisowych",
                           "wydań RW do zamkniętych zleceń", "wydań RW do wszystkich zleceń "};
// Indexed by the mode itself. Entry 0 is no mode, and entry 1 stays blank because mode 1 takes its
// words from kSubTexts: mode 3 gives "stanów minimalnych".
const char* kModeTexts[] = {"",
                            "",
                            "średnich rozchodów",
                            "stanów minimalnych",
                            "nieulokowanych zamówień klientów",
                            "analizy braków w s-grad"};
// The order is a contract: options() copies these boxes by position into ch_class, so ch_a is
// element 0, ch_x element 4 and ch_3 element 9.
const char* kClassBoxes[] = {"ch_a", "ch_b", "ch_c", "ch_d", "ch_x",
                             "ch_y", "ch_z", "ch_1", "ch_2", "ch_3"};
// The boxes that select_mode() sets as a block for each mode; the demand modes clear and disable
// them.
const char* kSeven[] = {"ch_min", "ch_max", "ch_drg", "ch_zer", "ch_zero", "ch_zam", "ch_stan"};

// Text that does not parse as a date gives an empty Date, not an error.
Date date_of(QLineEdit* e) {
  const auto d = text::ctod(e->text().toStdString());
  return d ? *d : Date();
}

// The options count from 1 in the order given, and callers compare those numbers (supplier_name()
// tests for 2), so reordering a list changes what a choice means. The group and its layout belong
// to `box`.
ui::OptionGroup* group(QWidget* box, const char* name,
                       std::initializer_list<std::pair<const char*, const char*>> options) {
  auto* g = new ui::OptionGroup(box);
  g->setObjectName(name);
  for (const auto& [n, c] : options) g->add_option(n, c);
  auto* lay = new QVBoxLayout(box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(g);
  return g;
}

}  // namespace

// The order matters: the work tables are created before build() sets up grids on them, and the
// starting values go in before connect_controls(), so that filling the fields runs no handlers.
// What a handler would have done, such as showing the supplier's name, is therefore called
// directly.
ZamAutWindow::ZamAutWindow(Context& cx, double ktr, uint32_t rek, QWidget* parent)
    : ui::Window(parent), cx_(cx), ktr_(ktr), rek_(rek), ui_(std::make_unique<Ui::ZamAutWindow>()) {
  // Two digits at least: warehouse 3 shows as "03", and without mag_akt the number is 1, shown as
  // "01".
  const std::string nn = text::pad_left(trade::int_text(var_num(cx, "mag_akt", 1)), 2, '0');
  setWindowTitle(q("Zamówienia automatyczne - MAGAZYN NR: " + nn));
  create_proposal(cx_);
  create_substitutes(cx_);
  build();
  ui_->lbl_mag1->setText(q("Magazyn nr: " + nn));
  ui_->lbl_mag2->setText(q("Magazyn nr: " + nn));
  // Padded to six digits, so 123 shows as "000123"; supplier_name() and options() turn it back
  // into a number.
  ui_->pole_ktr->setText(q(text::pad_left(trade::int_text(ktr), 6, '0')));
  ui_->bt_typ1->setText(q(kSubModes[0]));
  const Date today = cx_.clock().today();
  for (QLineEdit* e : {ui_->p_od, ui_->p_do, ui_->pole_od, ui_->pole_do, ui_->sg_do})
    e->setText(q(text::dtoc(today)));
  // The s-grad period starts 180 days back and ends today; the other date fields all start at
  // today.
  ui_->sg_od->setText(q(text::dtoc(today.plus_days(-180))));
  ui_->pole_d1->setValue(30);
  ui_->pole_d2->setValue(30);
  ui_->pole_wsk->setValue(1);
  opc_typ2_->set_value(2);
  opc_typ3_->set_value(1);
  opc_dst_->set_value(2);
  opc_zlec_->set_value(1);
  opc_odb_->set_value(2);
  opc_okres_->set_value(2);
  opc_hnd_->set_value(1);
  ui_->pole_odb->setText("000000");
  ui_->pole_hnd->setText("000000");
  ui_->pole_zlec->setText("0");
  ui_->pole_kod_m->setText("?");
  for (const char* b :
       {"ch_ts", "ch_tp", "ch_te", "ch_zp", "ch_zs", "ch_zg", "ch_zc", "ch_zb", "ch_s1", "ch_s2",
        "ch_s3", "ch_s4", "ch_s5", "ch_s6", "ch_s7", "ch_s8", "ch_tym", "ch_rw", "ch_nblok"})
    check(b)->setChecked(true);
  // Ticked but disabled, so the user sees the setting and cannot change it; options() goes on
  // reading ch_tym as ticked.
  ui_->ch_tym->setEnabled(false);
  ui_->ch_rw->setEnabled(false);
  ui_->pole_pr->setText("1");
  const std::string param = var_text(cx_, "std_param");
  // The 18th character of std_param decides: '1' gives "K", anything else "D". The length test
  // makes a shorter parameter give "D" too.
  ui_->pole_typ_stan->setText(param.size() > 17 && param[17] == '1' ? "K" : "D");
  select_mode(3);
  // These belong to the sub-modes that work on a period; the window starts on the first, which has
  // none, and zmien_tryb() shows them when needed.
  for (QWidget* w : {static_cast<QWidget*>(ui_->lbl_okres), static_cast<QWidget*>(ui_->p_od),
                     static_cast<QWidget*>(ui_->lbl_okres_do), static_cast<QWidget*>(ui_->p_do),
                     static_cast<QWidget*>(ui_->ch_rw)})
    w->setVisible(false);
  ui_->bt_prev->setEnabled(kept_proposal_exists(cx_));
  // There is nothing to accept yet; refresh_grid() enables the button once a proposal has been
  // computed or read back.
  ui_->bt_akc->setEnabled(false);
  ui_->panel->setVisible(false);
  supplier_name();
  connect_controls();
  set_escape([this] { rezygnacja(); });
  // Any end of the dialog cleans up here, and the destructor covers a window destroyed without
  // finishing. closed_ makes the second call do nothing.
  connect(this, &QDialog::finished, this, [this] { closing(); });
}

ZamAutWindow::~ZamAutWindow() {
  closing();
}

// Creates what the form file leaves out: the option groups, both grids and the analysis labels.
// The object names given here are how fill_panel() finds the labels later, so a name changed here
// must change there too.
void ZamAutWindow::build() {
  ui_->setupUi(this);
  date_boxes({"p_od", "p_do", "pole_od", "pole_do", "sg_od", "sg_do"});
  opc_typ2_ = group(ui_->box_typ2, "opc_typ2",
                    {{"opc_typ2_1", "stan minimalny przemnóż przez "},
                     {"opc_typ2_2", "uzupełnij stan do stanu maksymalnego"}});
  opc_typ3_ = group(ui_->box_typ3, "opc_typ3",
                    {{"opc_typ3_1", "wszystkie towary w magazynie"},
                     {"opc_typ3_2", "pozycje, które zeszły poniżej minimum"}});
  opc_dst_ = group(ui_->box_dst, "opc_dst",
                   {{"opc_dst_1", "wszyscy dostawcy"}, {"opc_dst_2", "wskazany dostawca"}});
  opc_zlec_ = group(ui_->box_zlec, "opc_zlec",
                    {{"opc_zlec_1", "wszystkie zlecenia"}, {"opc_zlec_2", "jedno zlecenie"}});
  opc_odb_ = group(ui_->box_odb, "opc_odb",
                   {{"opc_odb_1", "wszyscy odbiorcy"}, {"opc_odb_2", "wskazany odbiorca"}});
  opc_okres_ = group(ui_->box_okres, "opc_okres",
                     {{"opc_okres_1", "wszystkie zamówienia nieulokowane"},
                      {"opc_okres_2", "zamówienia przyjęte w okresie"}});
  opc_hnd_ = group(ui_->box_hnd, "opc_hnd",
                   {{"opc_hnd_1", "wszyscy pracownicy"}, {"opc_hnd_2", "wskazany pracownik"}});
  source_ = std::make_unique<ui::AliasGridSource>(cx_, "ZM_TMP");
  grid_ = new ui::GridView(*source_, ui_->grid_box);
  grid_->setObjectName("grid_zam");
  // A spacer column: it has no field behind it, so its value is computed as empty text.
  ui::GridColumn blank{.name = "Column6", .header = " "};
  blank.compute = [](const ui::GridRow&) { return Value(""); };
  blank.width = 10;
  auto date_col = [&](const char* field, const char* header) {
    ui::GridColumn c{.name = field, .header = header};
    // The lambda owns its copy of the field name because the grid calls it long after date_col has
    // returned. An empty date shows as blank.
    c.compute = [f = std::string(field)](const ui::GridRow& r) {
      const DateTime t = r.field(f).datetime();
      return Value(t.empty() ? std::string() : text::dtoc(t.date()));
    };
    return c;
  };
  grid_->set_columns(
      {source_->column("INDEKS", "Indeks", 70), source_->column("FLAGA", "Fl.", 25),
       source_->column("KOD_PROD", "Oznaczenie", 120), source_->column("NAZWA", "Nazwa", 200),
       source_->column("ILOSC", "Ilość", 70), blank, source_->column("CENAR", "Cena z", 70),
       source_->column("PRIORYTET", "Prior.", 40), source_->column("GRUPA", "Gr.r.", 40),
       source_->column("TYP_ZAM", "Kod zam.", 50), source_->column("KOD_MARKET", "Kod mark.", 60),
       source_->column("ODDZIALY", "Oddziały", 120), source_->column("KOMENTARZ", "Uwagi", 150),
       date_col("SG_OD", "s-grad od"), date_col("SG_DO", "s-grad do"),
       source_->column("SG_ILE", "zapytań", 50), source_->column("SG_OK", "w tym OK", 50),
       source_->column("SG_ILOSC", "brakowało", 60)});
  // The first rule that fits wins, so red must stand before yellow: a row with ILOSC 5 is red when
  // ODDZIALY is filled and yellow when it is blank. A row with ILOSC 0 is grey even when ODDZIALY
  // is filled.
  grid_->set_row_style(ui::first_match(
      {{[](const ui::GridRow& r) {
          return !text::alltrim(r.text("ODDZIALY")).empty() && r.number("ILOSC") > 0;
        },
        QColor(255, 0, 0)},
       {[](const ui::GridRow& r) { return r.number("ILOSC") > 0; }, QColor(255, 255, 0)}},
      [](const ui::GridRow&) { return QColor(192, 192, 192); }));
  auto* lay = new QVBoxLayout(ui_->grid_box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(grid_);
  // The analysis figures, caption beside value, and the substitutes grid.
  auto* pl = new QGridLayout(ui_->panel);
  auto* figures = new QGridLayout();
  pl->addLayout(figures, 0, 0);
  const std::pair<const char*, const char*> caps[] = {
      {"lbl_od", "towar w obrocie od:"},
      {"lbl_dd", "do:"},
      {"lbl_dni", "ilość dni:"},
      {"lbl_zak_il", "zakupy ilościowo:"},
      {"lbl_zak_wrt", "zakupy wart.w cen.zak."},
      {"lbl_sprz_il", "sprzedaż ilościowo"},
      {"lbl_sprz_wrt", "sprzedaż w cen.zak."},
      {"lbl_roz_il", "rozchody ilościowo"},
      {"lbl_roz_wrt", "rozchody wrt.w cen.zak."},
      {"lbl_sr_zak", "średnio na 30 dni: zakupy ilościowo:"},
      {"lbl_sr_sprz", "sprzedaż ilościowo"},
      {"lbl_sr_roz", "rozchody ilościowo"},
      {"lbl_smin", "stan min."},
      {"lbl_smax", "stan max."},
      {"lbl_stan", "stan ksieg."},
      {"lbl_stan_dp", "stan dysp."},
      {"lbl_zam_odb", "zam.odbiorców"},
      {"lbl_zam_dst", "zam.u dostawc."}};
  int row = 0;
  for (auto [name, cap] : caps) {
    auto* c = new QLabel(q(cap), ui_->panel);
    auto* v = new QLabel(ui_->panel);
    v->setObjectName(name);
    if (std::string_view(name) == "lbl_zam_odb") {
      c->setToolTip(q("bez zamówień z rezerwacją"));
      v->setToolTip(c->toolTip());
    }
    figures->addWidget(c, row / 3, (row % 3) * 2);
    figures->addWidget(v, row / 3, (row % 3) * 2 + 1);
    ++row;
  }
  auto* months = new QHBoxLayout();
  for (int i = 1; i <= 9; ++i) {
    auto* m = new QLabel(ui_->panel);
    // Numbered from 1, matching the loop over month labels in fill_panel().
    m->setObjectName(QString("lbl_m%1").arg(i));
    months->addWidget(m);
  }
  figures->addLayout(months, row / 3 + 1, 0, 1, 6);
  subst_src_ = std::make_unique<ui::AliasGridSource>(cx_, "ZMN_TMP");
  subst_ = new ui::GridView(*subst_src_, ui_->panel);
  subst_->setObjectName("grid_zmn");
  const std::string mg = trade::int_text(var_num(cx_, "mag_akt", 1));
  subst_->set_columns(
      {subst_src_->column("KOD_PROD", "Zamiennik", 120), subst_src_->column("NAZWA", "Nazwa", 200),
       subst_src_->column("STAN", q("Stan - Mag." + mg), 70),
       subst_src_->column("STAN_DP", "Stan dysp.", 70), subst_src_->column("INDEKS", "Indeks", 70),
       subst_src_->column("CENAZ", "Cena zakupu", 80),
       subst_src_->column("DOSTAWCA", "Dostawca", 60)});
  pl->addWidget(subst_, 0, 1);
}

// Called once, at the end of construction, when the fields already hold their starting values.
void ZamAutWindow::connect_controls() {
  for (int n = 1; n <= 5; ++n)
    connect(button(("bt_typ" + std::to_string(n)).c_str()), &QPushButton::clicked, this,
            [this, n] { select_mode(n); });
  connect(ui_->bt_tryb, &QPushButton::clicked, this, [this] { zmien_tryb(); });
  connect(ui_->bt_licz, &QPushButton::clicked, this, [this] { licz(); });
  connect(ui_->bt_akc, &QPushButton::clicked, this, [this] { akceptuj(); });
  connect(ui_->bt_prev, &QPushButton::clicked, this, [this] { poprzednia(); });
  connect(ui_->bt_rez, &QPushButton::clicked, this, [this] { rezygnacja(); });
  connect(ui_->bt_help, &QPushButton::clicked, this,
          [this] { shell::lib::run_or_tell(cx_, "xot_help", {Value("ZAMOW")}); });
  // These two buttons only write "1" or "0" into pole_pr, which options() passes on as text.
  connect(ui_->bt_pr1, &QPushButton::clicked, this, [this] { ui_->pole_pr->setText("1"); });
  connect(ui_->bt_pr0, &QPushButton::clicked, this, [this] { ui_->pole_pr->setText("0"); });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(ui_->bt_analiza, &QPushButton::clicked, this, [this] { analiza(); });
  for (QPushButton* b : {ui_->bt_pyt, ui_->bt_stany})
    connect(b, &QPushButton::clicked, this, [this] {
      // The item number comes from the field, not from ZM_TMP, so it is the item that show_row()
      // last displayed; with no item it is 0.
      shell::lib::run_or_tell(cx_, "pok_stany", {Value(ui_->pole_indeks->text().toDouble(), 0)});
    });
  connect(ui_->bt_wiecej, &QPushButton::clicked, this, [this] {
    shell::lib::run_or_tell(cx_, "anal_ind", {Value(ui_->pole_indeks->text().toDouble(), 0)});
  });
  connect(grid_, &ui::GridView::row_changed, this, [this] { show_row(); });
  connect(grid_, &ui::GridView::row_activated, this, [this] { zeruj(); });
  connect(opc_dst_, &ui::OptionGroup::changed, this, [this] { supplier_name(); });
  connect(ui_->pole_ktr, &QLineEdit::textChanged, this, [this] { supplier_name(); });
  // Writing the upper-case text fires this handler again from inside itself. The comparison ends
  // that: on the second pass the text is already upper case and is not written.
  connect(ui_->pole_kod_m, &QLineEdit::textChanged, this, [this] {
    const QString up = ui_->pole_kod_m->text().toUpper();
    if (up != ui_->pole_kod_m->text()) ui_->pole_kod_m->setText(up);
    supplier_name();
  });
  // Colours the save button green while the typed quantity differs from the row's ILOSC. A decimal
  // comma is accepted, so "2,5" compares as 2.5. Without a current row the quantity compared
  // against is 0.
  connect(ui_->pole_ilosc, &QLineEdit::textChanged, this, [this] {
    const double typed = text::val(ui_->pole_ilosc->text().replace(',', '.').toStdString());
    const double row = trade::is_open(*cx_.session, "ZM_TMP") && !cx_.session->eof("ZM_TMP")
                           ? num(*cx_.session, "ZM_TMP", "ilosc")
                           : 0;
    ui_->bt_zapisz->setStyleSheet(typed != row ? "background-color: rgb(0,255,0)" : "");
  });
  // Only switching the box off needs a confirmation. A refusal ticks it again, which calls this
  // handler with `on` true and returns at once, so the question is not repeated.
  connect(ui_->ch_nblok, &QCheckBox::toggled, this, [this](bool on) {
    if (on) return;
    if (!ask(cx_, "Jesteś przekonany o słuszności wyłączenia tego zabezpieczenia?!",
             "Mam wątpliwości czy wiesz co robisz..."))
      ui_->ch_nblok->setChecked(true);
  });
  // A push button's clicked signal does not report the right button, so eventFilter() has to catch
  // that press itself.
  ui_->bt_analiza->installEventFilter(this);
}

// A right press on the analysis button toggles the automatic analysis. Returning true stops the
// event there, so the button never sees it; everything else takes the normal path.
bool ZamAutWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ui_->bt_analiza && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    auto_analiza();
    return true;
  }
  return ui::Window::eventFilter(watched, e);
}

// Sets the flag that a running computation polls through the escape callback from licz(). The key
// is still passed on to the base window.
void ZamAutWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) stop_ = true;
  ui::Window::keyPressEvent(e);
}

// Sets the mode and resets the boxes that depend on it, overwriting what the user had ticked, even
// when the same mode is chosen again. A number outside 1 to 5 is ignored and the present mode
// stays.
void ZamAutWindow::select_mode(int n) {
  if (n < 1 || n > 5) return;
  mode_ = n;
  for (int i = 1; i <= 5; ++i)
    button(("bt_typ" + std::to_string(i)).c_str())
        ->setStyleSheet(i == n ? "background-color: rgb(0,255,0)"
                               : "background-color: rgb(192,192,192)");
  ui_->ch_dst->setChecked(true);
  // Modes 1 and 4 start from demand, service orders or customer orders, so the seven stock boxes
  // do not apply: they are disabled and also cleared, because options() reads disabled boxes as
  // well.
  const bool demand = n == 1 || n == 4;
  for (const char* b : kSeven) {
    check(b)->setEnabled(!demand);
    if (demand) check(b)->setChecked(false);
  }
  // Modes 2 and 3 tick all seven except ch_zero, while mode 5 ticks just ch_drg, ch_zam and
  // ch_stan.
  if (n == 2 || n == 3) {
    for (const char* b : kSeven) check(b)->setChecked(std::string(b) != "ch_zero");
  } else if (n == 5) {
    for (const char* b : kSeven) {
      const std::string s = b;
      check(b)->setChecked(s == "ch_drg" || s == "ch_zam" || s == "ch_stan");
    }
  }
  // Modes 2 and 3 leave out ch_c, ch_d and ch_z, and ch_all with them; in the other modes every
  // class box is ticked.
  const bool narrow = n == 2 || n == 3;
  for (const char* b : kClassBoxes) {
    const std::string s = b;
    const bool wide = s == "ch_c" || s == "ch_d" || s == "ch_z";
    check(b)->setChecked(!(narrow && wide));
  }
  ui_->ch_all->setChecked(!narrow);
  // The demand modes switch to all suppliers. Going on to another mode does not switch back: the
  // supplier choice stays as it was left.
  if (demand) {
    opc_dst_->set_value(1);
    for (const char* b : {"ch_ts", "ch_tp", "ch_te", "ch_zp", "ch_zs", "ch_zg", "ch_zc", "ch_zb"})
      check(b)->setChecked(true);
    supplier_name();
  }
  ui_->lbl_head->setText(q(std::string("Przygotuj propozycję zamówienia w oparciu o analizę ") +
                           (n == 1 ? kSubTexts[tryb_] : kModeTexts[n])));
}

// Steps through the sub-modes 0, 1, 2 and back to 0. tryb_ changes before select_mode(1), which
// builds the heading from it.
void ZamAutWindow::zmien_tryb() {
  tryb_ = (tryb_ + 1) % 3;
  select_mode(1);
  ui_->bt_typ1->setText(q(kSubModes[tryb_]));
  const bool period = tryb_ != 0;
  for (QWidget* w : {static_cast<QWidget*>(ui_->lbl_okres), static_cast<QWidget*>(ui_->p_od),
                     static_cast<QWidget*>(ui_->lbl_okres_do), static_cast<QWidget*>(ui_->p_do),
                     static_cast<QWidget*>(ui_->ch_rw)})
    w->setVisible(period);
  // ch_tym and ch_ks are shown for sub-mode 0 only, ch_rw and the period for 1 and 2 only. Hiding
  // a box does not change its tick.
  ui_->ch_tym->setVisible(!period);
  ui_->ch_ks->setVisible(!period);
  // In sub-mode 0 this label gets the RW wording too, but it is hidden then.
  ui_->lbl_okres->setText(
      q(tryb_ == 1 ? "zlecenia zamknięte w okresie od:" : "RW wystawione w okresie od:"));
}

void ZamAutWindow::supplier_name() {
  if (opc_dst_->value() != 2) {
    ui_->lbl_ktr->setText("wszyscy dostawcy");
    return;
  }
  store::Session& s = *cx_.session;
  trade::AreaGuard guard(cx_);
  // The text is turned into a number and then into a key six characters wide, so the leading zeros
  // of "000123" do not take part in the search.
  const double kod = text::val(ui_->pole_ktr->text().toStdString());
  if (trade::is_open(s, "DST") && trade::seek_in(s, "DST", 1, Value(text::str(kod, 6))))
    ui_->lbl_ktr->setText(
        q(text::alltrim(txt(s, "DST", "nazwa_1")) + " " + text::alltrim(txt(s, "DST", "nazwa_2"))));
  else
    ui_->lbl_ktr->setText("???");
}

ProposalOptions ZamAutWindow::options() const {
  ProposalOptions o;
  o.opc_typ = mode_;
  o.pole_tryb = tryb_;
  o.p_od = date_of(ui_->p_od);
  o.p_do = date_of(ui_->p_do);
  o.ch_zp = ui_->ch_zp->isChecked();
  o.ch_zs = ui_->ch_zs->isChecked();
  o.ch_zg = ui_->ch_zg->isChecked();
  o.ch_zc = ui_->ch_zc->isChecked();
  o.ch_zb = ui_->ch_zb->isChecked();
  o.ch_ks = ui_->ch_ks->isChecked();
  // The boxes are named from 1 and the array counts from 0: ch_s1 goes to ch_s[0] and ch_s8 to
  // ch_s[7].
  for (int i = 0; i < 8; ++i)
    o.ch_s[i] = check(("ch_s" + std::to_string(i + 1)).c_str())->isChecked();
  o.opc_zlec = opc_zlec_->value();
  o.pole_zlec = ui_->pole_zlec->text().toDouble();
  o.ch_tym = ui_->ch_tym->isChecked();
  o.ch_ts = ui_->ch_ts->isChecked();
  o.ch_tp = ui_->ch_tp->isChecked();
  o.ch_te = ui_->ch_te->isChecked();
  o.opc_odb = opc_odb_->value();
  o.pole_odb = ui_->pole_odb->text().toDouble();
  o.opc_okres = opc_okres_->value();
  o.pole_od = date_of(ui_->pole_od);
  o.pole_do = date_of(ui_->pole_do);
  o.ch_nblok = ui_->ch_nblok->isChecked();
  o.opc_hnd = opc_hnd_->value();
  o.pole_hnd = ui_->pole_hnd->text().toDouble();
  o.pole_pr = ui_->pole_pr->text().toStdString();
  o.pole_d1 = ui_->pole_d1->value();
  o.pole_d2 = ui_->pole_d2->value();
  o.opc_typ3 = opc_typ3_->value();
  o.opc_typ2 = opc_typ2_->value();
  o.pole_wsk = ui_->pole_wsk->value();
  o.sg_od = date_of(ui_->sg_od);
  o.sg_do = date_of(ui_->sg_do);
  o.ch_zer = ui_->ch_zer->isChecked();
  o.ch_zam = ui_->ch_zam->isChecked();
  o.ch_min = ui_->ch_min->isChecked();
  o.ch_max = ui_->ch_max->isChecked();
  o.ch_stan = ui_->ch_stan->isChecked();
  o.ch_drg = ui_->ch_drg->isChecked();
  o.ch_zero = ui_->ch_zero->isChecked();
  o.pole_typ_stan = ui_->pole_typ_stan->text().toStdString();
  for (int i = 0; i < 10; ++i) o.ch_class[i] = check(kClassBoxes[i])->isChecked();
  o.ch_all = ui_->ch_all->isChecked();
  o.opc_dst = opc_dst_->value();
  o.pole_ktr = ui_->pole_ktr->text().toDouble();
  o.ch_dst = ui_->ch_dst->isChecked();
  o.pole_kod_m = ui_->pole_kod_m->text().toStdString();
  return o;
}

// Computes a proposal from the present controls. If compute_proposal() returns false, only the
// counter is cleared; the total, the grid and the item fields are not refreshed.
void ZamAutWindow::licz() {
  ProposalOptions o = options();
  // Cleared before the run, since an Escape pressed earlier would otherwise still be set and stop
  // this run.
  stop_ = false;
  o.escape = [this] { return stop_; };
  o.progress = [this](long n) {
    // Updates at 500, 1000 and so on. Processing events here repaints the counter and also lets
    // the Escape key reach keyPressEvent() during the computation, so without it stop_ could not
    // be set by the key.
    if (n % 500 != 0) return;
    ui_->lbl_licznik->setText(QString::number(n));
    QCoreApplication::processEvents();
  };
  const bool ok = compute_proposal(cx_, o);
  ui_->lbl_licznik->clear();
  if (!ok) return;
  refresh_grid();
  show_row();
}

// Totals quantity times price over the whole of ZM_TMP: rows of 3 at 10.50 and 2 at 4.00 give
// 39.50. Without the table the total is 0. The accept button is enabled in any case, even for a
// total of 0.
void ZamAutWindow::refresh_grid() {
  store::Session& s = *cx_.session;
  double v = 0;
  if (store::WorkArea* wa = s.area("ZM_TMP")) {
    // The scan moves the record pointer; the guard puts it back so that the user's current row
    // stays current.
    shell::lib::RecordGuard back(s, "ZM_TMP");
    s.scan(*wa, [&] {
      v += num(s, "ZM_TMP", "ilosc") * num(s, "ZM_TMP", "cenar");
      return true;
    });
  }
  ui_->lbl_wartosc->setText(q(text::alltrim(text::str(v, 16, 2)) + " zł"));
  ui_->bt_akc->setEnabled(true);
  grid_->refresh();
}

// Fills the item fields from the current ZM_TMP row and the item's card in CN. With no row, an
// item number of 0 or no card, `ind` ends as 0, which empties the fields and disables the buttons
// that need an item.
void ZamAutWindow::show_row() {
  store::Session& s = *cx_.session;
  ui_->lbl_uwaga->clear();
  double ind = 0, qty = 0;
  std::string kdp;
  if (trade::is_open(s, "ZM_TMP") && !s.eof("ZM_TMP") && s.recno("ZM_TMP")) {
    ind = num(s, "ZM_TMP", "indeks");
    qty = num(s, "ZM_TMP", "ilosc");
  }
  trade::AreaGuard guard(cx_);
  // Optional for two reasons: it is set only when the table is open, and it can be released before
  // the end of the method. Declared after the area guard, it is also undone before it.
  std::optional<shell::lib::RecordGuard> back;
  if (trade::is_open(s, "ZM_TMP")) back.emplace(s, "ZM_TMP");
  if (ind != 0 && trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind)) {
    ui_->lbl_jm->setText(q(text::rtrim(txt(s, "CN", "jedn_miary"))));
    kdp = text::rtrim(txt(s, "CN", "kod_prod"));
    ui_->pole_indeks->setText(q(trade::int_text(ind)));
    ui_->pole_ozn->setText(q(kdp));
    ui_->pole_nazwa->setText(q(text::rtrim(txt(s, "CN", "nazwa"))));
    // Offers a whole quantity of at least 1: 2.5 shows as 3 and 0 shows as 1. The row itself keeps
    // its own quantity until zapisz() writes the field.
    ui_->pole_ilosc->setText(QString::number(std::max(1.0, std::floor(qty + 0.5))));
    // Read before the seek below, which moves CN away from this card when CNZ is not open and CN
    // has to serve for the search.
    const double pack = num(s, "CN", "opak_jedn");
    const char* alias = trade::is_open(s, "CNZ") ? "CNZ" : "CN";
    // Looks for the product code, in upper case and padded to 20 characters, in order 5. A hit
    // shows the substitutes warning, with the pack size added only above 1: a pack of 12 adds
    // "(12)".
    if (!kdp.empty() && trade::seek_in(s, alias, 5, Value(text::pad_right(text::upper(kdp), 20)))) {
      std::string warn = "uwaga na zamienniki";
      if (pack > 1) warn += "(" + trade::int_text(pack) + ")";
      ui_->lbl_uwaga->setText(q(warn));
    }
  } else {
    ind = 0;
    ui_->lbl_jm->clear();
    ui_->pole_indeks->setText("0");
    ui_->pole_ozn->clear();
    ui_->pole_nazwa->clear();
    ui_->pole_ilosc->setText("0");
  }
  for (QPushButton* b : {ui_->bt_analiza, ui_->bt_zapisz, ui_->bt_pyt}) b->setEnabled(ind != 0);
  // Setting the quantity above may have turned the button green, for example when a stored 2.4 is
  // shown as 2. The user has typed nothing yet, so the colour is taken off.
  ui_->bt_zapisz->setStyleSheet("");
  double stan = 0;
  if (ind != 0 && trade::is_open(s, "MG") && trade::seek_index(s, "MG", ind))
    stan = std::max(std::min(num(s, "MG", "stan"), num(s, "MG", "stan_dp")), 0.0);
  ui_->pole_stan->setText(q(text::alltrim(text::str(stan, 12, 3))));
  // Puts the ZM_TMP record back before the analysis runs.
  back.reset();
  if (auto_ && ind != 0 && !kdp.empty())
    fill_panel(ind, kdp);
  else
    ui_->panel->setVisible(false);
}

// Writes the quantity as typed, with three decimals and no rounding to whole units, so "2,5" is
// stored as 2.5. Without a current row it does nothing.
void ZamAutWindow::zapisz() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "ZM_TMP") || s.eof("ZM_TMP")) return;
  const double v = text::val(ui_->pole_ilosc->text().replace(',', '.').toStdString());
  s.replace("ZM_TMP", {{"ilosc", Value(v, 3)}});
  ui_->bt_zapisz->setStyleSheet("");
  refresh_grid();
}

// Runs when a grid row is activated. The row is not deleted: its quantity becomes 0 and it turns
// grey. The question is asked only for a row with an item number; a row with 0 is zeroed without
// asking.
void ZamAutWindow::zeruj() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "ZM_TMP") || s.eof("ZM_TMP") || !s.recno("ZM_TMP")) return;
  if (num(s, "ZM_TMP", "indeks") != 0 &&
      !ask(cx_, "Wyzerować pozycję na zamówieniu?", "Niepotrzebne?"))
    return;
  s.replace("ZM_TMP", {{"ilosc", Value(0.0, 3)}});
  refresh_grid();
}

// Replaces the present proposal with the kept one. The existence test is repeated here because the
// button's state was set once, when the window opened. The confirmation is skipped when ZM_TMP has
// no rows to lose.
void ZamAutWindow::poprzednia() {
  store::Session& s = *cx_.session;
  if (!kept_proposal_exists(cx_)) return;
  if (s.area("ZM_TMP") && s.area("ZM_TMP")->table->record_count() > 0 &&
      !ask(cx_, "Czy na pewno wczytać poprzednią propozycję zamówienia w miejsce bieżącej?",
           "Jesteś pewien? Skasować bieżącą propozycję?"))
    return;
  if (!read_back_proposal(cx_)) return;
  ui_->lbl_licznik->clear();
  refresh_grid();
  show_row();
}

// When accept_proposal() returns false the window stays open with the proposal as it stands.
// Otherwise done() emits finished, which runs closing().
void ZamAutWindow::akceptuj() {
  if (!accept_proposal(cx_, ktr_, rek_)) return;
  refresh_grid();
  done(QDialog::Accepted);
}

// Serves both the button and the Escape key. It ends the dialog through the same closing() as
// acceptance; the caller sees the difference in the result code.
void ZamAutWindow::rezygnacja() {
  if (!ask(cx_, "Czy rzeczywiście chcesz wycofać sie z tej opcji?",
           "Ewentualne propozycje zamówienia zostaną skasowane..."))
    return;
  done(QDialog::Rejected);
}

// Runs once, whichever of its callers comes first. keep_proposal() has to come before the tables
// are closed, and the grid sources are released before the tables they name.
void ZamAutWindow::closing() {
  if (closed_) return;
  closed_ = true;
  keep_proposal(cx_);
  store::Session& s = *cx_.session;
  grid_ = nullptr;
  source_.reset();
  delete subst_;  // the grid reads its source while it lives
  subst_ = nullptr;
  subst_src_.reset();
  for (const char* a : {"ZM_TMP", "ZMN_TMP"})
    if (const int n = s.area_of(a)) s.close(n);
}

// A single analysis of the current row, whether or not the automatic one is switched on.
void ZamAutWindow::analiza() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "ZM_TMP") || s.eof("ZM_TMP")) return;
  fill_panel(num(s, "ZM_TMP", "indeks"), text::rtrim(txt(s, "ZM_TMP", "kod_prod")));
}

// Switching on analyses the current row at once; from then on show_row() refills the panel at each
// change of row. Switching off hides the panel.
void ZamAutWindow::auto_analiza() {
  auto_ = !auto_;
  if (auto_)
    analiza();
  else
    ui_->panel->setVisible(false);
}

// Fills the substitutes table and the analysis labels for one item. The panel is made visible
// first, and the notice stays up only while analyse_item() works; it is not opened for item 0 or
// when there is no dialog service.
void ZamAutWindow::fill_panel(double ind, const std::string& kdp) {
  fill_substitutes(cx_, kdp, ind);
  ui_->panel->setVisible(true);
  ui::Notice wait;
  if (ind != 0 && cx_.dialogs) wait = cx_.dialogs->notice("czekaj - analiza indeksu: " + kdp);
  const ItemAnalysis a = analyse_item(cx_, ind);
  wait.close();
  ui_->bt_wiecej->setEnabled(a.card);
  // Quantities are shown with one decimal, amounts with two. The pictures have a fixed width, so
  // the padding is trimmed when the labels are set.
  auto n1 = [](double v) { return text::transform(Value(v), "9,999,999.9"); };
  auto n2 = [](double v) { return text::transform(Value(v), "99,999,999.99"); };
  // Each name must match a label made in build(), which is where label() finds it.
  const std::pair<const char*, std::string> values[] = {{"lbl_od", text::dtoc(a.od)},
                                                        {"lbl_dd", text::dtoc(a.dd)},
                                                        {"lbl_dni", std::to_string(a.days)},
                                                        {"lbl_zak_il", n1(a.buy_q)},
                                                        {"lbl_zak_wrt", n2(a.buy_v)},
                                                        {"lbl_sprz_il", n1(a.sale_q)},
                                                        {"lbl_sprz_wrt", n2(a.sale_v)},
                                                        {"lbl_roz_il", n1(a.out_q)},
                                                        {"lbl_roz_wrt", n2(a.out_v)},
                                                        {"lbl_sr_zak", n1(a.avg_buy)},
                                                        {"lbl_sr_sprz", n1(a.avg_sale)},
                                                        {"lbl_sr_roz", n1(a.avg_out)},
                                                        {"lbl_smin", n1(a.smin)},
                                                        {"lbl_smax", n1(a.smax)},
                                                        {"lbl_stan", n1(a.stan)},
                                                        {"lbl_stan_dp", n1(a.stan_dp)},
                                                        {"lbl_zam_odb", n1(a.zam_odb)},
                                                        {"lbl_zam_dst", n1(a.zam_dst)}};
  for (const auto& [name, v] : values) label(name)->setText(q(text::alltrim(v)));
  for (int i = 1; i <= 9; ++i)
    label(("lbl_m" + std::to_string(i)).c_str())->setText(q(a.month_label(i)));
  // closing() sets subst_ to null, hence the test.
  if (subst_) subst_->refresh();
}

// Opens the window with two positional arguments, the supplier number and then a record number;
// one that is left out counts as 0.
void register_zam_aut(Registry& r) {
  ui::add_window_class(r, "zam_aut", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    const double ktr = a.size() > 0 ? a[0].number() : 0;
    const double rek = a.size() > 1 ? a[1].number() : 0;
    return new ZamAutWindow(cx, ktr, static_cast<uint32_t>(rek));
  });
  ui::add_window_procedure(r, "zam_aut");
}

}  // namespace qel::orders
