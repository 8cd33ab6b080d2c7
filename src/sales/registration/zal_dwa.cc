/*
 * Divides one WPL record into two whose amounts and VAT, in the advance's own currency, add up to
 * the original. The arithmetic sits in split_parts, which the window's recount, the final write
 * and the run without windows share, so the boxes show the figures that get stored.
 * read_split_advance takes a snapshot at the opening; split_advance compares it with the record as
 * it stands under the lock and writes when the two agree. The registered routine runs the window
 * modally, or without windows splits at once by the first amount it is given.
 */
#include "sales/registration/zal_dwa.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "data/console/has_windows.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/windowless.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::num;
using trade::txt;

namespace {

double r2(double v) {
  return text::round_half(v, 2);
}

// A blank currency counts as the home one, and so does "ZLP". read_split_advance turns these into
// "PLN", which is why split_advance can test for that one text.
bool home(const std::string& w) {
  const std::string t = text::alltrim(w);
  return t.empty() || t == "PLN" || t == "ZLP";
}

std::string amount(double v) {
  return text::alltrim(text::str(v, 16, 2));
}

// The fields of one part: `part` of the advance's own amount `a1` and VAT
// `v1`, scaled from the record's values `before`.
trade::Fields part_fields(bool zl, bool zero, double a1, double v1, double part, double part_vat,
                          double kwota, double f_zal_vat) {
  trade::Fields f;
  // In the home currency both pairs of fields carry the same figures, and waluta is rewritten as
  // "PLN" even where the record had it blank or "ZLP".
  if (zl) {
    f = {{"waluta", Value("PLN")}, {"kwota", Value(part, 2)}, {"f_zal_vat", Value(part_vat, 2)}};
  } else {
    // The PLN value follows the part's share of the foreign amount: 250 out of 1000 gives 0.25, so
    // a kwota of 4300.00 becomes 1075.00. The test for 0 avoids a division by zero.
    const double share = a1 == 0 ? 0 : part / a1;
    // Without VAT in the currency the PLN VAT follows the amounts.
    const double vat_share = v1 != 0 ? part_vat / v1 : share;
    f = {{"kwota", Value(r2(kwota * share), 2)},
         {"f_zal_vat", Value(zero ? 0.0 : r2(f_zal_vat * vat_share), 2)}};
  }
  // The pair in the advance's own currency is written in both cases, since read_split_advance
  // takes a foreign advance's amounts from these two fields.
  f.emplace_back("kwota_dew", Value(part, 2));
  f.emplace_back("f_zal_vad", Value(zero ? 0.0 : part_vat, 2));
  return f;
}

}  // namespace

SplitAdvance read_split_advance(Context& cx, uint32_t rec) {
  SplitAdvance a;
  a.rec = rec;
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "WPL")) return a;
  trade::AreaGuard guard(cx);
  // Record 0 means no record. On each early return found stays false and the amounts stay 0, which
  // keeps the confirm button disabled and makes split_advance refuse.
  if (rec == 0 || !s.go(rec, "WPL") || s.eof("WPL")) return a;
  s.refresh_record("WPL");
  const std::string wl = text::alltrim(txt(s, "WPL", "waluta"));
  const bool zl = home(wl);
  a.found = true;
  a.currency = zl ? "PLN" : wl;
  a.amount = zl ? num(s, "WPL", "kwota") : num(s, "WPL", "kwota_dew");
  a.vat = zl ? num(s, "WPL", "f_zal_vat") : num(s, "WPL", "f_zal_vad");
  return a;
}

// The first part's VAT is rounded from the proportion and the second part takes what is left, so
// no grosz is lost. For 1230.00 with VAT 230.00 and a first part of 500.00: 500 / 1230 * 230 =
// 93.4959 gives 93.50, the rest is 730.00 and its VAT 136.50.
SplitParts split_parts(double a1, double v1, double a2) {
  SplitParts p;
  a2 = r2(a2);
  p.first_vat = a1 == 0 ? 0 : r2(a2 / a1 * v1);
  p.rest = r2(a1 - a2);
  p.rest_vat = r2(v1 - p.first_vat);
  // Both parts must be above zero, so a first part equal to the whole advance is refused (rest 0),
  // and so is any split of an advance of 0, where the rest turns negative. VAT may be 0 in either
  // part.
  p.valid = a2 > 0 && p.first_vat >= 0 && p.rest > 0 && p.rest_vat >= 0;
  return p;
}

bool split_advance(Context& cx, const SplitAdvance& seen, double a2) {
  a2 = r2(a2);
  const SplitParts p = split_parts(seen.amount, seen.vat, a2);
  if (!seen.found || !p.valid) return false;
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  if (!s.go(seen.rec, "WPL")) return false;
  // The lock comes before the refresh and the comparison. Comparing first would leave a moment in
  // which another station could change the record between the check and the write.
  trade::RecordLock lock(s, "WPL");
  if (!lock.held()) return false;
  s.refresh_record("WPL");
  const SplitAdvance now = read_split_advance(cx, seen.rec);
  s.go(seen.rec, "WPL");
  // The doubles are compared exactly: both sides were read from the same fields by
  // read_split_advance, so an unchanged record gives identical values.
  if (text::left(text::alltrim(txt(s, "WPL", "status")), 3) != "NEW" ||
      now.currency != seen.currency || now.amount != seen.amount || now.vat != seen.vat) {
    cx.dialogs->tell("Zaliczka została zmieniona na innym stanowisku...", "Nic z tego...", 4);
    return false;
  }
  const bool zl = seen.currency == "PLN";
  // In this case part_fields stores 0 in f_zal_vad, and for a foreign currency in f_zal_vat too,
  // in place of the computed share.
  const bool zero = text::alltrim(txt(s, "WPL", "vat_spec")) == "Z" && num(s, "WPL", "vat") == 0;
  // Read before anything is written, because both parts are scaled from the undivided values.
  // Taken after the first part was stored, they would be reduced twice.
  const double kwota = num(s, "WPL", "kwota"), f_zal_vat = num(s, "WPL", "f_zal_vat");
  // The field list comes from the table itself, so a column added to WPL later is carried into the
  // second part without a change here.
  trade::Fields copy;
  for (const store::FieldDef& fd : s.area("WPL")->table->fields())
    if (std::optional<Value> v = s.field("WPL", fd.name)) copy.emplace_back(fd.name, *v);
  const trade::Fields first =
      part_fields(zl, zero, seen.amount, seen.vat, a2, p.first_vat, kwota, f_zal_vat);
  const trade::Fields second =
      part_fields(zl, zero, seen.amount, seen.vat, p.rest, p.rest_vat, kwota, f_zal_vat);
  // The new record is made before the old one is touched: if the append fails, the advance still
  // holds its full amount.
  if (!s.append_blank("WPL")) return false;
  // The full copy goes in first and the second part's figures over it; in the other order the copy
  // would bring back the undivided amounts.
  s.replace("WPL", copy);
  s.replace("WPL", second);
  // The append left WPL on the new record, so the area must return to the original before the
  // first part is stored.
  s.go(seen.rec, "WPL");
  s.replace("WPL", first);
  s.flush();
  return true;
}

ZalDwaWindow::ZalDwaWindow(Context& cx, uint32_t rec, double first)
    : ui::Window(nullptr, {.close_box = false}),
      cx_(cx),
      adv_(read_split_advance(cx, rec)),
      preset_(first) {
  setObjectName("zal_dwa");
  setWindowTitle(QString::fromUtf8("Podział zaliczki na części"));
  set_escape_closes(true);
  auto* lay = new QGridLayout(this);
  auto* about = new QLabel(
      QString::fromUtf8("Zaliczka zostanie podzielona na dwie części. Pierwszą część określa "
                        "użytkownik natomiast druga część to różnica pomiędzy wartością "
                        "zaliczki a podaną kwotą"),
      this);
  about->setWordWrap(true);
  lay->addWidget(about, 0, 0, 1, 4);
  lay->addWidget(new QLabel(QString::fromUtf8("Kwota VAT-u"), this), 1, 3);
  const char* rows[] = {"Wartość zaliczki", "Pierwsza część", "Druga część"};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    lay->addWidget(new QLabel(QString::fromUtf8(rows[i]), this), i + 2, 0);
    for (const char* f : {"pole_kwota", "pole_wal", "pole_vat"}) {
      auto* b = new ui::TextBox(this);
      b->setObjectName(QString::fromStdString(f + n));
      b->setReadOnly(true);
      // The sixth character of the name picks the column: "pole_kwota" goes to 1, "pole_wal" to 2,
      // "pole_vat" to 3.
      lay->addWidget(b, i + 2, f[5] == 'k' ? 1 : f[5] == 'w' ? 2 : 3);
    }
  }
  ui::TextBox* first_box = box("pole_kwota2");
  first_box->setReadOnly(false);
  first_box->set_width_chars(12);
  const std::pair<const char*, const char*> buttons[] = {{"bt_ok", "Zatwierdzam podział zaliczki "},
                                                         {"bt_rez", "Rezygnacja"}};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(buttons[i].second), this);
    b->setObjectName(buttons[i].first);
    b->setAutoDefault(false);
    lay->addWidget(b, 5, i * 2, 1, 2);
  }
  for (int i = 1; i <= 3; ++i)
    box(("pole_wal" + std::to_string(i)).c_str())->set_value(adv_.currency);
  box("pole_kwota1")->set_value(amount(adv_.amount));
  box("pole_vat1")->set_value(amount(adv_.vat));
  first_box->set_value(amount(first));
  // textEdited reports the user's typing and not setText, so putting the point in place of the
  // comma does not call this handler again. For the same reason the constructor has to call
  // recount itself after filling the box.
  connect(first_box, &QLineEdit::textEdited, this, [this](const QString& t) {
    // A typed comma is the decimal point.
    if (t.contains(',')) box("pole_kwota2")->setText(QString(t).replace(',', '.'));
    recount();
  });
  connect(button("bt_ok"), &QPushButton::clicked, this, [this] { zatwierdzam(); });
  connect(button("bt_rez"), &QPushButton::clicked, this, [this] { reject(); });
  recount();
  set_front_control(first_box);
}

double ZalDwaWindow::typed() const {
  return r2(text::val(box("pole_kwota2")->value()));
}

// The state of bt_ok doubles as the result of the check: zatwierdzam reads it back instead of
// testing the parts again.
void ZalDwaWindow::recount() {
  const SplitParts p = split_parts(adv_.amount, adv_.vat, typed());
  box("pole_vat2")->set_value(amount(p.first_vat));
  box("pole_kwota3")->set_value(amount(p.rest));
  box("pole_vat3")->set_value(amount(p.rest_vat));
  button("bt_ok")->setEnabled(adv_.found && p.valid);
}

// Can be invoked without a click, hence the fresh recount and the test of the button. If the split
// is refused the window closes as rejected, since its snapshot may no longer match the record.
void ZalDwaWindow::zatwierdzam() {
  recount();
  if (!button("bt_ok")->isEnabled()) return;
  if (split_advance(cx_, adv_, typed()))
    accept();
  else
    reject();
}

void ZalDwaWindow::activated() {
  if (activations() == 1 && preset_ > 0 && ui::windowless()) zatwierdzam();
}

void register_zal_dwa(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "zal_dwa", [](Context& cx, A a) -> QWidget* {
    const Args args(a);
    return new ZalDwaWindow(cx, static_cast<uint32_t>(args.whole(0)), args.number(1));
  });
  // Returns true whether or not a split took place, so a caller has to read the advances again to
  // learn the outcome.
  r.add("zal_dwa", [](Context& cx, A a) -> Value {
    const Args args(a);
    const auto rec = static_cast<uint32_t>(args.whole(0));
    if (!data::has_windows()) {
      // Without the widgets: the first part given is confirmed when valid.
      const SplitAdvance adv = read_split_advance(cx, rec);
      if (args.number(1) > 0 && split_parts(adv.amount, adv.vat, args.number(1)).valid)
        split_advance(cx, adv, args.number(1));
      return Value(true);
    }
    ZalDwaWindow w(cx, rec, args.number(1));
    if (cx.windows) cx.windows->adopt(&w);
    w.exec_modal();
    return Value(true);
  });
}

}  // namespace qel::sales
