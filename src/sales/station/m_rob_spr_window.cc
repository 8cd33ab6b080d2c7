/*
 * Binds the boxes, buttons and line grid of the sales form to variables of the same names, and
 * hands the work to the station functions. A reaction goes through run: pull copies typed text
 * into the variables, the function works on them, and push shows the result and sets what is
 * enabled or visible. While push writes, pushing_ silences the reactions its own changes would
 * start. Opening a station must succeed before the grid and timers exist, and released_ keeps the
 * station from being given back twice. Other windows reach the same functions by name through the
 * routines registered at the end.
 */
#include "sales/station/m_rob_spr_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/left_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "sales/print/invoice_print.h"
#include "sales/registration/goods_issue.h"
#include "sales/registration/handover.h"
#include "sales/registration/sale_currency.h"
#include "sales/registration/take_orders.h"
#include "sales/station/add_kom_window.h"
#include "sales/station/fields.h"
#include "sales/station/header.h"
#include "sales/station/lines.h"
#include "sales/station/links.h"
#include "sales/station/opening.h"
#include "sales/station/pricing.h"
#include "sales/station/stations.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_m_rob_spr_window.h"

namespace qel::sales {

namespace {

using ui::q;

// Gives the text of a value as a box shows it. Whole numbers lose their decimals, so 15 reads
// "15"; types not handled here give an empty text.
QString shown(const Value& v) {
  if (v.is_number()) {
    const double n = v.number();
    if (n == std::floor(n) && std::fabs(n) < 1e15) return q(text::alltrim(text::str(n, 20, 0)));
    // At least four decimals are written, more if the value carries more, and then the trailing
    // zeros go: 12.5 becomes "12.5000" and then "12.5".
    std::string t = text::alltrim(text::str(n, 24, std::max(4, v.decimals())));
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return q(t);
  }
  if (v.is_date()) return v.date().empty() ? QString() : q(text::dtoc(v.date()));
  if (v.is_text()) return q(v.text());
  return {};
}

// Reads a box's text back as the type its variable already holds, so "12,50" gives 12.5 for a
// number but stays text for a text variable. Dates are read as year.month.day, as in 2024.03.05; a
// text that is no such date gives an empty date.
Value typed(const Value& model, const QString& t) {
  if (model.is_number()) {
    QString n = t.trimmed();
    n.replace(',', '.');  // a comma typed is the decimal point
    return Value(text::val(n.toStdString()));
  }
  if (model.is_date()) {
    const QStringList p = t.trimmed().split('.');
    if (p.size() == 3)
      if (auto d = Date::from_ymd(p[0].toInt(), p[1].toInt(), p[2].toInt())) return Value(*d);
    return Value(Date());
  }
  return Value(t.toStdString());
}

// The colour is packed as 0xRRGGBB, so 0x00FF00 gives rgb(0,255,0).
QString rgb(uint32_t c) {
  return QStringLiteral("background-color: rgb(%1,%2,%3)")
      .arg((c >> 16) & 0xFF)
      .arg((c >> 8) & 0xFF)
      .arg(c & 0xFF);
}

// Header and entry fields read-only while no document is in preparation.
constexpr const char* kLockedFields[] = {
    "pole_data",   "pole_datasp", "pole_dok",   "pole_datas", "pole_ktr",    "pole_nbc",
    "pole_termin", "pole_indeks", "pole_ilosc", "pole_cenar", "pole_cenat2", "pole_cenab",
    "pole_uwagi",  "pole_rab",    "pole_rab1",  "pole_wal",   "pole_kursu"};
// Nothing can be typed here, so new values arrive through the variables. Being read-only, these
// boxes are also passed over by Tab in focusNextPrevChild.
constexpr const char* kAlwaysReadOnly[] = {
    "pole_nip",     "pole_odbiera",  "pole_odb1",    "pole_odb2",     "pole_odb3",
    "pole_odb4",    "pole_nbc_opis", "pole_vat",     "pole_cenaz",    "pole_stan",
    "pole_stan_dp", "pole_lok",      "pole_nazwa_1", "pole_kod_prod", "pole_jedn_miary",
    "pole_pkwiu",   "pole_grt",      "pole_cenas",   "pole_kontr",    "pole_knot"};
// The captions a German-speaking user sees.
constexpr std::pair<const char*, const char*> kGerman[] = {
    {"bt_logout", "Logout"},     {"bt_end", "Ende"},         {"lab_ktr", "Kunde"},
    {"lab_odb3", "Code/Stadt"},  {"lab_odb4", "Strasse"},    {"lab_odbiera", "Kunde"},
    {"lab4", "nach Bestell."},   {"bt_fv", "Rechnung"},      {"bt_pr", "Kassenzettel"},
    {"bt_wz", "Ausgabe"},        {"lab_kp", "Bezeichnung"},  {"lab_il", "Menge"},
    {"lab_cenar", "Verk.preis"}, {"lab_cenab", "Brutto"},    {"lab_vatp", "MwSt"},
    {"lab_stan", "Bestand"},     {"lab_stdp", "Best.disp."}, {"lab_lok", "Standort"},
    {"bt_rej_dok", "Erfassen"},  {"bt_dr_dok", "Ausdruck"}};

// apply_state enables these by the lock alone. A button that also depends on a right, on the
// document kind or on another flag must be set there separately.
constexpr const char* kLockedButtons[] = {"bt7",  "bt14",       "bt21",       "bt30",   "bt40",
                                          "bt45", "bt_rej_dok", "bt_buf_dok", "bt_ind", "bt_c"};

}  // namespace

// The order matters: the layout creates the boxes, declare_fields gives their variables the types
// that choose the input checks, and the reactions are connected before the station is opened. Both
// the grid and the running timers depend on that opening, and the last push shows the state
// whether it succeeded or not.
MRobSpr::MRobSpr(Context& cx)
    : ui::Window(nullptr, ui::WindowStyle{true, false, false, true}),
      cx_(cx),
      ui_(std::make_unique<Ui::MRobSpr>()) {
  ui_->setupUi(this);
  setObjectName("m_rob_spr");
  declare_fields(cx);
  // Number and date boxes refuse what cannot be their value.
  for (QLineEdit* e : findChildren<QLineEdit*>()) {
    const std::string n = e->objectName().toStdString();
    if (!cx.vars->exists(n)) continue;
    const Value v = cx.vars->get(n);
    if (v.is_number()) ui::number_box(e, 0, 4);
    if (v.is_date()) ui::date_box(e);
  }
  // Set after the loop, so that the rate box's own settings replace the general ones for numbers.
  ui::number_box(ui_->pole_kursu, 0, 6, false);
  ui_->pole_wal->setMaxLength(3);
  // The table does not say whether a name is a label or a button, so both are looked up and the
  // one that is missing is skipped.
  if (german(cx))
    for (auto [name, caption] : kGerman) {
      if (auto* l = findChild<QLabel*>(name)) l->setText(QString::fromUtf8(caption));
      if (auto* b = findChild<QPushButton*>(name)) b->setText(QString::fromUtf8(caption));
    }
  // The layout's captions become the labels' starting values.
  for (QLabel* l : findChildren<QLabel*>()) {
    // Without this, push would blank the label, since it writes the variable over the caption. The
    // German captions are already in place here, so they are the ones kept.
    const std::string n = l->objectName().toStdString();
    if (cx.vars->exists(n) && ftxt(cx, n).empty()) fset(cx, n, Value(l->text().toStdString()));
  }
  build_stations();
  // Enter from the net price goes on to the gross price, not into the history.
  ui_->bt_cen->setFocusPolicy(Qt::ClickFocus);
  colours_ = new ui::ClockTimer(cx.clock(), 0, this);
  colours_->set_handler([this] { run([&] { pole_check(cx_); }); });
  limits_ = new ui::ClockTimer(cx.clock(), 300, this);
  // The first label shows the whole limit and the second what the document discount leaves for the
  // line: with a limit of 20 and pole_rab 15 they read "max.20%" and "5%". The tick does not go
  // through run, so it neither pulls a half-typed box nor refreshes the grid.
  limits_->set_handler([this] {
    const double lim = discount_limit(cx_);
    fset(cx_, "lab_rab", Value("max." + text::alltrim(text::str(lim, 10, 0)) + "%"));
    fset(cx_, "lab_rab1",
         Value(text::alltrim(text::str(lim - fnum(cx_, "pole_rab"), 10, 0)) + "%"));
    if (!pushing_) {
      ui_->lab_rab->setText(q(ftxt(cx_, "lab_rab")));
      ui_->lab_rab1->setText(q(ftxt(cx_, "lab_rab1")));
    }
  });
  set_escape([this] {
    run([&] {
      fset(cx_, "pole_zestaw", Value(0));
      ui_->bt_ind->setFocus();
    });
  });
  connect_buttons();
  connect_fields();
  add_routines();
  opened_ = open_sales(cx);
  // The grid reads FAK, so it is built once the station has been opened. If opening fails, grid_
  // stays unset, which is why push tests it.
  if (opened_) {
    build_grid();
    colours_->set_interval(10000);
    colours_->start();
    limits_->start();
  }
  setWindowTitle(q(sales_caption(cx)));
  push();
}

// Covers a window destroyed without a close event, as when open_m_rob_spr deletes one whose
// station did not open.
MRobSpr::~MRobSpr() {
  if (!released_) release_station(cx_);
}

// The common frame of the reactions. The old discount is read before pull so that a typed change
// can be noticed, and push comes last so that the boxes show everything the function, the
// repricing and the currency step have changed.
void MRobSpr::run(const std::function<void()>& f) {
  const double discount = fnum(cx_, "pole_rab");
  pull();
  f();
  // A document discount changed, typed or by a routine, reprices the lines
  // unless they were refreshed with it already (a typed discount above the
  // limit stays in the box that has the focus while the lines use the limit).
  const EditState& e = edit_state(cx_);
  // While an over-limit discount is being typed, each pull brings the typed number back into
  // pole_rab. With a limit of 10 and 15 typed, refresh_used is 10 and refresh_found 15; the next
  // run sees 15 differ from 10 again, and the focus test stops a needless second refresh.
  if (const double now = fnum(cx_, "pole_rab");
      now != discount && now != e.refresh_used &&
      !(ui_->pole_rab->hasFocus() && now == e.refresh_found))
    refresh_lines(cx_);
  follow_currency(cx_);
  push();
}

// Enter and Tab pass by the boxes that only show a value (stock, cost, VAT,
// the currency fields of a line in zloty), so that the quantity follows the
// prices and the add button follows the quantity.
bool MRobSpr::focusNextPrevChild(bool next) {
  // Taken out of the chain for this move only: a box that merely held the
  // focus on the way would run its reaction on leaving.
  std::vector<std::pair<QLineEdit*, Qt::FocusPolicy>> passed;
  // The box that has the focus is left alone, since the move starts from it.
  for (QLineEdit* e : findChildren<QLineEdit*>())
    if (e->isReadOnly() && e != focusWidget() && (e->focusPolicy() & Qt::TabFocus)) {
      passed.emplace_back(e, e->focusPolicy());
      // Click focus takes the box out of the Tab chain but leaves it open to the mouse.
      e->setFocusPolicy(Qt::ClickFocus);
    }
  const bool moved = ui::Window::focusNextPrevChild(next);
  // Each box gets its own former policy back, and not before the move has been made.
  for (auto [e, policy] : passed) e->setFocusPolicy(policy);
  return moved;
}

// Creates twenty buttons that stand for the current page of stations. Without focus of their own,
// they leave the cursor in the box being typed when clicked. The station number is worked out at
// the click, so a page change needs no new connections: with first at 21, the third button opens
// station 23.
void MRobSpr::build_stations() {
  auto* row = new QHBoxLayout(ui_->station_row);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (int i = 0; i < 20; ++i) {
    auto* b = new QPushButton(ui_->station_row);
    b->setObjectName(QStringLiteral("bt_%1").arg(i + 1));
    b->setFocusPolicy(Qt::NoFocus);
    row->addWidget(b);
    stations_[static_cast<size_t>(i)] = b;
    connect(b, &QPushButton::clicked, this,
            [this, i] { run([&] { pole_stn(cx_, station_page(cx_).first + i); }); });
  }
}

// Must run after FAK is open. The grid reads the line file through source_, a member, so that the
// source lives on after this method returns.
void MRobSpr::build_grid() {
  source_ = std::make_unique<ui::AliasGridSource>(cx_, "FAK");
  grid_ = new ui::GridView(*source_, ui_->grid_host);
  grid_->setObjectName("Grid1");
  auto* lay = new QVBoxLayout(ui_->grid_host);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(grid_);
  ui::AliasGridSource& s = *source_;
  // The computed columns are expressions evaluated on the line's own fields. The VAT column pads
  // rates to two digits, so 8 shows as "08", while -1 shows as "zw" and other negative rates as
  // "np". A line with stat_cen 'V' shows a discount of 0.0 whatever its fields hold.
  grid_->set_columns({
      s.column("licz_porz", "Lp.", 35),
      s.computed("IIF(EMPTY(koment), ' ', '*')", "", 15),
      s.column("indeks", "Indeks", 70),
      s.computed("ALLTRIM(nazwa)", "Nazwa", 200),
      s.computed("cnv_prod(kod_prod, kod, 20)", "Oznaczenie", 130),
      s.computed("TRANSFORM(cenas, '99,999,999.99')", "Cena det.", 80),
      s.computed("STR(IIF(stat_cen = 'V', 0, rabat + rabat_dod), 5, 1)", "Rabat", 45),
      s.column("cenar", "Cena sp.", 80),
      s.computed("TRANSFORM(ilosc, '999,999.99')", "Ilość", 70),
      s.computed("TRANSFORM(ROUND(ilosc * cenar, 2), '99,999,999.99')", "Wartość ", 90),
      s.computed("IIF(vat >= 0, PADL(ALLTRIM(STR(vat)), 2, '0'), IIF(vat = -1, 'zw', 'np'))",
                 "VAT %", 40),
      s.column("jedn_miary", "Jedn.m", 40),
      s.column("kontr_kat", "Kontrakt", 60),
      s.column("cenat", "Cena tr.", 70),
      s.column("waluta", "Wal.", 35),
      s.column("waga", "Waga 1 szt.", 60),
      s.column("info_1", "Uwagi", 90),
      s.column("koment", "Komentarz", 120),
      s.column("rek_part", "Info-1", 50),
      s.column("src_zam", "Info-2", 40),
  });
  // The first rule that matches decides the colour: a line with status E whose note starts with
  // "min" is yellow, not green. Lines that match neither rule are grey.
  grid_->set_row_style(
      ui::first_match({s.rule("INLIST(status, 'K', 'P', 'D', 'Z') OR LEFT(info_1, 3) == 'min'",
                              QColor(255, 255, 0)),
                       s.rule("status == 'E'", QColor(0, 255, 0))},
                      [](const ui::GridRow&) { return QColor(240, 240, 240); }));
  connect(grid_, &ui::GridView::row_changed, this, [this](qint64) {
    // Refreshing the grid in push can move the row too; without the test that would load a line
    // into the entry fields from inside push.
    if (!pushing_) run([&] { pole_det(cx_); });
  });
}

// Copies the form into the variables, using each widget's object name as the variable name.
// Widgets without a variable of that name are skipped, so a new box takes part only after it has
// been declared.
void MRobSpr::pull() {
  // During push some boxes still hold old text, which would overwrite the new values.
  if (pushing_) return;
  for (QLineEdit* e : findChildren<QLineEdit*>()) {
    const std::string n = e->objectName().toStdString();
    if (!cx_.vars->exists(n)) continue;
    const Value now = cx_.vars->get(n);
    // The variable is written just when the text differs from what it would show. This keeps
    // precision: 1.23456 held with four decimals shows fewer digits, and an untouched box must not
    // cut the stored value down to them.
    if (e->text() != shown(now)) fset(cx_, n, typed(now, e->text()));
  }
  for (QCheckBox* b : findChildren<QCheckBox*>()) {
    const std::string n = b->objectName().toStdString();
    if (cx_.vars->exists(n)) fset(cx_, n, Value(b->isChecked() ? 1 : 0));
  }
}

// Sets what is read-only, enabled, visible and coloured from the variables and the edit state
// alone, so it can be repeated at each push. Later statements override earlier ones, so the
// general lock comes first and the exceptions follow it.
void MRobSpr::apply_state() {
  const EditState& e = edit_state(cx_);
  // A station is held; the document itself may still be locked then, which is why e.locked is
  // tested separately.
  const bool held = trade::var_num(cx_, "akt_stan_f") > 0;
  for (const char* n : kLockedFields)
    if (auto* w = findChild<QLineEdit*>(n)) w->setReadOnly(e.locked);
  // Reopens the two boxes that a right click on the end button has released. It must follow the
  // loop above, which would close them again.
  if (pex_open_)
    for (QLineEdit* w : {ui_->pole_dok, ui_->pole_datas}) w->setReadOnly(false);
  for (const char* n : kAlwaysReadOnly)
    if (auto* w = findChild<QLineEdit*>(n)) w->setReadOnly(true);
  for (const char* n : kLockedButtons)
    if (auto* w = findChild<QWidget*>(n)) w->setEnabled(!e.locked);
  // The currency boxes of a line open only with ch_used ticked in an unlocked document.
  const bool cur = fbox(cx_, "ch_used") && !e.locked;
  for (const char* n : {"pole_cenat", "pole_kurs", "pole_waluta"})
    if (auto* w = findChild<QLineEdit*>(n)) w->setReadOnly(!cur);
  // These lookups are used without a null test, so the names must stay the same in the layout.
  for (const char* n : {"bt_fv", "bt_pr", "bt_wz"})
    findChild<QWidget*>(n)->setEnabled(!e.locked && !e.kind_fixed);
  const bool de = german(cx_);
  ui_->bt_new_dok->setText(de && e.new_caption == "Przygotowanie" ? QString("Erstellen")
                                                                  : q(e.new_caption));
  ui_->bt_new_dok->setEnabled(held);
  ui_->bt_logout->setEnabled(held);
  ui_->bt_dr_dok->setEnabled(held && e.print);
  ui_->bt_dr_dok2->setEnabled(held && e.extra);
  for (const char* n : {"bt_popraw", "bt_usun", "bt_kom", "bt_nowa"})
    findChild<QWidget*>(n)->setEnabled(e.line_buttons);
  ui_->bt_z->setEnabled(e.order_buttons && !e.locked);
  ui_->bt_zwz->setEnabled(e.order_buttons && !e.locked && ftxt(cx_, "pole_typ") != "FZ");
  ui_->bt_cs->setEnabled(e.special_prices);
  ui_->Command9->setEnabled(has_right(cx_, 'D') || has_right(cx_, 'A'));
  const bool d = has_right(cx_, 'D');
  // Cash and the other payment forms share the lock but not the further conditions: bt_p also
  // needs pay_p, and bt_kmp and bt_ak also need right 'D'.
  ui_->bt_p->setEnabled(!e.locked && e.pay_p);
  for (QWidget* w : {static_cast<QWidget*>(ui_->bt_g), static_cast<QWidget*>(ui_->bt_k),
                     static_cast<QWidget*>(ui_->bt_pob)})
    w->setEnabled(!e.locked);
  ui_->bt_kmp->setEnabled(!e.locked && d);
  ui_->bt_ak->setEnabled(!e.locked && d);
  const std::string kind = ftxt(cx_, "pole_typ");
  // The four special sale boxes belong to kind FV and are hidden for the others. ch_unia and
  // ch_eksp open only when pole_unia or pole_zagr, in that order, is "T".
  const bool fv = kind == "FV";
  for (QWidget* w : {static_cast<QWidget*>(ui_->ch_unia), static_cast<QWidget*>(ui_->ch_eksp),
                     static_cast<QWidget*>(ui_->ch_dew), static_cast<QWidget*>(ui_->ch_oo)})
    w->setVisible(fv);
  ui_->ch_unia->setEnabled(fv && !e.locked && ftxt(cx_, "pole_unia") == "T");
  ui_->ch_eksp->setEnabled(fv && !e.locked && ftxt(cx_, "pole_zagr") == "T");
  ui_->ch_dew->setEnabled(fv && !e.locked);
  ui_->ch_oo->setEnabled(fv && !e.locked);
  // Kind FZ has no payment form here: its buttons are hidden, the term's label changes, and the
  // window turns yellow.
  const bool fz = kind == "FZ";
  ui_->lab5->setText(fz   ? "Termin sprzedaży:"
                     : de ? "Zahl.art.termin"
                          : "Forma i termin płatności:");
  for (QWidget* w : {static_cast<QWidget*>(ui_->bt_p), static_cast<QWidget*>(ui_->bt_g),
                     static_cast<QWidget*>(ui_->bt_k), static_cast<QWidget*>(ui_->bt_kmp),
                     static_cast<QWidget*>(ui_->bt_pob), static_cast<QWidget*>(ui_->bt_ak),
                     static_cast<QWidget*>(ui_->lab_forma)})
    w->setVisible(!fz);
  for (auto [n, k] : {std::pair{"bt_fv", "FV"}, {"bt_pr", "FR"}, {"bt_wz", "FZ"}})
    // Once registered the chosen kind stays green and disabled: its caption
    // must stay readable there.
    findChild<QWidget*>(n)->setStyleSheet(
        QStringLiteral("QPushButton { %1 } QPushButton:disabled { color: rgb(64,64,64) }")
            .arg(rgb(kind == k ? kGreen : kGrey)));
  // The QDialog selector limits the colour to the window itself; without it, the boxes and buttons
  // inside would take it over as well.
  setStyleSheet(fz ? "QDialog { background-color: rgb(255,255,0) }" : QString());
  ui_->lab_typ->setStyleSheet(fz ? "color: rgb(255,0,0)" : QString());
  ui_->lab_forma->setStyleSheet(ftxt(cx_, "pole_forma") == "T" ? "color: rgb(255,0,0)" : QString());
  ui_->lab_konto->setVisible(!ftxt(cx_, "lab_konto").empty());
  ui_->lab_info->setVisible(!ftxt(cx_, "lab_info").empty());
  ui_->lab_stn->setVisible(!ftxt(cx_, "lab_stn").empty());
  // The set's number is shown only while the goods' place reads D-ZESTAW, so a number left in
  // pole_zestaw does not show beside other goods.
  const bool zest = fnum(cx_, "pole_zestaw") != 0 && ftxt(cx_, "pole_lok") == "D-ZESTAW";
  ui_->lab_zest->setVisible(zest);
  ui_->lab_zest->setText(zest ? q("def.zest." + trade::int_text(fnum(cx_, "pole_zestaw"))) : "");
  ui_->bt_c->setText(q(price_type(ftxt(cx_, "pole_typc"))));
  ui_->bt_c->setStyleSheet(price_type(ftxt(cx_, "pole_typc")) == "D" ? QString()
                                                                     : "background-color: red");
  for (QWidget* w : {static_cast<QWidget*>(ui_->ch_wal), static_cast<QWidget*>(ui_->ch_used)})
    w->setEnabled(!e.locked);
  // Two currency conditions are kept apart: ch_wal shows the document's currency, rate and total,
  // while the currency price of a line appears for a pole_wal that is neither empty nor PLN.
  const bool cur_doc = fbox(cx_, "ch_wal");
  for (QWidget* w : {static_cast<QWidget*>(ui_->pole_wal), static_cast<QWidget*>(ui_->lab_kurs),
                     static_cast<QWidget*>(ui_->pole_kursu), static_cast<QWidget*>(ui_->kw_wal)})
    w->setVisible(cur_doc);
  ui_->kw_wal->setText(q(text::alltrim(text::str(fnum(cx_, "wart_t"), 16, 2)) + " " +
                         text::lower(ftxt(cx_, "pole_wal"))));
  const bool foreign = !ftxt(cx_, "pole_wal").empty() && ftxt(cx_, "pole_wal") != "PLN";
  ui_->lab_w1->setVisible(foreign);
  ui_->pole_cenat2->setVisible(foreign);
  ui_->lab_w1->setText(q(ftxt(cx_, "pole_wal")));
  const LinkState links = link_state(cx_);
  ui_->bt_epc->setEnabled(links.epc);
  ui_->bt_roz->setEnabled(links.customer);
  ui_->bt_more->setEnabled(links.customer);
  for (QWidget* w : {static_cast<QWidget*>(ui_->bt_knot), static_cast<QWidget*>(ui_->pole_knot),
                     static_cast<QWidget*>(ui_->lab_knot)})
    w->setVisible(links.knot_shown);
  ui_->bt_knot->setEnabled(links.knot);
  ui_->bt_kn->setEnabled(links.kn);
  ui_->bt_dok->setEnabled(links.dok);
}

// A document discount typed above the limit stays in the box until it is
// left (then it is replaced by the limit) while the lines use the limit.
bool MRobSpr::over_limit_typed(QLineEdit* e, const Value& now) const {
  if (e != ui_->pole_rab || !e->hasFocus()) return false;
  const EditState& st = edit_state(cx_);
  // With a limit of 10 and 15 typed, the variable holds 10, equal to refresh_used, while the text
  // still reads 15, equal to refresh_found. push then leaves the text alone, so the clerk can go
  // on typing.
  return now.number() == st.refresh_used && typed(now, e->text()).number() == st.refresh_found;
}

// The counterpart of pull. pushing_ stays set from the first text written until the focus has
// moved, so none of these changes is taken for something the user did.
void MRobSpr::push() {
  pushing_ = true;
  for (QLineEdit* e : findChildren<QLineEdit*>()) {
    const std::string n = e->objectName().toStdString();
    if (!cx_.vars->exists(n)) continue;
    const Value now = cx_.vars->get(n);
    const QString t = shown(now);
    // A box being typed keeps what was typed while it reads as the value ("15." for 15).
    const bool as_typed = e->hasFocus() && typed(now, e->text()) == now;
    if (e->text() != t && !as_typed && !over_limit_typed(e, now)) e->setText(t);
  }
  for (QCheckBox* b : findChildren<QCheckBox*>()) {
    const std::string n = b->objectName().toStdString();
    if (cx_.vars->exists(n)) b->setChecked(fbox(cx_, n));
  }
  for (QLabel* l : findChildren<QLabel*>()) {
    const std::string n = l->objectName().toStdString();
    if (cx_.vars->exists(n)) l->setText(q(ftxt(cx_, n)));
  }
  apply_state();
  const StationPage& page = station_page(cx_);
  for (int i = 0; i < 20; ++i) {
    QPushButton* b = stations_[static_cast<size_t>(i)];
    // Stations below ten get a leading zero, so with first at 1 the row starts with "01".
    b->setText(q(text::pad_left(std::to_string(page.first + i), 2, '0')));
    b->setStyleSheet(rgb(page.colour[static_cast<size_t>(i)]));
    // Keeps the colour as a plain number too, so it can be read without taking the style sheet
    // apart.
    b->setProperty("rgb", static_cast<int>(page.colour[static_cast<size_t>(i)]));
  }
  if (grid_) grid_->refresh();
  // Still pushing: the box the focus leaves runs no reaction of its own.
  const std::string to = take_focus(cx_);
  // The focus asked for during the run is given here, after apply_state, because that decides what
  // is visible. A request for a box that is hidden now is dropped.
  if (QWidget* w = to.empty() ? nullptr : findChild<QWidget*>(q(to)); w && w->isVisibleTo(this)) {
    w->setFocus(Qt::OtherFocusReason);
    // as Tab gives it: what is typed replaces the value shown
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
  }
  pushing_ = false;
}

// Typed text is pulled first so that the final push does not write old values over it. When
// activate_sales reports failure, the station is given back at once and the window closes.
void MRobSpr::activated() {
  if (!opened_) return;
  pull();
  if (!activate_sales(cx_)) {
    release_station(cx_);
    released_ = true;
    // Queued, so that closing starts after the activation has been dealt with and not in the
    // middle of it.
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
    return;
  }
  colours_->set_interval(10000);
  colours_->start();
  push();
}

// In the background the colour check rests, since each tick would pull and push the whole form.
// activated starts it again.
void MRobSpr::deactivated() {
  colours_->stop();
}

// The station is given back before the window closes, and released_ tells the destructor that this
// has been done.
void MRobSpr::closeEvent(QCloseEvent* e) {
  if (!released_) {
    release_station(cx_);
    released_ = true;
  }
  ui::Window::closeEvent(e);
}

// glob_odb carries the present number into get_ktr and the chosen one out, so 0 or the same number
// means that nothing was picked. Choosing a payer leaves the customer alone, while choosing a
// customer also sets the payer.
void MRobSpr::pick_customer(bool payer) {
  if (edit_state(cx_).locked) return;
  const char* field = payer ? "pole_nbc" : "pole_ktr";
  const double before = fnum(cx_, field);
  trade::set_var(cx_, "glob_odb", Value(before, 0));
  // Cleared so that a payer left from an earlier choice is not taken for this customer's.
  trade::set_var(cx_, "glob_plt", Value(0));
  shell::lib::run_or_tell(cx_, "get_ktr", {Value(1), Value("O")});
  const double picked = trade::var_num(cx_, "glob_odb");
  if (picked == before || picked == 0) return;
  if (payer) {
    fset(cx_, "pole_nbc", Value(picked, 0));
    pole_pok_nbc(cx_, picked);
    return;
  }
  const double plt = trade::var_num(cx_, "glob_plt");
  choose_customer(cx_, picked);
  // A customer without a payer of its own pays for itself: picking 120 with glob_plt at 300 makes
  // 300 the payer, with glob_plt at 0 it is 120. The payer is set after choose_customer so that it
  // is the one that stands.
  const double p = plt != 0 ? plt : picked;
  fset(cx_, "pole_nbc", Value(p, 0));
  pole_pok_nbc(cx_, p);
}

// Called through run, so the fields are pulled before the dialog opens. focus_to leaves the name
// of the box for push, which moves the focus at the end. At the end of FAK there is no line to
// comment and nothing happens.
void MRobSpr::comment() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "FAK") || s.eof("FAK")) return;
  AddKom dialog(cx_, this);
  dialog.exec_modal();
  // Saved or not, the clerk goes on with the next goods.
  pole_pok(cx_);
  focus_to(cx_, "pole_indeks");
}

// Left clicks are wired through on and right clicks through the custom context menu signal, which
// opens no menu here. A handler added without run would work on stale variables and leave its
// result unseen.
void MRobSpr::connect_buttons() {
  auto on = [this](QAbstractButton* b, std::function<void()> fn) {
    connect(b, &QAbstractButton::clicked, this, [this, fn] { run(fn); });
  };
  on(ui_->Command5, [this] { switch_page(cx_); });
  on(ui_->bt_logout, [this] { bt_logout(cx_); });
  on(ui_->bt_new_dok, [this] { bt_new_dok(cx_); });
  // Closes without run, as there is nothing left to show; closeEvent gives the station back.
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { close(); });
  ui_->bt_end->setContextMenuPolicy(Qt::CustomContextMenu);
  // A right click can release pole_dok and pole_datas on a locked document. pex_open_ is set
  // inside the run, so that its push already makes the boxes writable, and the focus follows after
  // that.
  connect(ui_->bt_end, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
    run([&] {
      if (!end_right_click(cx_) || !ui_->pole_dok->isReadOnly()) return;
      pex_open_ = true;
    });
    if (pex_open_) ui_->pole_dok->setFocus();
  });
  ui::on_left(ui_->pole_datas, this, [this] {
    // Leaving pole_datas ends that entry: take_version uses what was typed, and with pex_open_
    // cleared the push locks both boxes again.
    if (pushing_ || !pex_open_) return;
    std::string caption;
    run([&] {
      caption = take_version(cx_);
      pex_open_ = false;
    });
    setWindowTitle(q(caption));
  });
  ui_->bts_o->setToolTip("prawy klawisz - lista rezerwacji do fakturowania");
  ui_->bts_o->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui_->bts_o, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
    run([&] {
      const double before = fnum(cx_, "pole_ktr");
      trade::set_var(cx_, "glob_odb", Value(before, 0));
      if (edit_state(cx_).locked) return;
      shell::lib::run_or_tell(cx_, "ask_zgot");
      const double k = trade::var_num(cx_, "glob_odb");
      // Closed without a choice, the window leaves the customer it was given.
      if (k == 0 || k == before || edit_state(cx_).locked) return;
      choose_customer(cx_, k);
    });
  });
  on(ui_->Command1, [this] {
    if (has_right(cx_, 'A')) {
      shell::lib::run_or_tell(cx_, "opc_nuf");
      return;
    }
    cx_.dialogs->tell("Dostęp do pełnej opcji ograniczony dla 'A'-administratora...",
                      "Nic z tego...", 4);
    shell::lib::run_or_tell(cx_, "opc_nuf1");
  });
  on(ui_->Command7, [this] { shell::lib::run_or_tell(cx_, "gr_rab", {Value("R"), Value(0)}); });
  on(ui_->Command8, [this] {
    // A rates window that is already open is brought forward instead of being opened a second
    // time.
    if (cx_.windows && cx_.windows->bring_to_front("krs_obj")) return;
    shell::lib::run_or_tell(cx_, "tab_kur");
  });
  on(ui_->Command9, [this] { shell::lib::run_or_tell(cx_, "fisk_dod"); });
  on(ui_->bt_cs,
     [this] { shell::lib::run_or_tell(cx_, "ceny_spec", {Value(fnum(cx_, "pole_nbc"), 0)}); });
  on(ui_->bts_o, [this] { pick_customer(false); });
  on(ui_->bts_n, [this] { pick_customer(true); });
  on(ui_->Command10, [this] {
    const double k = fnum(cx_, "pole_ktr");
    if (k == 0 || k == 9999 || k == 999999) {
      cx_.dialogs->tell("Najpierw wskaż kontrahenta, dopiero potem osobę do kontaktów...",
                        "Nic z tego...", 4);
      return;
    }
    trade::set_var(cx_, "glob_nazwa_1", Value(ftxt(cx_, "pole_odbiera")));
    trade::set_var(cx_, "glob_nazwa_2", Value(""));
    trade::set_var(cx_, "glob_tel", Value(""));
    const std::string before = ftxt(cx_, "pole_odbiera");
    shell::lib::run_or_tell(cx_, "get_ktnt",
                            {Value("O"), Value(k, 0),
                             Value(text::alltrim(ftxt(cx_, "pole_odb1")) + "  " +
                                   text::alltrim(ftxt(cx_, "pole_odb2")))});
    // The two parts are joined with glob_nazwa_2 in front. As the present name went in as
    // glob_nazwa_1 and the other part empty, a window closed without a choice gives the same text
    // back and the field is not written.
    const std::string who =
        text::alltrim(text::alltrim(trade::var_text(cx_, "glob_nazwa_2")) + " " +
                      text::alltrim(trade::var_text(cx_, "glob_nazwa_1")));
    if (who != before) fset(cx_, "pole_odbiera", Value(who));
  });
  on(ui_->bt_fv, [this] { choose_kind(cx_, "FV"); });
  on(ui_->bt_pr, [this] { choose_kind(cx_, "FR"); });
  on(ui_->bt_wz, [this] { choose_kind(cx_, "FZ"); });
  // The letter handed on is not always the one in the button's name: bt_k gives "T" and bt_pob
  // gives "R".
  for (auto [b, l] : {std::pair{ui_->bt_p, "P"},
                      {ui_->bt_g, "G"},
                      {ui_->bt_k, "T"},
                      {ui_->bt_kmp, "K"},
                      {ui_->bt_pob, "R"},
                      {ui_->bt_ak, "A"}}) {
    // A named copy, because a lambda cannot capture a structured binding before C++20.
    const std::string letter = l;
    on(b, [this, letter] { pole_forma(cx_, letter); });
  }
  // The days come from this table, not from the button names: bt40 sets the term 45 days after
  // pole_data and bt45 sets it 60 days after.
  for (auto [b, d] : {std::pair{ui_->bt7, 7},
                      {ui_->bt14, 14},
                      {ui_->bt21, 21},
                      {ui_->bt30, 30},
                      {ui_->bt40, 45},
                      {ui_->bt45, 60}}) {
    const int days = d;
    on(b,
       [this, days] { fset(cx_, "pole_termin", Value(fdate(cx_, "pole_data").plus_days(days))); });
  }
  // The present index goes in through glob_indeks and pole_tow looks up whatever the window leaves
  // there, so closing it without a choice looks up the same goods again.
  on(ui_->bt_ind, [this] {
    fset(cx_, "pole_notref", Value("X"));
    trade::set_var(cx_, "glob_indeks", Value(fnum(cx_, "pole_indeks"), 0));
    shell::lib::run_or_tell(cx_, "get_tow", {Value(1), Value("F")});
    pole_tow(cx_, trade::var_num(cx_, "glob_indeks"));
  });
  // A right click picks from the current goods list instead of the catalogue.
  ui_->bt_ind->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui_->bt_ind, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
    run([&] {
      if (ui_->pole_indeks->isReadOnly() || !ui_->pole_indeks->isEnabled()) return;
      fset(cx_, "pole_notref", Value("X"));
      trade::set_var(cx_, "glob_indeks", Value(fnum(cx_, "pole_indeks"), 0));
      shell::lib::run_or_tell(cx_, "pok_tab_s", {Value("SPR_OBJ")});
      pole_tow(cx_, trade::var_num(cx_, "glob_indeks"));
    });
  });
  // Both the old and the new type pass through price_type before they are compared. The entry
  // fields are worked out again in either case, but the document's lines are repriced only when
  // the type has really changed.
  on(ui_->bt_c, [this] {
    const std::string was = price_type(ftxt(cx_, "pole_typc"));
    fset(cx_, "pole_notref", Value("X"));
    trade::set_var(cx_, "glob_cen", Value(was));
    shell::lib::run_or_tell(cx_, "get_cen",
                            {Value(ui_->bt_c->y()), Value(ui_->bt_c->x()), Value(was),
                             Value(fnum(cx_, "pole_ktr"), 0), Value(fnum(cx_, "pole_nbc"), 0)});
    const std::string now = price_type(trade::var_text(cx_, "glob_cen"));
    if (now != was) fset(cx_, "pole_refc", Value("X"));
    fset(cx_, "pole_typc", Value(now));
    trade::set_var(cx_, "glob_cen", Value(now));
    fun_zap_mag(cx_, 1);
    if (now != was) refresh_lines(cx_);
  });
  ui_->bt_c->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui_->bt_c, &QWidget::customContextMenuRequested, this,
          [this](const QPoint&) { run([&] { switch_margin_control(cx_); }); });
  on(ui_->bt_cen, [this] {
    fset(cx_, "pole_notref", Value("X"));
    trade::set_var(cx_, "glob_ktr", Value(fnum(cx_, "pole_ktr"), 0));
    // The price comes back into the price box, left by the clerk as a typed price.
    ui_->pole_cenar->setFocus();
    // The last argument names the box to fill. Its first part is the name under which
    // open_m_rob_spr registers this window, so the two must stay the same.
    shell::lib::run_or_tell(
        cx_, "hist_cen",
        {Value("S"), Value(fnum(cx_, "pole_indeks"), 0), Value("spr_obj.pole_cenar")});
  });
  auto right = [this](QWidget* b, std::function<void()> fn) {
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this, [this, fn](const QPoint&) { run(fn); });
  };
  on(ui_->bt_epc, [this] {
    bt_epc(cx_);
    // After a number of the wrong length the cursor goes to the box where it has to be corrected.
    if (text::alltrim(ftxt(cx_, "pole_dok")).size() != 17) ui_->pole_dok->setFocus();
  });
  right(ui_->bt_epc, [this] { bt_epc_login(cx_); });
  on(ui_->bt_roz, [this] { bt_roz(cx_); });
  on(ui_->bt_more, [this] { bt_more(cx_); });
  on(ui_->bt_knot, [this] { bt_knot(cx_, false); });
  right(ui_->bt_knot, [this] { bt_knot(cx_, true); });
  on(ui_->bt_kn, [this] { bt_kn(cx_); });
  right(ui_->bt_kn, [this] { bt_knot(cx_, true); });
  on(ui_->bt_dok, [this] { bt_dok(cx_); });
  on(ui_->bt_dopisz, [this] { bt_dopisz(cx_); });
  on(ui_->bt_popraw, [this] { bt_popraw(cx_); });
  on(ui_->bt_usun, [this] { bt_usun(cx_); });
  on(ui_->bt_kom, [this] { comment(); });
  on(ui_->bt_nowa, [this] { bt_nowa(cx_); });
  on(ui_->bt_buf_dok, [this] { bt_buf_dok(cx_); });
  ui_->bt_buf_dok->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui_->bt_buf_dok, &QWidget::customContextMenuRequested, this,
          [this](const QPoint&) { run([&] { sell_whole_warehouse(cx_); }); });
  // The colour check is stopped during registration, because its tick would pull and push the form
  // in the middle of the work. Printing below does the same.
  on(ui_->bt_rej_dok, [this] {
    colours_->stop();
    bt_rej_dok(cx_);
    colours_->set_interval(10000);
    colours_->start();
  });
  on(ui_->bt_dr_dok, [this] {
    colours_->stop();
    pole_druk(cx_);
    colours_->set_interval(10000);
    colours_->start();
  });
  on(ui_->bt_dr_dok2, [this] {
    colours_->stop();
    // Disabled while the print window is open, so that a second click cannot open another. The
    // push that ends the run sets the button by the document's state again.
    ui_->bt_dr_dok2->setEnabled(false);
    shell::lib::run_or_tell(cx_, "m_spr_drk");
    ui_->bt_dr_dok2->setEnabled(true);
    colours_->set_interval(10000);
    colours_->start();
  });
  on(ui_->bt_z, [this] { pole_zam(cx_, "ZM"); });
  on(ui_->bt_zwz, [this] { pole_zam(cx_, "WZ"); });
  // zam_w itself brings an open archive to the front with the focus on its end button.
  on(ui_->Command20, [this] { shell::lib::run_or_tell(cx_, "zam_w"); });
  for (auto [b, n] :
       {std::pair{ui_->ch_unia, "ch_unia"}, {ui_->ch_eksp, "ch_eksp"}, {ui_->ch_dew, "ch_dew"}}) {
    const std::string box = n;
    connect(b, &QCheckBox::clicked, this,
            [this, box](bool on_) { run([&] { sale_kind_box(cx_, box, on_); }); });
  }
  on(ui_->ch_wal, [this] { ch_wal_box(cx_); });
  on(ui_->ch_oo, [this] { refresh_lines(cx_); });
  // Unticking puts the line back to PLN, and the push that follows makes its currency boxes
  // read-only.
  on(ui_->ch_used, [this] {
    if (!fbox(cx_, "ch_used")) fset(cx_, "pole_waluta", Value("PLN"));
  });
}

// Three kinds of reaction are used: left when the focus leaves a box, changed when an edit is
// finished, and edited at each keystroke. By the time a reaction runs, pull has stored the typed
// text, so it reads the variables and not the box.
void MRobSpr::connect_fields() {
  // A read-only box was not typed into: leaving it changes nothing (the rate
  // box of a line in zloty would otherwise zero its prices).
  auto left = [this](QLineEdit* e, std::function<void()> fn) {
    ui::on_left(e, this, [this, e, fn] {
      if (!pushing_ && !e->isReadOnly()) run(fn);
    });
  };
  // Reactions that only follow a new value: a box left unchanged keeps them.
  auto changed = [this](QLineEdit* e, std::function<void()> fn) {
    connect(e, &QLineEdit::editingFinished, this, [this, e, fn] {
      if (!pushing_ && !e->isReadOnly()) run(fn);
    });
  };
  // textEdited comes from the user's typing and not from setText, so push does not set these
  // reactions off.
  auto edited = [this](QLineEdit* e, std::function<void()> fn) {
    connect(e, &QLineEdit::textEdited, this, [this, fn](const QString&) {
      if (!pushing_) run(fn);
    });
  };
  edited(ui_->pole_ktr, [this] { choose_customer(cx_, fnum(cx_, "pole_ktr")); });
  changed(ui_->pole_ktr, [this] {
    // 9999 is replaced when the entry is finished, not while typing, because it may be the start
    // of a longer number, as 999999 itself is.
    if (fnum(cx_, "pole_ktr") == 9999) {
      choose_customer(cx_, 999999);
    }
    fun_zap_mag(cx_, 1);
  });
  edited(ui_->pole_nbc, [this] { pole_pok_nbc(cx_, fnum(cx_, "pole_nbc")); });
  // A new document date resets both the sale date and the payment term to itself, so a term chosen
  // earlier has to be chosen again. A document in currency also looks up its rate anew.
  edited(ui_->pole_data, [this] {
    fset(cx_, "pole_termin", Value(fdate(cx_, "pole_data")));
    fset(cx_, "pole_datasp", Value(fdate(cx_, "pole_data")));
    if (fbox(cx_, "ch_wal")) document_rate(cx_);
  });
  // The lookup takes the index typed; one passed by unchanged is not looked
  // up again, which would clear the line and send the clerk to its discount.
  changed(ui_->pole_indeks, [this] { pole_tow(cx_, fnum(cx_, "pole_indeks")); });
  // apply_state does not touch bt_dopisz, so entering the quantity is what enables it here: push
  // selects the text of the box it gives the focus to, and that selection sends this signal.
  connect(ui_->pole_ilosc, &QLineEdit::selectionChanged, this,
          [this] { ui_->bt_dopisz->setEnabled(true); });
  // Wraps a price rule: the prices are read from the variables into one structure, the rule
  // changes that, and all are written back together.
  auto with_prices = [this](void (*rule)(Prices&)) {
    return [this, rule] {
      Prices p = read_prices(cx_);
      rule(p);
      write_prices(cx_, p);
    };
  };
  left(ui_->pole_cenar, with_prices(r3_net_typed));
  edited(ui_->pole_cenab, with_prices(r4_gross_typed));
  edited(ui_->pole_cenat2, with_prices(r6_currency_net_typed));
  left(ui_->pole_cenat2, with_prices(r6_currency_net_typed));
  left(ui_->pole_kurs, with_prices(r7_rate_left));
  // Written out because this rule also needs the discount limit, which the wrapper does not pass
  // on.
  left(ui_->pole_rab1, [this] {
    Prices p = read_prices(cx_);
    r2_discount_left(p, discount_limit(cx_));
    write_prices(cx_, p);
  });
  edited(ui_->pole_rab, [] {});  // the run refreshes the lines with the typed discount
  changed(ui_->pole_rab, [this] {
    // The limit replaces the typed discount once the entry is finished: 15 with a limit of 10
    // becomes 10. This comes before the refresh, so the lines and the box then agree.
    if (fnum(cx_, "pole_rab") > discount_limit(cx_))
      fset(cx_, "pole_rab", Value(discount_limit(cx_), 3));
    refresh_lines(cx_);
    fun_zap_mag(cx_, 1);
  });
  left(ui_->pole_waluta, [this] { line_currency(cx_, text::upper(ftxt(cx_, "pole_waluta"))); });
  edited(ui_->pole_wal, [this] { document_rate(cx_); });
  // Capitals wait until the entry is finished, while the rate is looked up at each keystroke.
  changed(ui_->pole_wal,
          [this] { fset(cx_, "pole_wal", Value(text::upper(ftxt(cx_, "pole_wal")))); });
  // A rate of 0, as when the box was emptied, starts no refresh here.
  changed(ui_->pole_kursu, [this] {
    if (fnum(cx_, "pole_kursu") != 0) refresh_lines(cx_);
  });
}

// Offers the functions by name to other windows. Each call goes through run, so its result reaches
// the form even when it comes from a window that a button's own run has opened and still waits
// for. The answer is .T. whatever the function did.
void MRobSpr::add_routines() {
  auto routine = [this](const char* name, std::function<void(std::vector<Value>&)> fn) {
    add_method(name, [this, fn](std::vector<Value>& args) {
      run([&] { fn(args); });
      return Value(true);
    });
  };
  // A missing argument counts as 0 here and as an empty text in the next helper, so a call without
  // arguments still runs.
  auto n = [](std::vector<Value>& a) { return a.empty() ? 0.0 : a[0].number(); };
  auto t = [](std::vector<Value>& a) { return a.empty() ? std::string() : a[0].text(); };
  routine("pole_stn", [this, n](auto& a) { pole_stn(cx_, static_cast<int>(n(a))); });
  routine("open_stn", [this, n](auto& a) { open_stn(cx_, static_cast<int>(n(a))); });
  routine("pole_check", [this](auto&) { pole_check(cx_); });
  routine("fun_zap_mag", [this, n](auto& a) { fun_zap_mag(cx_, n(a)); });
  routine("fill_ff", [this](auto&) { fill_ff(cx_); });
  routine("fill_screen", [this, n](auto& a) { fill_screen(cx_, static_cast<int>(n(a))); });
  routine("pole_pok", [this](auto&) { pole_pok(cx_); });
  routine("pole_init", [this](auto&) { pole_init(cx_); });
  routine("pole_ref", [this](auto&) { pole_ref(cx_); });
  // Closing is queued so that the caller gets its answer and the run finishes its push before the
  // window goes.
  routine("pole_end", [this](auto&) {
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
  });
  routine("pole_rej", [this, t](auto& a) { fset(cx_, "pole_rej", Value(t(a))); });
  routine("pole_pok_odb", [this, n](auto& a) { choose_customer(cx_, n(a)); });
  // The variable is set first, because the payer may come from another window and not from the
  // box; otherwise push would show the old number.
  routine("pole_pok_nbc", [this, n](auto& a) {
    fset(cx_, "pole_nbc", Value(n(a), 0));
    pole_pok_nbc(cx_, n(a));
  });
  routine("pole_typ", [this, t](auto& a) { choose_kind(cx_, t(a)); });
  routine("pole_forma", [this, t](auto& a) { pole_forma(cx_, t(a)); });
  routine("pole_bank", [this, n](auto& a) { pole_bank(cx_, static_cast<int>(n(a))); });
  routine("pole_tow", [this, n](auto& a) { pole_tow(cx_, n(a)); });
  routine("pole_det", [this](auto&) { pole_det(cx_); });
  routine("pole_rej_wz", [this](auto&) { pole_rej_wz(cx_); });
  routine("pole_ref_wal", [this](auto&) { pole_ref_wal(cx_); });
  routine("pole_druk", [this](auto&) { pole_druk(cx_); });
  routine("pole_zam", [this, t](auto& a) { pole_zam(cx_, t(a)); });
  // The customer links; an argument .T. is the right click.
  auto right = [](std::vector<Value>& a) {
    return !a.empty() && a[0].is_logical() && a[0].logical();
  };
  routine("bt_epc", [this, right](auto& a) { right(a) ? bt_epc_login(cx_) : bt_epc(cx_); });
  routine("bt_roz", [this](auto&) { bt_roz(cx_); });
  routine("bt_more", [this](auto&) { bt_more(cx_); });
  routine("bt_knot", [this, right](auto& a) { bt_knot(cx_, right(a)); });
  routine("bt_kn", [this, right](auto& a) { right(a) ? bt_knot(cx_, true) : bt_kn(cx_); });
  routine("bt_dok", [this](auto&) { bt_dok(cx_); });
}

// Opens the sales window under the name spr_obj, creating the registry if there is none yet. A
// window that could not open its station is deleted, which also gives the station back, and the
// null handed on makes the result .F.
Value open_m_rob_spr(Context& cx) {
  if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
  auto opened = cx.windows->open("spr_obj", [&]() -> QWidget* {
    auto* w = new MRobSpr(cx);
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (!w->opened()) {
      delete w;
      return nullptr;
    }
    return w;
  });
  return Value(opened.window != nullptr && cx.windows->is_open("spr_obj"));
}

}  // namespace qel::sales
