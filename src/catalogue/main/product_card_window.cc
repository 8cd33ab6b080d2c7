/*
 * Shows and edits one product: the current CN record with its stock card, currency section,
 * reservations, picture and turnover graph. Loading runs one way: pole_ref rebuilds view_ from the
 * tables and fill writes view_ into the widgets. Two flags, editing_ for the product and
 * editing_currency_ for the currency section, decide through set_browsing which buttons work. Both
 * must be set before set_browsing or fill runs, because both methods read them. Saving collects
 * the widgets again, in read_form or a CurrencyRow, and ends in pole_ref, so the screen follows
 * the tables.
 */
#include "catalogue/main/product_card_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "catalogue/main/card_repair.h"
#include "catalogue/main/card_save.h"
#include "catalogue/main/stock_survey.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/lib/dates.h"
#include "shell/lib/not_built.h"
#include "shell/settings/folder_settings.h"
#include "trade/documents/prices.h"
#include "trade/trade_env.h"
#include "ui_product_card_window.h"

namespace qel::catalogue {

namespace {

using trade::num;
using trade::txt;

using ui::q;

std::string trim(const std::string& s) {
  return text::alltrim(s);
}

// Formats to d decimals in a 20-wide field and trims the padding, so dec(1.5, 3) gives "1.500" and
// dec(0, 2) gives "0.00".
std::string dec(double v, int d) {
  return trim(text::str(v, 20, d));
}

// Line edits that popraw opens to whoever may edit. set_editable dereferences the findChild result
// directly, so a name listed here must exist in the layout as a QLineEdit.
constexpr const char* kEditableByAll[] = {"pole_kod_dostaw",
                                          "pole_jedn_miary",
                                          "pole_jedn_m2",
                                          "pole_pkwiu",
                                          "pole_dostawca",
                                          "pole_producent",
                                          "pole_lok",
                                          "pole_lok_rez",
                                          "pole_stmi",
                                          "pole_stma",
                                          "pole_stmw",
                                          "pole_kod_zam",
                                          "pole_typ_zam",
                                          "pole_fl",
                                          "pole_info_1",
                                          "pole_info_2",
                                          "pole_info_3",
                                          "pole_info_4",
                                          "pole_info_5",
                                          "pole_info_6",
                                          "pole_kolor",
                                          "pole_waga",
                                          "pole_pap",
                                          "pole_drew",
                                          "pole_plas",
                                          "pole_inn",
                                          "pole_gr",
                                          "pole_kmr",
                                          "pole_kt",
                                          "pole_gwar",
                                          "pole_kgo",
                                          "d_od",
                                          "m_od",
                                          "d_do",
                                          "m_do",
                                          "pole_stmi2",
                                          "pole_stma2"};
// These fields open only when the user also holds the 'D' right. pole_kod_prod is not among them
// because set_editable applies one more condition to it.
constexpr const char* kEditableByD[] = {"pole_nazwa", "pole_nazwa_brd", "pole_vat", "pole_cenas",
                                        "pole_cenab", "pole_cenar",     "pole_mar", "sug_nar"};
// Check boxes follow the same split as the fields. ch_seria is listed here, but set_editable then
// narrows it to products ticked as a kit.
constexpr const char* kBoxesByAll[] = {"ch_zestaw", "ch_seria", "ch_stock",
                                       "ch_blok",   "ch_saut",  "ch_taut"};
constexpr const char* kBoxesByD[] = {"ch_bub",    "ch_prom", "ch_rab", "ch_us",
                                     "ch_blocen", "ch_licz", "ch_zmc"};
// Disabled in both editing states.
constexpr const char* kWindowButtons[] = {"bt_prev", "bt_next", "bt_det",  "bt_prod", "bt_anal",
                                          "bt_zam",  "bt_cs",   "bt_zest", "bt_all"};
// Buttons that write the three-character class in pole_tpz. build hides them without 'A' or 'D',
// and set_browsing enables them only during product editing.
constexpr const char* kClassButtons[] = {"bt_a", "bt_b", "bt_c", "bt_x", "bt_y",
                                         "bt_z", "bc_1", "bc_2", "bc_3", "bt_dd"};
// The currency section's fields, unlocked by popraw2 and locked again by zapisz2. set_editable
// does not touch them, so the two editing states stay apart.
constexpr const char* kCurrencyFields[] = {"pole_cd_t", "pole_wd_t", "pole_cd_h",  "pole_wd_h",
                                           "pole_cd_r", "pole_wd_r", "pole_taryfa"};

// Rights are single letters anywhere in the variable has_status. The match is case-sensitive, and
// an empty variable grants nothing.
bool has_right(Context& cx, char letter) {
  return trade::var_text(cx, "has_status").find(letter) != std::string::npos;
}

}  // namespace

// build comes first because setupUi creates the widgets that connect_controls and pole_ref use.
// The card is already filled from the current CN record when the constructor returns.
ProductCard::ProductCard(Context& cx, QWidget* parent)
    : ui::Window(parent), cx_(cx), ui_(std::make_unique<Ui::ProductCard>()) {
  build();
  connect_controls();
  pole_ref();
  season_tips();
}

// Writes the three season presets, variables such as sez_d_od1 and sez_m_od1, into the tool tips
// of bt_1 to bt_3. It runs again after a preset is edited, since a tip is a fixed copy of the
// values.
void ProductCard::season_tips() {
  for (int n = 1; n <= 3; ++n) {
    const std::string k = std::to_string(n);
    auto day = [&](const char* v) { return dec(trade::var_num(cx_, v + k), 0); };
    auto month = [&](const char* v) {
      return trim(shell::lib::mies(static_cast<int>(trade::var_num(cx_, v + k))));
    };
    findChild<QPushButton*>(q("bt_" + k))
        ->setToolTip(q("od: " + day("sez_d_od") + " " + month("sez_m_od") +
                       "  do: " + day("sez_d_do") + " " + month("sez_m_do")));
  }
}

// Defined here, where Ui::ProductCard is a complete type, as the unique_ptr needs in order to
// delete it.
ProductCard::~ProductCard() = default;

void ProductCard::build() {
  ui_->setupUi(this);
  setObjectName("pok_tow");
  set_escape_closes(true);
  // The layout marks upper-case fields with a dynamic property named "upper", so such a field is
  // chosen in the .ui file and not listed in code.
  for (auto* b : findChildren<ui::TextBox*>())
    if (b->property("upper").toBool()) b->set_upper(true);
  if (trim(trade::var_text(cx_, "glob_lang")) == "DE") german_labels();
  // Up to 90 categories come from the variables ktg_k1 to ktg_k90, and blank keys are skipped. The
  // trimmed key is stored as item data, which fill_product searches and read_form reads back, so
  // the visible text can change freely.
  for (int n = 1; n <= 90; ++n) {
    const std::string k = trade::var_text(cx_, "ktg_k" + std::to_string(n));
    if (!trim(k).empty())
      ui_->pole_kat->addItem(
          q(trim(k) + "  " + trim(trade::var_text(cx_, "ktg_n" + std::to_string(n)))), q(trim(k)));
  }
  // The rights are read once, when the card is built. set_browsing later changes only the enabled
  // state of the class buttons, so the visibility set here lasts as long as the window.
  const bool ad = has_right(cx_, 'A') || has_right(cx_, 'D');
  ui_->bt_akt->setEnabled(ad);
  // Saving the available stock stays off until akt opens the field for it.
  ui_->bt_save->setEnabled(false);
  // The delivery history is open to all users when std_knot is "T", and otherwise only to holders
  // of 'D'.
  ui_->bt_dost->setEnabled(trim(trade::var_text(cx_, "std_knot")) == "T" || has_right(cx_, 'D'));
  for (const char* n : kClassButtons) findChild<QPushButton*>(n)->setVisible(ad);
  set_browsing(true);
}

// Replaces the texts by widget name after setupUi. A name that finds no widget is passed over,
// because qobject_cast on a null pointer gives null.
void ProductCard::german_labels() {
  const std::pair<const char*, const char*> de[] = {{"lbl_nazwa", "Name"},
                                                    {"lbl_dysp", "Bestand-Disposit."},
                                                    {"lbl_ksieg", "Bestand"},
                                                    {"lbl_jm", "Maße"},
                                                    {"lbl_vat", "MwSt"},
                                                    {"lbl_ser", "Serviceauftrage"},
                                                    {"lbl_producent", "Hersteller"},
                                                    {"lbl_zam_wz", "Kundenauftrage"},
                                                    {"lbl_cenas", "Nettopreis"},
                                                    {"lbl_lok", "Standort"},
                                                    {"lbl_cenab", "Bruttopreis"},
                                                    {"bt_zap", "Speichern"},
                                                    {"bt_zap2", "Speichern"},
                                                    {"bt_pop", "Korrigieren"},
                                                    {"bt_pop2", "Korrigieren"},
                                                    {"bt_dost", "Lieferunghistorie"},
                                                    {"lbl_dostawca", "Lieferant"},
                                                    {"bt_det", "Umsatzhistorie"},
                                                    {"lbl_cd_t", "Einkaufpreis"},
                                                    {"lbl_cd_h", "Preis"},
                                                    {"lab_dew", "Nettopreis"},
                                                    {"lbl_zam", "Ersatz"},
                                                    {"lab_data", "Gründendatum"},
                                                    {"lbl_lok_rez", "Standort"},
                                                    {"ch_bub", "Ramsch"},
                                                    {"ch_prom", "Promotion"},
                                                    {"ch_us", "Dienst"}};
  for (const auto& [name, text] : de) {
    QWidget* w = findChild<QWidget*>(name);
    // Labels and buttons share no setText in a common base, hence the two casts. Check boxes are
    // covered by QAbstractButton.
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(QString::fromUtf8(text));
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(QString::fromUtf8(text));
  }
}

// Wires user actions only. The signals clicked and textEdited are not emitted by setChecked or
// setText, so filling the form from fill does not set these handlers off.
void ProductCard::connect_controls() {
  const std::pair<QPushButton*, void (ProductCard::*)()> acts[] = {
      {ui_->bt_prev, &ProductCard::prev},    {ui_->bt_next, &ProductCard::next},
      {ui_->bt_pop, &ProductCard::popraw},   {ui_->bt_zap, &ProductCard::zapisz},
      {ui_->bt_pop2, &ProductCard::popraw2}, {ui_->bt_zap2, &ProductCard::zapisz2},
      {ui_->bt_akt, &ProductCard::akt},      {ui_->bt_save, &ProductCard::zap},
      {ui_->bt_zero, &ProductCard::zero}};
  // The init capture act = act copies the member pointer into the lambda, since a structured
  // binding cannot portably be captured by name in C++17.
  for (const auto& [b, act] : acts)
    connect(b, &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  connect(ui_->bt_d, &QPushButton::clicked, this, [this] { period("D"); });
  connect(ui_->bt_t, &QPushButton::clicked, this, [this] { period("T"); });
  connect(ui_->bt_m, &QPushButton::clicked, this, [this] { period("M"); });
  // Editing the net price or the VAT rate recalculates the gross price, and editing the gross
  // price recalculates the net. The VAT rate therefore always acts on the net price as the fixed
  // side.
  connect(ui_->pole_cenas, &QLineEdit::textEdited, this, [this] { typed_net(); });
  connect(ui_->pole_vat, &QLineEdit::textEdited, this, [this] { typed_net(); });
  connect(ui_->pole_cenab, &QLineEdit::textEdited, this, [this] { typed_gross(); });
  for (const char* n : {"ch_bub", "ch_prom", "ch_rab", "ch_blocen", "ch_zmc", "ch_blok"}) {
    auto* b = findChild<QCheckBox*>(n);
    // Only ticking a box clears its rivals; unticking leaves the others alone. The captured n
    // points to a string literal, so it outlives the loop.
    connect(b, &QCheckBox::clicked, this, [this, n](bool on) {
      if (on) status_box(n);
    });
  }
  // A product with stock cannot become a service. The test reads both stock fields as shown, and
  // if either is non-zero the tick is taken back before the message appears.
  connect(ui_->ch_us, &QCheckBox::clicked, this, [this](bool on) {
    if (!on || (number_of("pole_stan") == 0 && number_of("pole_stan_dp") == 0)) return;
    ui_->ch_us->setChecked(false);
    if (cx_.dialogs)
      cx_.dialogs->tell("Nie można ustawić statusu USŁUGA na indeksie, który ma jakiś stan...",
                        "Nic z tego...");
  });
  // Ticking the kit box picks a default kind. With no stock all three kinds are open and opc_k is
  // chosen; with stan or stan_dp non-zero, say 5, only opc_p is enabled and chosen. Unticking
  // clears and disables all three.
  connect(ui_->ch_zestaw, &QCheckBox::clicked, this, [this](bool on) {
    ui_->bt_zest->setEnabled(on);
    ui_->ch_seria->setEnabled(on);
    const bool stock = view_.has_card && (view_.stan != 0 || view_.stan_dp != 0);
    for (QRadioButton* o : {ui_->opc_k, ui_->opc_p, ui_->opc_d}) {
      // Qt does not let the checked button of an auto-exclusive group be unchecked by
      // setChecked(false), so exclusivity is switched off for the moment of clearing.
      o->setAutoExclusive(false);
      o->setChecked(false);
      o->setAutoExclusive(true);
      o->setEnabled(on && (!stock || o == ui_->opc_p));
    }
    if (on) (stock ? ui_->opc_p : ui_->opc_k)->setChecked(true);
  });
  // The marker is stored at once and does not wait for zapisz, so the box works outside the
  // editing state as well.
  connect(ui_->ch_znacznik, &QCheckBox::clicked, this,
          [this](bool on) { store_marker(cx_, view_.indeks, on); });
  for (int n = 0; n <= 3; ++n) {
    auto* b = findChild<QPushButton*>(q("bt_" + std::to_string(n)));
    // The preset is read at the moment of the click, so a preset changed by right click is used
    // straight away. bt_0 has no variables behind it and writes zeros into the four season fields.
    connect(b, &QPushButton::clicked, this, [this, n] {
      const std::string k = std::to_string(n);
      auto v = [&](const char* name) {
        return n == 0 ? std::string("0") : dec(trade::var_num(cx_, name + k), 0);
      };
      put("d_od", v("sez_d_od"));
      put("m_od", v("sez_m_od"));
      put("d_do", v("sez_d_do"));
      put("m_do", v("sez_m_do"));
    });
    // bt_0 has no preset to edit, so it gets no context menu.
    if (n == 0) continue;
    // A right click edits the preset itself; the tips show it afterwards.
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this, [this, n] {
      shell::lib::run_or_tell(cx_, "sezon", {Value(std::to_string(n))});
      season_tips();
    });
  }
  // Pairs a button with a position in the class text and the character that goes there: A, B, C
  // first, X, Y, Z second, 1, 2, 3 third.
  const std::pair<const char*, std::pair<int, char>> classes[] = {
      {"bt_a", {0, 'A'}}, {"bt_b", {0, 'B'}}, {"bt_c", {0, 'C'}},
      {"bt_x", {1, 'X'}}, {"bt_y", {1, 'Y'}}, {"bt_z", {1, 'Z'}},
      {"bc_1", {2, '1'}}, {"bc_2", {2, '2'}}, {"bc_3", {2, '3'}}};
  for (const auto& [name, pos] : classes) {
    connect(findChild<QPushButton*>(name), &QPushButton::clicked, this, [this, pos = pos] {
      // Padding to three characters makes the indexed write valid even on an empty field, and
      // keeps the other positions. With "A" in the field, bt_y turns "A  " into "AY ".
      std::string c = text::pad_right(text_of("pole_tpz"), 3);
      c[pos.first] = pos.second;
      put("pole_tpz", c);
    });
  }
  // Three blanks rather than an empty text keep the class at its fixed width.
  connect(ui_->bt_dd, &QPushButton::clicked, this, [this] { put("pole_tpz", "   "); });
  // Kits of a kind other than 'P' are refused the delivery history with a message; the rest pass
  // their index to hst_dost.
  connect(ui_->bt_dost, &QPushButton::clicked, this, [this] {
    if (view_.kit && view_.kit_kind != 'P') {
      if (cx_.dialogs) cx_.dialogs->tell("Towar typu 'zestaw'...", "Eee...", 4);
      return;
    }
    run("hst_dost", false);
  });
  connect(ui_->bt_all, &QPushButton::clicked, this, [this] { survey(); });
  // The left click runs the survey, while the right click opens its settings and needs the 'A'
  // right.
  ui_->bt_all->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui_->bt_all, &QWidget::customContextMenuRequested, this, [this] {
    if (!has_right(cx_, 'A')) {
      if (cx_.dialogs)
        cx_.dialogs->tell("Parametry może zmieniać jedynie 'A'-administrator...", "Nic z tego...",
                          4);
      return;
    }
    shell::lib::run_or_tell(cx_, "pok_opc");
  });
  connect(ui_->bt_tar, &QPushButton::clicked, this, [this] { tariff(); });
  // The path is worked out on the click and not when connecting, so it follows the product on the
  // card. fill enables the button only when the file exists.
  connect(ui_->bt_hyp, &QPushButton::clicked, this,
          [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(q(picture_path()))); });
  // A QLabel has no clicked signal, so the picture's mouse events are caught in eventFilter.
  ui_->img_pic->installEventFilter(this);
  connect(ui_->bt_zam, &QPushButton::clicked, this, [this] { run("anal_zam", false); });
  connect(ui_->bt_anal, &QPushButton::clicked, this, [this] { run("anal_ind", false); });
  connect(ui_->bt_opa, &QPushButton::clicked, this, [this] { run("def_opak", false); });
  connect(ui_->Command1, &QPushButton::clicked, this, [this] { run("rem_fast", true); });
  connect(ui_->bt_zest, &QPushButton::clicked, this, [this] {
    // The definition's lookups move the goods table; the card stays on its kit.
    {
      // The inner block matters: keep must be destroyed, and the CN position restored, before
      // pole_ref reads the current record.
      store::KeepPlace keep(*cx_.session, "CN");
      run("def_zest", false);
    }
    pole_ref();
  });
  connect(ui_->bt_det, &QPushButton::clicked, this, [this] {
    // The button is off while the routine runs, so a second click cannot start it again from
    // inside the first call.
    ui_->bt_det->setEnabled(false);
    shell::lib::run_or_tell(cx_, "pok_kart", {Value("N")});
    ui_->bt_det->setEnabled(true);
  });
  connect(ui_->bt_cs, &QPushButton::clicked, this, [this] {
    if (view_.special_prices) {
      run("cen_spind", false);
    } else if (cx_.dialogs) {
      cx_.dialogs->tell("Ten towar nie ma zdefiniowanych cen specjalnych...",
                        "Nie ma sensu tego wciskać...", 4);
    }
  });
  // The production list opens only if ZLP is open and, in its order 3, holds a key equal to the
  // index written as 8-wide text. Otherwise the click does nothing.
  connect(ui_->bt_prod, &QPushButton::clicked, this, [this] {
    store::Session& s = *cx_.session;
    store::WorkArea* wa = s.area("ZLP");
    if (!wa || !s.set_order(*wa, 3) || !s.seek(*wa, Value(text::str(view_.indeks, 8)))) return;
    run("lista_zlp", false);
  });
}

// Starts a registered routine by name with the index of the product shown. Pass refresh_after when
// the routine may change what the card displays, so that pole_ref reads it again.
void ProductCard::run(const char* name, bool refresh_after) {
  shell::lib::run_or_tell(cx_, name, {Value(view_.indeks, 0)});
  if (refresh_after) pole_ref();
}

// Gives an empty text when no line edit has this name, so a misspelt name shows up as a blank
// value and not as an error.
std::string ProductCard::text_of(const char* name) const {
  if (auto* b = findChild<QLineEdit*>(name)) return b->text().toStdString();
  return {};
}

// Accepts the decimal comma: "12,50" is turned into "12.50" before it is converted. Read numeric
// fields through this method and not through text_of.
double ProductCard::number_of(const char* name) const {
  std::string t = text_of(name);
  for (char& c : t)
    if (c == ',') c = '.';
  return text::val(t);
}

// setText does not emit textEdited, so prices written here do not start typed_net or typed_gross.
// An unknown name is ignored.
void ProductCard::put(const char* name, const std::string& value) {
  if (auto* b = findChild<QLineEdit*>(name)) b->setText(q(value));
}

// The one way to refresh the card. It replaces view_ as a whole, so changes made to view_ by hand,
// as in zero, last only until the next call.
void ProductCard::pole_ref() {
  view_ = catalogue::pole_ref(cx_, kind_);
  fill();
  // release() waits for the next turn of the event loop. pole_ref also runs inside the constructor
  // and inside button handlers, and these finish first.
  if (view_.merged) QTimer::singleShot(0, this, [this] { release(); });
}

// Copies view_ into the widgets, with filling_ raised so that typed_net and typed_gross return at
// once. It must not return early, or the price fields would stop recalculating.
void ProductCard::fill() {
  filling_ = true;
  setWindowTitle(q(view_.caption));
  ui_->lab_stan->setText(q("Stan - magazyn: " + dec(trade::var_num(cx_, "mag_akt", 1), 0)));
  // A fixed asset reuses the same three fields under other labels, and hides the trade status
  // boxes and the second margin.
  const bool fa = view_.fixed_asset;
  ui_->lbl_indeks->setText(fa ? "Num.NYF" : "Indeks");
  ui_->lbl_kod_prod->setText(fa ? QString::fromUtf8("Num.ewidenc.") : "Oznaczenie");
  ui_->lbl_kod_dostaw->setText(fa ? "Numer OT" : "Ozn.dostaw.");
  for (QWidget* w :
       std::initializer_list<QWidget*>{ui_->ch_us, ui_->ch_bub, ui_->ch_prom, ui_->ch_rab,
                                       ui_->ch_zmc, ui_->ch_blocen, ui_->pole_mar, ui_->lbl_mar})
    w->setVisible(!fa);
  ui_->lab_mr->hide();
  fill_product();
  ui_->lab_dod1->setText(q(view_.season.first));
  ui_->lab_dod2->setText(q(view_.season.second));
  ui_->lab_vat->setText(q(view_.vat_note));
  ui_->lab_rab->setText(q(view_.discount_note));
  ui_->lab_rab->setVisible(!view_.discount_note.empty());
  ui_->lab_rej->setText(q(view_.registered));
  ui_->lab_upd->setText(q(view_.corrected));
  ui_->lab_opak->setText(q(view_.packaging));
  // Currency section.
  const CurrencyView& c = view_.currency;
  ui_->lab_infd->setText(q(c.info));
  ui_->lab_d_rej->setText(q(c.created));
  ui_->lab_d_upd->setText(q(c.changed));
  put("pole_cd_t", dec(c.cenat, 2));
  put("pole_cd_h", dec(c.cenah, 2));
  put("pole_cd_r", dec(c.cenar, 2));
  put("pole_wd_t", trim(c.waluta));
  put("pole_wd_h", trim(c.waluta_h));
  put("pole_wd_r", trim(c.waluta_r));
  put("pole_taryfa", trim(c.taryfa));
  put("pole_taryfa_opis", trim(c.tariff_text));
  ui_->pole_clo->setText(q(dec(c.duty, 2)));
  ui_->pole_akc->setText(q(dec(c.excise, 2)));
  ui_->pole_pod->setText(q(dec(c.border, 2)));
  // Exactly one of the two price labels is red and bold, depending on whether the currency price
  // applies.
  auto emphasis = [](QLabel* l, bool on) {
    l->setStyleSheet(on ? "color: red; font-weight: bold;" : "");
  };
  emphasis(ui_->lbl_cenas, !c.currency_applies);
  emphasis(ui_->lab_dew, c.currency_applies);
  // Stock card.
  ui_->lab_kart->setText(q(view_.card_note));
  ui_->lab_mr->setText(q(view_.margin));
  ui_->lab_mr->setVisible(!view_.margin.empty());
  put("pole_stan", dec(view_.stan, 3));
  put("pole_stan_dp", dec(view_.stan_dp, 3));
  put("pole_cenas", dec(view_.cenas, 2));
  put("pole_cenab", dec(view_.cenab, 2));
  put("pole_cenar", dec(view_.cenar, 2));
  put("pole_lok", view_.lokal);
  put("pole_lok_rez", view_.lokal_rez);
  put("pole_stmi", dec(view_.stan_min, 3));
  put("pole_stma", dec(view_.stan_max, 3));
  put("pole_stmw", dec(view_.stan_opt, 3));
  put("pole_tpz", view_.typ_zam);
  // The same fields carry different meanings when class labels apply, so the captions change and
  // the two boxes ch_taut and ch_saut disappear.
  ui_->l_max->setText(view_.class_labels ? "Zapas max." : "Stan max.");
  ui_->l_min->setText(view_.class_labels ? "Zapas zab." : "Stan min.");
  ui_->ch_taut->setVisible(!view_.class_labels);
  ui_->ch_saut->setVisible(!view_.class_labels);
  put("pole_odz", view_.branches);
  // The summary separates its lines with carriage returns, which are turned into newlines for the
  // text box.
  ui_->pole_info->setPlainText(q(view_.summary.text).replace('\r', '\n'));
  put("pole_zam", dec(view_.summary.orders_wz, 2));
  put("pole_ser", dec(view_.reservations.service, 2));
  put("pole_spd", dec(view_.reservations.awaiting, 2));
  // Needs both the 'D' right and something awaiting; zero switches the button off again once the
  // amount is released.
  ui_->bt_zero->setEnabled(has_right(cx_, 'D') && view_.reservations.awaiting != 0);
  // survey leaves this button disabled, and this line is where it comes back after the next
  // refresh, provided neither editing state is on.
  ui_->bt_all->setEnabled(!editing_ && !editing_currency_);
  ui_->bt_cs->setStyleSheet(view_.special_prices ? "background: green;" : "");
  ui_->bt_opa->setStyleSheet(view_.packaging_levels ? "background: green;" : "");
  // Picture.
  const QString pic = q(view_.picture);
  const QString path = q(picture_path());
  // A picture may be recorded while its file is gone. The label is then emptied and the open
  // button disabled.
  const bool exists = !pic.isEmpty() && QFile::exists(path);
  ui_->img_pic->setPixmap(exists ? QPixmap(path) : QPixmap());
  ui_->bt_hyp->setEnabled(exists);
  if (!view_.fixed_asset) draw_graph();
  filling_ = false;
}

// Fills the fields that come straight from the CN record. Without a product the two lambdas give
// an empty text and 0, so the form is blanked without reading the table.
void ProductCard::fill_product() {
  store::Session& s = *cx_.session;
  const bool any = view_.has_product;
  auto t = [&](const char* f) { return any ? trim(txt(s, "CN", f)) : std::string(); };
  auto n = [&](const char* f) { return any ? num(s, "CN", f) : 0.0; };
  const std::string uzup = text::pad_right(t("uzup"), 10);
  put("pole_indeks", any ? text::str(n("indeks"), 8) : "");
  put("pole_nazwa", t("nazwa"));
  put("pole_nazwa_brd", t("nazwa_brd"));
  put("pole_kod_prod", t("kod_prod"));
  put("pole_fl", trim(text::substr(uzup, 1, 1)));
  put("pole_kod_dostaw", t("kod_dostaw"));
  put("pole_jedn_miary", t("jedn_miary"));
  put("pole_jedn_m2", t("jedn_m2"));
  put("pole_pkwiu", t("pkwiu"));
  put("pole_vat", dec(n("vat"), 0));
  put("pole_dostawca", dec(n("dostawca"), 0));
  ui_->pole_dostawca_opis->setText(q(view_.supplier_name));
  put("pole_producent", t("producent"));
  put("pole_gr", text::substr(uzup, 2, 2));
  put("pole_kmr", t("kod_nc"));
  // findData gives -1 for a key that is not in the list, and index -1 leaves the combo box with
  // nothing selected.
  const int kat = ui_->pole_kat->findData(q(t("kat_tow")));
  ui_->pole_kat->setCurrentIndex(kat);
  put("pole_kt", t("kat_1"));
  put("pole_kolor", t("status_5"));
  for (int i = 1; i <= 6; ++i) {
    const std::string f = "info_" + std::to_string(i);
    put(("pole_" + f).c_str(), t(f.c_str()));
  }
  put("pole_gwar", dec(n("gwar"), 0));
  put("pole_kgo", dec(n("kwota_kgo"), 2));
  put("pole_waga", dec(n("waga"), 4));
  put("pole_pap", dec(n("wag_op_pa"), 3));
  put("pole_drew", dec(n("wag_op_dr"), 3));
  put("pole_plas", dec(n("wag_op_op"), 3));
  put("pole_inn", dec(n("wag_op_in"), 3));
  put("sug_nar", dec(n("marza"), 3));
  put("pole_mar", dec(n("marza_2"), 3));
  ui_->pole_mar->setStyleSheet(n("marza_2") > 0 ? "color: red; font-weight: bold;" : "");
  put("pole_kod_zam", t("zamiennik"));
  put("pole_typ_zam", t("kod_zam"));
  // The stock box has no column of its own: it is ticked when the substitute type kod_zam holds
  // "!!!".
  ui_->ch_stock->setChecked(t("kod_zam") == "!!!");
  ui_->ch_zestaw->setChecked(view_.kit);
  // One column feeds two boxes. Any non-blank status_6 ticks ch_blok, and the value "S" ticks
  // ch_seria as well.
  const std::string s6 = t("status_6");
  ui_->ch_seria->setChecked(s6 == "S");
  ui_->ch_blok->setChecked(!s6.empty());
  ui_->ch_us->setChecked(view_.service);
  QFont f = ui_->ch_us->font();
  f.setBold(view_.service);
  f.setPointSize(view_.service ? 14 : 9);
  ui_->ch_us->setFont(f);
  // The four boxes below share the single letter in status_1, so at most one of them is ticked on
  // loading. status_box keeps them exclusive while the user edits.
  const std::string s1 = t("status_1");
  ui_->ch_bub->setChecked(s1 == "B");
  ui_->ch_prom->setChecked(s1 == "P");
  ui_->ch_rab->setChecked(s1 == "V");
  ui_->ch_blocen->setChecked(s1 == "M");
  ui_->ch_blocen->setStyleSheet(s1 == "M" ? "color: red; font-weight: bold;" : "");
  ui_->ch_zmc->setChecked(t("status_2") == "T");
  ui_->ch_licz->setChecked(t("blok_licz") == "T");
  ui_->ch_saut->setChecked(t("blok_min") == "T");
  ui_->ch_taut->setChecked(t("blok_typ") == "T");
  ui_->ch_znacznik->setChecked(n("znacznik") == 1);
  put("d_od", dec(n("dod_d_od"), 0));
  put("m_od", dec(n("dod_m_od"), 0));
  put("d_do", dec(n("dod_d_do"), 0));
  put("m_do", dec(n("dod_m_do"), 0));
  put("pole_stmi2", dec(n("dod_min"), 3));
  put("pole_stma2", dec(n("dod_max"), 3));
  const std::string s3 = t("status_3");
  ui_->lab_op->setVisible(s3 == "1" || s3 == "2" || s3 == "3");
  const Value reg = any ? trade::val(s, "CN", "data_rej") : Value();
  ui_->lab_data->setText(q("Kartotekę założono dnia: " +
                           (reg.is_date() && !reg.date().empty() ? text::dtoc(reg.date()) : "")));
  // Kit controls.
  QRadioButton* opts[] = {ui_->opc_k, ui_->opc_p, ui_->opc_d};
  // All three are cleared with exclusivity off, so the choice of the previous product does not
  // remain when this one is no kit or has another kind.
  for (QRadioButton* o : opts) {
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(true);
    o->setEnabled(view_.kit);
  }
  if (view_.kit) {
    if (view_.kit_kind == 'K') opts[0]->setChecked(true);
    if (view_.kit_kind == 'P') opts[1]->setChecked(true);
    if (view_.kit_kind == 'D') opts[2]->setChecked(true);
  }
  // set_browsing enables this button without regard to the product, so callers run pole_ref after
  // it to apply the kit conditions here.
  ui_->bt_zest->setEnabled(view_.kit && view_.kit_kind != 'D' && !editing_ && !editing_currency_);
  ui_->ch_seria->setEnabled(editing_ && view_.kit);
}

// Switches the buttons between viewing and editing. Both correction buttons go off together, which
// keeps the user from entering one editing state while the other is on. Which save button comes on
// depends on the flags, so set these first.
void ProductCard::set_browsing(bool on) {
  ui_->bt_pop->setEnabled(on);
  ui_->bt_pop2->setEnabled(on);
  ui_->bt_zap->setEnabled(!on && editing_);
  ui_->bt_zap2->setEnabled(!on && editing_currency_);
  for (const char* n : kWindowButtons) findChild<QWidget*>(n)->setEnabled(on);
  for (const char* n : kClassButtons) findChild<QWidget*>(n)->setEnabled(!on && editing_);
  for (int i = 0; i <= 3; ++i)
    findChild<QWidget*>(q("bt_" + std::to_string(i)))->setEnabled(!on && editing_);
  ui_->bt_tar->setEnabled(!on && editing_currency_);
}

// Applies the user's rights to the product fields. Passing false locks all of them whatever the
// rights, as zapisz does after saving.
void ProductCard::set_editable(bool on) {
  const bool d = has_right(cx_, 'D');
  for (const char* n : kEditableByAll) findChild<QLineEdit*>(n)->setReadOnly(!on);
  for (const char* n : kEditableByD) findChild<QLineEdit*>(n)->setReadOnly(!(on && d));
  // The ninth character of std_param, when it is '1', locks the product code even for holders of
  // 'D'. The length is tested first, so a shorter parameter means no lock.
  const bool code_locked =
      trade::var_text(cx_, "std_param").size() >= 9 && trade::var_text(cx_, "std_param")[8] == '1';
  ui_->pole_kod_prod->setReadOnly(!(on && d && !code_locked));
  for (const char* n : kBoxesByAll) findChild<QCheckBox*>(n)->setEnabled(on);
  for (const char* n : kBoxesByD) findChild<QCheckBox*>(n)->setEnabled(on && d);
  ui_->ch_seria->setEnabled(on && ui_->ch_zestaw->isChecked());
  ui_->pole_kat->setEnabled(on);
}

void ProductCard::popraw() {
  editing_ = true;
  set_editable(true);
  set_browsing(false);
}

// Collects the product form for save_card without changing anything. Numbers go through number_of,
// so a decimal comma is accepted, and blank texts are passed on as they stand.
CardForm ProductCard::read_form() const {
  CardForm f;
  f.indeks = text::val(text_of("pole_indeks"));
  f.nazwa = text_of("pole_nazwa");
  f.nazwa_brd = text_of("pole_nazwa_brd");
  f.kod_prod = text_of("pole_kod_prod");
  f.kod_dostaw = text_of("pole_kod_dostaw");
  f.jedn_miary = text_of("pole_jedn_miary");
  f.jedn_m2 = text_of("pole_jedn_m2");
  f.pkwiu = text_of("pole_pkwiu");
  f.producent = text_of("pole_producent");
  f.vat = number_of("pole_vat");
  f.dostawca = number_of("pole_dostawca");
  f.znacznik = ui_->ch_znacznik->isChecked();
  f.zestaw = ui_->ch_zestaw->isChecked();
  f.seria = ui_->ch_seria->isChecked();
  // 0 stands for no kind chosen, as when the product is not a kit.
  f.typ_zest = ui_->opc_k->isChecked()   ? 'K'
               : ui_->opc_p->isChecked() ? 'P'
               : ui_->opc_d->isChecked() ? 'D'
                                         : 0;
  // The array counts from 0 and the fields from 1, so info[0] comes from pole_info_1 and info[5]
  // from pole_info_6.
  for (int i = 0; i < 6; ++i) f.info[i] = text_of(("pole_info_" + std::to_string(i + 1)).c_str());
  f.fl = text_of("pole_fl");
  f.gr = text_of("pole_gr");
  f.kat_tow = ui_->pole_kat->currentData().toString().toStdString();
  f.gwar = number_of("pole_gwar");
  f.saut = ui_->ch_saut->isChecked();
  f.taut = ui_->ch_taut->isChecked();
  f.licz = ui_->ch_licz->isChecked();
  f.zamiennik = text_of("pole_kod_zam");
  f.kod_zam = text_of("pole_typ_zam");
  f.marza = number_of("sug_nar");
  f.marza_2 = number_of("pole_mar");
  f.stock = ui_->ch_stock->isChecked();
  f.d_od = static_cast<int>(number_of("d_od"));
  f.m_od = static_cast<int>(number_of("m_od"));
  f.d_do = static_cast<int>(number_of("d_do"));
  f.m_do = static_cast<int>(number_of("m_do"));
  f.dod_min = number_of("pole_stmi2");
  f.dod_max = number_of("pole_stma2");
  f.waga = number_of("pole_waga");
  f.pap = number_of("pole_pap");
  f.drew = number_of("pole_drew");
  f.plas = number_of("pole_plas");
  f.inn = number_of("pole_inn");
  f.kgo = number_of("pole_kgo");
  f.bub = ui_->ch_bub->isChecked();
  f.prom = ui_->ch_prom->isChecked();
  f.rab = ui_->ch_rab->isChecked();
  f.blocen = ui_->ch_blocen->isChecked();
  f.zmc = ui_->ch_zmc->isChecked();
  f.blok = ui_->ch_blok->isChecked();
  f.kolor = text_of("pole_kolor");
  f.usluga = ui_->ch_us->isChecked();
  f.kmr = text_of("pole_kmr");
  f.kt = text_of("pole_kt");
  f.cenas = number_of("pole_cenas");
  f.cenab = number_of("pole_cenab");
  f.cenar = number_of("pole_cenar");
  f.lokal = text_of("pole_lok");
  f.lokal_rez = text_of("pole_lok_rez");
  f.stan_min = number_of("pole_stmi");
  f.stan_max = number_of("pole_stma");
  f.stan_opt = number_of("pole_stmw");
  // Padded to three characters because a class letter is known by its position: "A" is passed on
  // as "A  ".
  f.typ_zam = text::pad_right(text_of("pole_tpz"), 3);
  return f;
}

void ProductCard::zapisz() {
  if (!editing_) return;
  if (!save_card(cx_, read_form())) {
    if (cx_.dialogs) cx_.dialogs->tell("Nie udało się, spróbuj ponownie...", "Błąd...");
    pole_ref();
    return;
  }
  // The flag falls before set_browsing and pole_ref, because both use it to decide which buttons
  // are enabled. pole_ref comes last and narrows the buttons to what the product allows.
  editing_ = false;
  set_editable(false);
  set_browsing(true);
  pole_ref();
}

// The right is tested here because set_browsing enables bt_pop2 for all users. Only the currency
// fields are unlocked; the product fields stay read-only.
void ProductCard::popraw2() {
  if (!has_right(cx_, 'D')) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Przykro mi, poproś dyspozytora by zmienił ceny...", "Nic z tego...", 4);
    return;
  }
  editing_currency_ = true;
  for (const char* n : kCurrencyFields) findChild<QLineEdit*>(n)->setReadOnly(false);
  set_browsing(false);
}

// Stores the currency fields under the index of the product loaded in view_. The check at the top
// makes a call outside currency editing do nothing.
void ProductCard::zapisz2() {
  if (!editing_currency_) return;
  CurrencyRow r;
  r.cenat = number_of("pole_cd_t");
  r.cenah = number_of("pole_cd_h");
  r.cenar = number_of("pole_cd_r");
  r.waluta = text_of("pole_wd_t");
  r.waluta_h = text_of("pole_wd_h");
  r.waluta_r = text_of("pole_wd_r");
  r.taryfa = text_of("pole_taryfa");
  save_currency_row(cx_, view_.indeks, r);
  editing_currency_ = false;
  for (const char* n : kCurrencyFields) findChild<QLineEdit*>(n)->setReadOnly(true);
  set_browsing(true);
  // CN is made the current area again before the reload.
  cx_.session->select("CN");
  pole_ref();
}

// First of two steps: opens the available stock field for typing. zap stores the value and closes
// the field again.
void ProductCard::akt() {
  ui_->pole_stan_dp->setReadOnly(false);
  ui_->bt_save->setEnabled(true);
  ui_->pole_stan_dp->setFocus(Qt::OtherFocusReason);
}

// Writes only after a yes; without a dialog service nothing is written. In all cases the field is
// locked again and pole_ref puts back the stored figure, so a refused change vanishes from the
// screen.
void ProductCard::zap() {
  if (cx_.dialogs && cx_.dialogs->ask_yes_no("Czy jesteś przekonany o słuszności tego kroku?",
                                             "Drobne pytanko..."))
    set_available_stock(cx_, view_.indeks, number_of("pole_stan_dp"));
  ui_->pole_stan_dp->setReadOnly(true);
  ui_->bt_save->setEnabled(false);
  pole_ref();
}

// Releases the awaiting quantity after a yes and adjusts the card by hand instead of reloading it.
// With 7 available and 3 released, the fields show 10.000 available and 0.00 awaiting.
void ProductCard::zero() {
  if (!cx_.dialogs || !cx_.dialogs->ask_yes_no("Czy jesteś przekonany o słuszności tego kroku?",
                                               "Drobne pytanko..."))
    return;
  const double sum = release_awaiting(cx_, view_.indeks);
  view_.reservations.awaiting = 0;
  put("pole_spd", dec(0, 2));
  ui_->bt_zero->setEnabled(false);
  view_.stan_dp += sum;
  put("pole_stan_dp", dec(view_.stan_dp, 3));
}

// Gives an empty path when view_ has no picture or the record's pic_file is blank. The name is
// read from CN, so the table must stand on the product shown. With no folder configured, the bare
// name is used.
std::string ProductCard::picture_path() const {
  if (view_.picture.empty()) return {};
  const std::filesystem::path folder =
      shell::settings::native_folder(cx_, text::alltrim(trade::var_text(cx_, "std_pic_pth")));
  const std::string name = trim(txt(*cx_.session, "CN", "pic_file"));
  if (name.empty()) return {};
  const std::filesystem::path p =
      folder.empty() ? std::filesystem::path(name) : shell::settings::file_in(folder, name);
  return p.string();
}

bool ProductCard::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ui_->img_pic && e->type() == QEvent::MouseButtonRelease) {
    // Acts on release, not on press, and returns true so that the event goes no further. Events of
    // other widgets pass to the base class.
    choose_picture();
    return true;
  }
  return ui::Window::eventFilter(watched, e);
}

void ProductCard::choose_picture() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "CN") || s.eof("CN") || !cx_.dialogs) return;
  // The record number is kept across the dialogs and go returns to it, so the name is written to
  // this product even if the table was moved meanwhile.
  const uint32_t rec = s.recno("CN");
  const std::string current = picture_path();
  std::error_code ec;
  if (!current.empty() && std::filesystem::exists(current, ec) &&
      !cx_.dialogs->ask_yes_no("Czy rzeczywiście chcesz zmienić zdjęcie?", "Na pewno?!"))
    return;
  ui::FileRequest r;
  r.title = "Wskaż plik";
  r.file_label = "Wskaż plik";
  r.accept_label = "To ten plik";
  r.filter = "Obrazy (*.png *.jpg *.jpeg *.bmp *.gif);;Wszystkie (*)";
  const auto chosen = cx_.dialogs->choose_file(r);
  s.go(rec, "CN");
  // A cancelled file dialog gives an empty name, which is written too and so takes the picture off
  // the product.
  const std::string name = chosen ? text::left(chosen->filename().string(), 20) : std::string();
  {
    // The name is written only if the record lock was obtained. The block ends the lock before the
    // flush and the reload.
    trade::RecordLock lock(s, "CN");
    if (lock.held()) s.replace("CN", {{"pic_file", Value(name)}});
  }
  s.flush();
  pole_ref();
}

// Trades values with get_tr through two global variables: they are loaded from the fields and read
// back afterwards. A blank number leaves the fields alone. The choice lives only in the form until
// zapisz2 stores it.
void ProductCard::tariff() {
  trade::set_var(cx_, "glob_numer", Value(text_of("pole_taryfa")));
  trade::set_var(cx_, "glob_opis_1", Value(text_of("pole_taryfa_opis")));
  // Brings back the current work area on leaving, whatever area get_tr selects.
  store::AreaGuard guard(*cx_.session);
  shell::lib::run_or_tell(cx_, "get_tr");
  const std::string picked = trade::var_text(cx_, "glob_numer");
  if (trim(picked).empty()) return;
  put("pole_taryfa", trim(picked));
  put("pole_taryfa_opis", trim(trade::var_text(cx_, "glob_opis_1")));
}

// Replaces the summary text with the survey's result. The button stays off afterwards, until fill
// enables it or set_browsing returns to viewing.
void ProductCard::survey() {
  ui_->bt_all->setEnabled(false);
  const std::string text =
      stock_survey(cx_, view_.indeks, text_of("pole_kod_prod"), text_of("pole_jedn_miary"));
  ui_->pole_info->setPlainText(q(text).replace('\r', '\n'));
}

void ProductCard::prev() {
  store::Session& s = *cx_.session;
  s.skip(-1, "CN");
  // Stepping back from the first record reaches the beginning-of-file state, so the table is put
  // on its first record again before the reload.
  if (s.bof("CN")) s.go_top("CN");
  pole_ref();
}

void ProductCard::next() {
  cx_.session->skip(1, "CN");
  pole_ref();
}

// Redraws only the graph, without reloading the card. kind_ is kept, so later calls of pole_ref
// use the chosen period too. A kind other than "D" or "T" lights the bt_m button.
void ProductCard::period(const QString& kind) {
  kind_ = kind.toStdString();
  for (QPushButton* b : {ui_->bt_d, ui_->bt_t, ui_->bt_m}) b->setStyleSheet("background: yellow;");
  QPushButton* chosen = kind_ == "D" ? ui_->bt_d : kind_ == "T" ? ui_->bt_t : ui_->bt_m;
  chosen->setStyleSheet("background: green;");
  pole_graf();
}

void ProductCard::pole_graf() {
  // The book stock stays 0 when MG is closed or has no record for the index. The guard in the
  // inner block restores the work area before the turnover is read.
  double book = 0;
  store::Session& s = *cx_.session;
  if (trade::is_open(s, "MG")) {
    store::AreaGuard g(s);
    if (trade::seek_index(s, "MG", view_.indeks)) book = num(s, "MG", "stan");
  }
  view_.graph = turnover_graph(cx_, view_.indeks, book, kind_, cx_.clock().now().date());
  draw_graph();
}

// Rebuilds the graph from view_.graph by deleting the old frames and creating new ones, so it can
// be called any number of times.
void ProductCard::draw_graph() {
  for (auto& f : shapes_) delete f.data();
  shapes_.clear();
  QWidget* area = ui_->graph_area;
  // The first drawing happens in the constructor, before the area has been laid out, so its
  // minimum size serves as the lower limit.
  const int right = std::max(area->width(), area->minimumWidth());
  const int bottom = std::max(area->height(), area->minimumHeight());
  const Graph& g = view_.graph;
  auto shape = [&](int x, int h, int w, const char* colour, const char* kind) {
    auto* f = new QFrame(area);
    f->setObjectName(kind);
    // Qt measures y downwards, so bottom - h makes the bars stand on the lower edge.
    f->setGeometry(x, bottom - h, w, h);
    f->setStyleSheet(QString("background: %1;").arg(colour));
    // A child added to a parent that is already visible stays hidden until show is called.
    f->show();
    shapes_.emplace_back(f);
  };
  for (int n = 1; n <= 30; ++n) {
    // Periods run from right to left, 20 pixels apart, until 30 are drawn or the left margin is
    // reached. In an area 300 wide, period 14 lands at x = 20, and period 15 would land at 0, so
    // drawing stops after 14.
    const int x = right - 20 * n;
    if (x < 15) break;
    const GraphPeriod& p = g.periods[n - 1];
    // The stock bar is created first, and the narrower receipts and issues bars lie on top of it.
    // All three use the same maximum, so their heights compare directly.
    shape(x, bar_height(p.average, g.maximum), 15, "cyan", "stock");
    shape(x + 3, bar_height(p.receipts, g.maximum), 5, "green", "receipts");
    shape(x + 7, bar_height(p.issues, g.maximum), 5, "red", "issues");
    auto* tick = new QFrame(area);
    tick->setObjectName("tick");
    tick->setGeometry(x + 7, n % 5 == 0 ? -1 : 0, 2, n % 5 == 0 ? 8 : 3);
    tick->setToolTip(q(" -" + std::to_string(n) + " "));
    shapes_.emplace_back(tick);
  }
  // The unit comes from the form field, so fill_product must have run first. A blank unit becomes
  // "szt.", and a maximum of 12.5 then reads "12.5 szt.".
  const std::string unit = trim(text_of("pole_jedn_miary"));
  ui_->lab_max_graf->setText(
      g.maximum > 0 ? q(trim(text::str(g.maximum, 20, 1)) + " " + (unit.empty() ? "szt." : unit))
                    : QString());
}

// Picks the stock bars out of the shapes by the object name draw_graph gave them, as pairs of x
// and height, starting from the rightmost.
std::vector<std::pair<int, int>> ProductCard::stock_bars() const {
  std::vector<std::pair<int, int>> out;
  for (const auto& f : shapes_)
    if (f && f->objectName() == "stock") out.emplace_back(f->x(), f->height());
  return out;
}

// Gross is net times (100 + VAT) / 100, rounded to 2 decimals: 100 at 23 gives 123.00. A negative
// rate counts as 0.
void ProductCard::typed_net() {
  if (filling_) return;
  const double vat = std::max(0.0, number_of("pole_vat"));
  put("pole_cenab", dec(trade::r2(number_of("pole_cenas") * (100 + vat) / 100), 2));
}

// The reverse of typed_net: 123 gross at 23 gives 100.00 net. With the rate held at 0 or more, the
// divisor is never below 100.
void ProductCard::typed_gross() {
  if (filling_) return;
  const double vat = std::max(0.0, number_of("pole_vat"));
  put("pole_cenas", dec(trade::r2(number_of("pole_cenab") * 100 / (100 + vat)), 2));
}

// Clears the boxes that may not stand beside the one just ticked. The table is not symmetric:
// ticking ch_zmc clears ch_prom, but ticking ch_prom leaves ch_zmc alone. A new status box needs
// its own row and a place in the other rows.
void ProductCard::status_box(const char* ticked) {
  static const std::pair<const char*, std::vector<const char*>> rules[] = {
      {"ch_bub", {"ch_prom", "ch_rab", "ch_blocen"}},
      {"ch_prom", {"ch_bub", "ch_rab", "ch_blocen"}},
      {"ch_rab", {"ch_prom", "ch_bub", "ch_blocen"}},
      {"ch_blocen", {"ch_prom", "ch_bub", "ch_rab"}},
      {"ch_zmc", {"ch_prom", "ch_rab", "ch_blocen"}},
      {"ch_blok", {"ch_prom", "ch_bub", "ch_rab"}}};
  for (const auto& [box, cleared] : rules)
    if (std::string(box) == ticked)
      for (const char* c : cleared) findChild<QCheckBox*>(c)->setChecked(false);
}

// Shows the card for the record CN stands on and returns once the window is closed. False means
// that there is no session or that CN is not open, and no window was created.
bool show_product_card(Context& cx) {
  if (!cx.session || !trade::is_open(*cx.session, "CN")) return false;
  ProductCard w(cx);
  if (cx.windows) cx.windows->adopt(&w);
  w.exec_modal();
  return true;
}

}  // namespace qel::catalogue
