// The contract picker of one item (get_kone, "Kontrakty"): per contract
// code the remaining quantity of the item's delivery batches, and a row
// "brak kategorii" for the book stock no batch covers.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <map>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "platform/vars/var_store.h"
#include "shell/lib/not_built.h"
#include "stock/document/cursor_picker.h"
#include "stock/document/pickers.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

// Shows how one item's stock is spread over contract codes and hands the chosen contract back
// through the glob_knot variables. build_contract_list fills the temporary cursor K_TMP from the
// batches and the book stock, and the window lays its grid and detail boxes over that cursor.
// Moving in the grid refreshes the boxes, and take writes the current row to the variables that
// the caller reads after the window closes. The registered procedure get_kone forwards to the
// window class, so callers need only the name.
constexpr const char* kList = "K_TMP";

using ui::q;

class GetKone : public CursorPicker {
 public:
  GetKone(Context& cx, double ktr, const std::string& ktr_op, double ind)
      : CursorPicker(cx, kList, false) {
    setObjectName("get_kone");
    store::Session& s = *cx_.session;
    std::string caption = "Kontrakty - kontrahent: " + text::alltrim(ktr_op) + "  towar: ";
    if (trade::seek_index(s, "CN", ind))
      caption +=
          text::alltrim(trade::txt(s, "CN", "nazwa")) + " - " + trade::txt(s, "CN", "kod_prod");
    setWindowTitle(q(caption));
    // The cursor is filled before the grid and its columns are set up on it. The returned figure
    // is the book stock of the item, shown in pole_stan, and not a sum of the rows.
    const double stan = build_contract_list(cx_, ind);
    build({});
    ui::AliasGridSource& src = source();
    grid()->set_columns({src.column("stan", "Stan", 70), src.column("kontr_kat", "Kod kateg.", 70),
                         src.column("kontr_opis", "Opis", 200), src.column("kontr_nr", "ID", 50),
                         src.column("kontr_dt", "Data rej.", 80),
                         src.column("kontrahent", "Kontrahent", 60),
                         src.column("ktr_opis", "Opis", 120)});
    auto* details = new QGridLayout;
    // Each box takes two grid cells, the label at col and the read-only edit at col + 1. The
    // object names matter, since pole_pok and show_contractor reach the edits by them.
    auto box = [&](const char* name, const char* caption, int row, int col) {
      details->addWidget(new QLabel(QString::fromUtf8(caption), this), row, col);
      auto* e = new QLineEdit(this);
      e->setObjectName(name);
      e->setReadOnly(true);
      details->addWidget(e, row, col + 1);
      return e;
    };
    box("pole_stan", "Stan", 0, 0)->setText(q(text::alltrim(text::str(stan, 12, 3))));
    box("pole_kat", "Kod / Kategoria", 1, 0);
    box("pole_numer", "Numer kolejny", 1, 2);
    box("pole_dat", "Data utworzenia", 2, 0);
    box("pole_opis", "Opis", 2, 2);
    box("pole_ktr", "Kontrahent", 3, 0)->setText(q(text::str(ktr, 6)));
    auto* name = new QLineEdit(this);
    name->setObjectName("pole_ktr_opis");
    name->setReadOnly(true);
    details->addWidget(name, 3, 2);
    auto* pick = new QPushButton("?", this);
    pick->setObjectName("bts_o");
    details->addWidget(pick, 3, 3);
    body()->insertLayout(1, details);
    // The number on show is the starting value for get_ktr, and glob_odb is read back afterwards.
    // The choice changes only the contractor boxes: take does not pass it on.
    connect(pick, &QPushButton::clicked, this, [this] {
      trade::set_var(cx_, "glob_odb", Value(field("pole_ktr")->text().toDouble(), 0));
      shell::lib::run_or_tell(cx_, "get_ktr", {Value("O")});
      show_contractor(trade::var_num(cx_, "glob_odb"));
    });
    connect(grid(), &ui::GridView::row_changed, this, [this] { pole_pok(); });
    // A click on the row that is already current changes no row, so it is connected separately; it
    // brings back the row's own contractor after another was looked up with the "?" button.
    connect(grid(), &QAbstractItemView::clicked, this, [this] { pole_pok(); });
    add_method("pole_pok", [this](std::vector<Value>&) {
      pole_pok();
      return Value(true);
    });
    s.go_top(kList);
    pole_pok();
  }

 private:
  void pole_pok() {
    store::Session& s = *cx_.session;
    // With an empty list every box is blanked and the contractor becomes 0, so no details of an
    // earlier row remain.
    const bool row = !s.eof(kList);
    auto t = [&](const char* f) { return row ? trade::txt(s, kList, f) : std::string(); };
    field("pole_kat")->setText(q(t("kontr_kat")));
    field("pole_opis")->setText(q(t("kontr_opis")));
    field("pole_numer")->setText(row ? q(trade::int_text(trade::num(s, kList, "kontr_nr"))) : "");
    const Value dt = row ? trade::val(s, kList, "kontr_dt") : Value(Date());
    field("pole_dat")->setText(q(dt.is_date() && !dt.date().empty() ? text::dtoc(dt.date()) : ""));
    const double ktr = row ? trade::num(s, kList, "kontrahent") : 0;
    field("pole_ktr")->setText(q(text::str(ktr, 6)));
    show_contractor(ktr);
  }

  void show_contractor(double ktr) {
    store::Session& s = *cx_.session;
    field("pole_ktr")->setText(q(text::str(ktr, 6)));
    store::AreaGuard guard(s);
    // The key is the number right-aligned to six places, so 42 is sought as four blanks and "42".
    // A closed ODB is treated like a missing contractor and shows "nieznany".
    const bool found = trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(ktr, 6)));
    field("pole_ktr_opis")->setText(q(found ? trade::txt(s, "ODB", "nazwa") : "nieznany"));
  }

  // Without a current row the variables get an empty code, number 0 and an empty date, which
  // replaces whatever contract the caller had put there.
  void take() override {
    store::Session& s = *cx_.session;
    const bool row = trade::is_open(s, kList) && !s.eof(kList);
    trade::set_var(cx_, "glob_knot",
                   Value(row ? trade::txt(s, kList, "kontr_kat") : std::string()));
    trade::set_var(cx_, "glob_knot_nr", Value(row ? trade::num(s, kList, "kontr_nr") : 0.0, 0));
    trade::set_var(cx_, "glob_knot_dt", row ? trade::val(s, kList, "kontr_dt") : Value(Date()));
  }
};

}  // namespace

// Rebuilds K_TMP from nothing on each call, closing the previous cursor first. Returns the item's
// stock from MG, or 0 when the item has no card there or the cursor cannot be created.
double build_contract_list(Context& cx, double ind) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  close_cursor(cx, kList);
  s.select(0);
  const store::Structure f = {{"KONTR_KAT", 'C', 7, 0}, {"KONTR_OPIS", 'C', 50, 0},
                              {"KONTR_NR", 'N', 8, 0},  {"KONTR_DT", 'D', 8, 0},
                              {"STAN", 'N', 12, 3},     {"KONTRAHENT", 'N', 6, 0},
                              {"KTR_OPIS", 'C', 20, 0}};
  if (!s.create_cursor(kList, f)) return 0;
  store::WorkArea* list = s.area(kList);
  // The index serves the seek in row_of and, as the active order, also sorts the finished list by
  // contract code.
  s.index_on(*list, "k_t1", "kontr_kat");
  s.set_order(*list, "k_t1");
  const double book = trade::seek_index(s, "MG", ind) ? trade::num(s, "MG", "stan") : 0;
  // One row per contract code, in the order the batches come.
  auto row_of = [&](const std::string& code) {
    // Whether the row is found or appended, row_of leaves K_TMP standing on it, and the callers
    // rely on that when they update stan next. The full comparison keeps a different code from
    // sharing the row.
    if (s.seek(*list, Value(code)) && trade::txt(s, kList, "kontr_kat") == code) return;
    s.append_blank(kList);
    s.replace(kList, {{"kontr_kat", Value(code)}});
    store::AreaGuard inner(s);
    // A blank code has no contract to look up, so its row keeps empty details; so does a code that
    // KNOT does not hold.
    if (code.find_first_not_of(' ') != std::string::npos && trade::is_open(s, "KNOT") &&
        trade::seek_in(s, "KNOT", 2, Value(code)) && trade::txt(s, "KNOT", "kontr_kat") == code)
      s.replace(kList, {{"kontr_opis", trade::val(s, "KNOT", "kontr_opis")},
                        {"kontr_nr", Value(trade::num(s, "KNOT", "kontr_nr"), 0)},
                        {"kontr_dt", trade::val(s, "KNOT", "kontr_dt")},
                        {"kontrahent", trade::val(s, "KNOT", "kontrahent")},
                        {"ktr_opis", trade::val(s, "KNOT", "ktr_opis")}});
  };
  double batches = 0;
  if (trade::is_open(s, "DSP") && trade::seek_index(s, "DSP", ind)) {
    // The loop stops at the first record of another item, so the order used in DSP must keep an
    // item's batches together.
    while (!s.eof("DSP") && trade::num(s, "DSP", "indeks") == ind) {
      const std::string code = trade::txt(s, "DSP", "kontr_kat");
      const double left = trade::num(s, "DSP", "stan");
      row_of(code);
      // Batches with the same code add up: A 5, B 3, A 2 gives A 7 and B 3, with batches at 10.
      s.replace(kList, {{"stan", Value(trade::num(s, kList, "stan") + left, 3)}});
      batches += left;
      s.skip(1, "DSP");
    }
  }
  // With a book stock of 12 and batches of 10, the remaining 2 go to the blank code. Batches
  // without a contract use that same row, so the 2 are added to theirs. If the batches reach or
  // exceed the book stock, nothing is added.
  if (batches < book) {
    // Seven blanks fill the width of KONTR_KAT, so the comparison in row_of can match a row that
    // blank-coded batches already made.
    row_of(std::string(7, ' '));
    s.replace(kList, {{"kontr_opis", Value("brak kategorii")},
                      {"stan", Value(trade::num(s, kList, "stan") + book - batches, 3)}});
  }
  s.go_top(kList);
  return book;
}

void register_get_kone(Registry& r) {
  ui::add_window_class(r, "get_kone", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // Arguments go by position: 1 is the contractor, 2 its name, 3 the item index. A missing one
    // or one of the wrong type becomes 0 or an empty text.
    auto n = [&](size_t i) { return i < a.size() && a[i].is_number() ? a[i].number() : 0.0; };
    const std::string op = a.size() > 2 && a[2].is_text() ? a[2].text() : std::string();
    return new GetKone(cx, n(1), op, n(3));
  });
  r.add("get_kone", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("get_kone"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::stock
