// The window "Pobieranie listy zakupów z pliku" over the model of
// read_plk.h: modal, without a close box, Esc closing it like "Rezygnacja".
// Acceptance writes into the stock window found by its handle zak_obj.
// Without a display DO read_plk builds it, runs its opening and leaves it
// open, so that its buttons are reached by their names.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <memory>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/decimal_comma.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/windowless.h"
#include "stock/import/read_lines.h"
#include "stock/import/read_plk.h"
#include "stock/window/m_rob_zak_window.h"
#include "trade/trade_env.h"
#include "ui_read_plk.h"

namespace qel::stock {

namespace {

using trade::num;
using trade::txt;

using ui::q;

// The value is formatted in a field of 16 characters and the padding trimmed, so 12.5 with two
// decimals reads "12.50" in labels and grid cells alike.
QString number(double v, int dec) {
  return q(text::alltrim(text::str(v, 16, dec)));
}

// An empty date gives an empty string, which fill_grids() tests for: an invoice without a reading
// date is listed as "nie".
QString shown_date(Date d) {
  return d.empty() ? QString() : q(text::dtoc(d));
}

// Every action follows one cycle: pull() copies the controls into model_, the model acts,
// show_model() writes its whole state back. The model holds the truth between actions; the
// controls only carry what was typed since the last refresh.
class ReadPlkWindow : public ui::Window {
 public:
  ReadPlkWindow(Context& cx, const std::string& kind)
      : ui::Window(nullptr, ui::WindowStyle{true, false, false, true}),
        cx_(cx),
        model_(cx),
        ui_(std::make_unique<Ui::ReadPlk>()) {
    ui_->setupUi(this);
    setObjectName("read_plk");
    set_escape_closes(true);
    for (QTableWidget* g : {ui_->Grid1, ui_->Grid2, ui_->Grid3, ui_->Grid4}) {
      g->setEditTriggers(QAbstractItemView::NoEditTriggers);
      g->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    ui::comma_is_point(ui_->pole_narzut);
    // The format letter and the currency code are as long as the model keeps
    // them, in ASCII; what else is typed is refused, not cut afterwards.
    ui_->pole_typ->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[!-~]?"), ui_->pole_typ));
    ui_->pole_wal->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[ -~]{0,3}"), ui_->pole_wal));
    // The handlers may be connected before the first refresh because they listen to clicked and
    // textEdited, which setChecked() and setText() do not emit. The grid handlers are held off by
    // filling_ instead.
    connect_controls();
    add_routines();
    model_.open(kind);
    show_model();
  }

  ReadPlk& model() { return model_; }

 private:
  // pull() must come first: show_model() rewrites the boxes from the model, so text not yet pulled
  // would be lost, and the action would work with old values. Closing comes last, once the model
  // has asked for it.
  template <class F>
  void run(F&& f) {
    pull();
    f();
    show_model();
    if (model_.closed) close();
  }

  void connect_controls() {
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { close(); });
    connect(ui_->Command2, &QPushButton::clicked, this,
            [this] { run([this] { model_.command2(); }); });
    connect(ui_->bt_read, &QPushButton::clicked, this,
            [this] { run([this] { model_.bt_read(); }); });
    connect(ui_->bt_rez, &QPushButton::clicked, this, [this] { run([this] { model_.bt_rez(); }); });
    connect(ui_->bt_del, &QPushButton::clicked, this, [this] { run([this] { model_.bt_del(); }); });
    connect(ui_->bt_kor, &QPushButton::clicked, this, [this] { run([this] { model_.bt_kor(); }); });
    connect(ui_->bt_akc, &QPushButton::clicked, this, [this] { accept_invoice(); });
    // These three boxes reach the model through its setters, because a change makes the model act.
    // That is why pull() leaves them out.
    connect(ui_->ch_aut, &QCheckBox::clicked, this,
            [this](bool on) { run([this, on] { model_.set_ch_aut(on); }); });
    connect(ui_->ch_deal, &QCheckBox::clicked, this,
            [this](bool on) { run([this, on] { model_.set_ch_deal(on); }); });
    connect(ui_->ch_licz, &QCheckBox::clicked, this,
            [this](bool on) { run([this, on] { model_.set_ch_licz(on); }); });
    // The format letter and the currency also go through setters at each keystroke and are not
    // read by pull(). textEdited fires for typing alone, so the refresh that follows does not call
    // the setter again.
    connect(ui_->pole_typ, &QLineEdit::textEdited, this,
            [this](const QString& t) { run([this, t] { model_.set_typ(t.toStdString()); }); });
    connect(ui_->pole_wal, &QLineEdit::textEdited, this,
            [this](const QString& t) { run([this, t] { model_.set_wal(t.toStdString()); }); });
    // Left, they show the model's capitals.
    for (QLineEdit* e : {ui_->pole_typ, ui_->pole_wal})
      connect(e, &QLineEdit::editingFinished, this, [this] { show_model(); });
    // The grid counts rows from 0 and the model from 1, so the top row is passed as 1. A move
    // within the same row, an emptied grid (row -1) and changes made while the grids are refilled
    // are ignored.
    connect(ui_->Grid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int old, int) {
              if (filling_ || row == old || row < 0) return;
              run([this, row] { model_.pole_pok(static_cast<uint32_t>(row + 1)); });
            });
    // The row is turned into an invoice number through invoices_, so it must lie within that list.
    // The string may be passed by reference: the list is cleared only by the refresh that run()
    // makes after the model has returned.
    connect(ui_->Grid2, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int old, int) {
              if (filling_ || row == old || row < 0 || row >= static_cast<int>(invoices_.size()))
                return;
              run([this, row] { model_.choose_invoice(invoices_[static_cast<size_t>(row)]); });
            });
  }

  // The routines take the same path as the buttons, so a caller without a display sees the same
  // refresh and closing.
  void add_routines() {
    // The value returned is true whatever the model did; the outcome has to be read from its
    // state. Only bt_akc below reports success.
    auto plain = [this](const char* name, void (ReadPlk::*fn)()) {
      add_method(name, [this, fn](std::vector<Value>&) {
        run([this, fn] { (model_.*fn)(); });
        return Value(true);
      });
    };
    plain("bt_read", &ReadPlk::bt_read);
    plain("bt_rez", &ReadPlk::bt_rez);
    plain("bt_del", &ReadPlk::bt_del);
    plain("bt_kor", &ReadPlk::bt_kor);
    plain("command2", &ReadPlk::command2);
    plain("pole_ref", &ReadPlk::pole_ref);
    add_method("bt_akc", [this](std::vector<Value>&) { return Value(accept_invoice()); });
    add_method("pole_pok", [this](std::vector<Value>& a) {
      // The row counts from 1 as in the model, so it is not shifted as a grid row is; without an
      // argument the first file is taken.
      const uint32_t row = a.empty() ? 1 : static_cast<uint32_t>(a[0].number());
      run([this, row] { model_.pole_pok(row); });
      return Value(true);
    });
  }

  // The stock window's controls take the header; it then saves the
  // document and shows its lines, as after any reading.
  bool accept_invoice() {
    pull();
    // No window registry and no stock window under this handle come to the same thing: the model
    // is asked with nullptr and decides itself.
    MRobZak* zak = cx_.windows ? cx_.windows->find_as<MRobZak>("zak_obj") : nullptr;
    bool done = false;
    if (!zak) {
      done = model_.bt_akc(nullptr);
    } else {
      // The stock window's own pull() comes before its desk is handed over and its push() after
      // the last change to it. push() runs also when the invoice was not taken.
      zak->pull();
      Desk& d = zak->desk();
      done = model_.bt_akc(&d);
      // The follow-up on the document's lines, saving and totals belongs to an accepted invoice
      // only.
      if (done) {
        lines_fix_kind(d);
        d.fun_zap_mag();
        d.totals();
        d.changed();
      }
      zak->push();
    }
    show_model();
    // The result is kept in a local variable, and a window marked for deletion on close is deleted
    // later by the event loop, so returning after close() is sound.
    if (model_.closed) close();
    return done;
  }

  // Controls the clerk may have typed into, back into the model.
  void pull() {
    ReadPlk& m = model_;
    m.pole_pth = ui_->pole_pth->text().toStdString();
    m.pole_tpl = ui_->pole_tpl->text().toStdString();
    // Text that is not a number, an empty box included, becomes 0 here and in the other numeric
    // boxes.
    m.pole_dst = ui_->pole_dst->text().trimmed().toDouble();
    m.pole_narzut = ui_->pole_narzut->text().trimmed().toDouble();
    m.pole_wal2 = ui_->pole_wal2->text().toUpper().toStdString();
    m.pole_deal = ui_->pole_deal->text().toStdString();
    m.pole_fl = ui_->pole_fl->text().toUpper().toStdString();
    m.pole_nr_cen = ui_->pole_nr_cen->text().trimmed().toDouble();
    QLineEdit* const p[] = {ui_->pole_p1, ui_->pole_p2, ui_->pole_p3, ui_->pole_p4, ui_->pole_p5};
    QLineEdit* const g[] = {ui_->pole_g1, ui_->pole_g2, ui_->pole_g3, ui_->pole_g4, ui_->pole_g5};
    for (size_t i = 0; i < 5; ++i) {
      m.pole_p[i] = p[i]->text().toStdString();
      m.pole_g[i] = g[i]->text().toUpper().toStdString();
    }
    m.ch_use = ui_->ch_use->isChecked();
    m.ch_dew = ui_->ch_dew->isChecked();
    m.ch_lok = ui_->ch_lok->isChecked();
    m.ch_vat = ui_->ch_vat->isChecked();
  }

  void show_model() {
    const ReadPlk& m = model_;
    // Text is set only where it differs, since setText() moves the cursor to the end and drops the
    // selection and the undo history.
    auto line = [&](QLineEdit* e, const std::string& t, bool editable) {
      // A box being typed keeps the clerk's text while it reads as the model's
      // ("eur" for EUR); the others show the model.
      const bool as_typed = e->hasFocus() && !e->isReadOnly() &&
                            (e == ui_->pole_typ || e == ui_->pole_wal) &&
                            e->text().trimmed().toUpper() == q(t);
      if (e->text() != q(t) && !as_typed) e->setText(q(t));
      e->setReadOnly(!editable);
    };
    const bool ed = m.editing;
    line(ui_->pole_pth, m.pole_pth, ed);
    // The template needs both conditions: tpl_read_only keeps it locked even while the other
    // fields are being edited.
    line(ui_->pole_tpl, m.pole_tpl, ed && !m.tpl_read_only);
    line(ui_->pole_typ, m.pole_typ, ed);
    line(ui_->pole_dst, trade::int_text(m.pole_dst), ed);
    // The next pull() reads back what is shown here, so the markup is carried with one decimal:
    // 12.34 is shown as 12.3, and 12.3 is what the next action gets.
    line(ui_->pole_narzut, text::alltrim(text::str(m.pole_narzut, 6, 1)), ed);
    line(ui_->pole_wal, m.pole_wal, ed);
    line(ui_->pole_wal2, m.pole_wal2, ed);
    line(ui_->pole_deal, m.pole_deal, ed);
    line(ui_->pole_fl, m.pole_fl, ed);
    line(ui_->pole_nr_cen, trade::int_text(m.pole_nr_cen), ed);
    QLineEdit* const p[] = {ui_->pole_p1, ui_->pole_p2, ui_->pole_p3, ui_->pole_p4, ui_->pole_p5};
    QLineEdit* const g[] = {ui_->pole_g1, ui_->pole_g2, ui_->pole_g3, ui_->pole_g4, ui_->pole_g5};
    for (size_t i = 0; i < 5; ++i) {
      line(p[i], m.pole_p[i], ed);
      line(g[i], m.pole_g[i], ed);
    }
    line(ui_->pole_plk, m.pole_plk, false);
    line(ui_->pole_fr, m.pole_fr, false);
    line(ui_->pole_dt, text::dtoc(m.pole_dt), false);
    // Setting the same text again would throw away the scroll position and the selection in the
    // file view.
    if (ui_->pole_file->toPlainText() != q(m.pole_file))
      ui_->pole_file->setPlainText(q(m.pole_file));
    ui_->lab_kurs->setText(number(m.pole_kurs, 4) + QString::fromUtf8(" zł"));
    ui_->lab_cen->setText(q(m.lab_cen));
    ui_->lab_cen->setVisible(m.lab_cen_visible);
    ui_->lab_err->setText(q(m.lab_err));
    ui_->lab_net->setText(m.read ? q(m.lab_net) : QString());
    ui_->lab_zam->setText(q(m.lab_zam));
    ui_->lab_deal->setText(q(m.lab_deal));
    ui_->bt_kor->setText(q(m.bt_kor_caption));
    // The button depends on the user's rights, not on the model: an A or a D anywhere in
    // has_status enables it.
    const std::string rights = trade::var_text(cx_, "has_status");
    ui_->bt_kor->setEnabled(rights.find('A') != std::string::npos ||
                            rights.find('D') != std::string::npos);
    // The store number is padded to two digits, so store 1, also the default, reads "01".
    ui_->ch_lok->setText(
        q("Zapisz lokalnie dla magazynu nr: " +
          text::pad_left(trade::int_text(trade::var_num(cx_, "mag_akt", 1)), 2, '0')));
    ui_->ch_lok->setVisible(m.ch_lok_visible);
    ui_->ch_vat->setText(q("wymuś vat " +
                           text::left(trade::int_text(trade::var_num(cx_, "glob_vat_A", 23)), 2) +
                           "% dla wszyst.tow."));
    auto box = [](QCheckBox* b, bool on, bool enabled) {
      b->setChecked(on);
      b->setEnabled(enabled);
    };
    box(ui_->ch_use, m.ch_use, true);
    box(ui_->ch_licz, m.ch_licz, ed);
    // This option needs ch_licz as well as editing, so switching ch_licz off greys it at the next
    // refresh. Its tick is kept.
    box(ui_->ch_dew, m.ch_dew, ed && m.ch_licz);
    box(ui_->ch_lok, m.ch_lok, true);
    box(ui_->ch_deal, m.ch_deal, true);
    box(ui_->ch_vat, m.ch_vat, true);
    box(ui_->ch_aut, m.ch_aut, true);
    ui_->bt_read->setEnabled(m.bt_read_on);
    ui_->bt_akc->setEnabled(m.bt_akc_on);
    ui_->bt_rez->setEnabled(m.bt_rez_on);
    ui_->bt_del->setEnabled(m.bt_del_on);
    ui_->bt_del->setToolTip(q(m.bt_del_tip));
    fill_grids();
  }

  using Cells = std::function<QStringList()>;
  // Refills a grid from the work area `alias`. `cells` takes no record: it reads the fields of the
  // one the scan stands on. With `shown` false or the area not open, the grid keeps its headings
  // and has no rows.
  void fill(QTableWidget* g, const QStringList& headers, const char* alias, const Cells& cells,
            bool shown = true) {
    g->setColumnCount(static_cast<int>(headers.size()));
    g->setHorizontalHeaderLabels(headers);
    g->setRowCount(0);
    store::Session& s = *cx_.session;
    store::WorkArea* wa = s.area(alias);
    if (!shown || !wa) return;
    // 0 marks an area standing at its end, where there is no record to go back to.
    const uint32_t at = s.eof(alias) ? 0 : s.recno(alias);
    int r = 0;
    s.scan(*wa, [&] {
      const QStringList c = cells();
      g->setRowCount(r + 1);
      // The grid takes ownership of the items and deletes them when its rows are removed.
      for (int k = 0; k < c.size(); ++k) g->setItem(r, k, new QTableWidgetItem(c[k]));
      ++r;
      return true;
    });
    // The model works on current records, such as the IMPT row that propose() prices, so drawing a
    // grid must not leave the area on another one.
    if (at != 0) s.go(at, alias);
  }

  void fill_grids() {
    // Emptying the grids and setting the current cell emit currentCellChanged. Without this flag
    // the handlers would call the model again and start another refill in the middle of this one.
    filling_ = true;
    store::Session& s = *cx_.session;
    auto t = [&](const char* a, const char* f) { return q(text::alltrim(txt(s, a, f))); };
    auto n = [&](const char* a, const char* f, int dec) { return number(num(s, a, f), dec); };
    auto d = [&](const char* a, const char* f) {
      const Value v = trade::val(s, a, f);
      return v.is_date() ? shown_date(v.date()) : QString();
    };
    fill(ui_->Grid1, {"Nazwa pliku", "Rozmiar", "Data", "Godzina"}, "IMPN", [&] {
      return QStringList{t("IMPN", "nazwa"), n("IMPN", "rozmiar", 0), d("IMPN", "data"),
                         t("IMPN", "godzina")};
    });
    // The refill lost the selection, so the file is marked again: file_row 3 is grid row 2, and 0
    // means that none is chosen.
    if (model_.file_row > 0) ui_->Grid1->setCurrentCell(static_cast<int>(model_.file_row) - 1, 0);
    const std::string sgn = model_.sgn;
    auto dealer = [&](const char* a) {
      // Padding to six characters keeps the second substr() within the string for a short code.
      // With sgn "X", "123456" becomes "X12345-6".
      const std::string f = text::pad_right(txt(s, a, "dealer"), 6);
      return q(sgn + f.substr(0, 5) + "-" + f.substr(5, 1));
    };
    // Cleared even when no rows will be shown, so that the list never outlives the rows it
    // describes.
    invoices_.clear();
    fill(
        ui_->Grid2, {"Dealer", "Faktura", "z dnia", "wart.netto", "wczytano", "uwagi"}, "IMPF",
        [&] {
          // Pushed in the same pass that adds the row, which keeps invoices_[i] and row i of Grid2
          // together.
          invoices_.push_back(text::alltrim(txt(s, "IMPF", "faktura")));
          const QString got = d("IMPF", "dat_czyt");
          return QStringList{
              dealer("IMPF"),          t("IMPF", "faktura"),        d("IMPF", "z_dnia"),
              n("IMPF", "wartosc", 2), got.isEmpty() ? "nie" : got, t("IMPF", "note")};
        },
        model_.read);
    // Restores the mark on the chosen invoice. The loop runs to the end, so of several rows with
    // the same number the last is marked.
    for (size_t i = 0; i < invoices_.size(); ++i)
      if (invoices_[i] == model_.faktura) ui_->Grid2->setCurrentCell(static_cast<int>(i), 0);
    fill(
        ui_->Grid3,
        {"Fl.", "Oznaczenie", "Nazwa", QString::fromUtf8("Ilość"), "Cena Z.", "Cena S.", "St.VAT",
         "Indeks", "Fl.", QString::fromUtf8("Oznacz.wg zamów."), "Poz.", "Wart. Z.",
         QString::fromUtf8("różnica"), "Wart. S.", "Faktura", "Cena dew.", "Waluta"},
        "IMPT",
        [&] {
          // The difference shows how far the line value is from quantity times price: 100.00 for 3
          // pieces at 33.33 gives 0.01.
          const double diff = trade::r2(num(s, "IMPT", "wart_z") -
                                        num(s, "IMPT", "ilosc") * num(s, "IMPT", "cenaz"));
          return QStringList{t("IMPT", "fl_prod"),  t("IMPT", "kod_prod"),   t("IMPT", "nazwa"),
                             n("IMPT", "ilosc", 3), n("IMPT", "cenaz", 2),   n("IMPT", "cenas", 2),
                             n("IMPT", "vat", 1),   n("IMPT", "indeks", 0),  t("IMPT", "fl_org"),
                             t("IMPT", "kod_org"),  n("IMPT", "poz_zam", 0), n("IMPT", "wart_z", 2),
                             number(diff, 2),       n("IMPT", "wart_s", 2),  t("IMPT", "faktura"),
                             n("IMPT", "cenat", 2), t("IMPT", "waluta_t")};
        },
        model_.read);
    const QString ordered = QString::fromUtf8("Ilość zam."),
                  confirmed = QString::fromUtf8("Ilość potw..");
    const QString by_order = QString::fromUtf8("wg zamów.");
    // "C" lists IMPC, any other value IMPB. The two put the name in different columns, so each
    // list of cells must keep the order of its own headings.
    if (model_.pole_zam == "C")
      fill(
          ui_->Grid4,
          {"Dealer", "Fl.", "Oznaczenie", ordered, confirmed, "Cena listowa", "Nazwa", by_order,
           "uwagi"},
          "IMPC",
          [&] {
            return QStringList{
                dealer("IMPC"),        t("IMPC", "fl_prod"),      t("IMPC", "kod_prod"),
                n("IMPC", "ilosc", 3), n("IMPC", "ilosc_new", 3), n("IMPC", "cenas", 2),
                t("IMPC", "nazwa"),    t("IMPC", "wg_zam"),       t("IMPC", "note")};
          },
          model_.read);
    else
      fill(
          ui_->Grid4,
          {"Dealer", "Fl.", "Oznaczenie", "Nazwa", ordered, confirmed, "Cena listowa", by_order,
           "uwagi"},
          "IMPB",
          [&] {
            return QStringList{
                dealer("IMPB"),        t("IMPB", "fl_prod"),  t("IMPB", "kod_prod"),
                t("IMPB", "nazwa"),    n("IMPB", "ilosc", 3), n("IMPB", "ilosc_new", 3),
                n("IMPB", "cenas", 2), t("IMPB", "wg_zam"),   t("IMPB", "note")};
          },
          model_.read);
    // Cleared only after the last grid, since each of the steps above can emit a selection change.
    filling_ = false;
  }

  // Held by reference, as in the model, so the context must outlive the window.
  Context& cx_;
  ReadPlk model_;
  std::unique_ptr<Ui::ReadPlk> ui_;
  std::vector<std::string> invoices_;  // Grid2's rows
  bool filling_ = false;
};

// A missing first argument, or one that is not text, opens the window for "PZ.".
QWidget* make(Context& cx, std::vector<Value>& a) {
  return new ReadPlkWindow(cx, a.empty() || !a[0].is_text() ? std::string("PZ.") : a[0].text());
}

}  // namespace

void register_read_plk(Registry& r) {
  ui::add_window_class(r, "read_plk", make);
  // With a display the call is passed to the window class entry registered above, and gives false
  // if that is not found. Without one, widgets still need a QApplication: a plain QCoreApplication
  // or none also gives false.
  r.add("read_plk", [](Context& cx, std::vector<Value>& a) {
    if (!ui::windowless()) {
      const Procedure* c = cx.registry().find(ui::class_entry("read_plk"));
      return c ? (*c)(cx, a) : Value(false);
    }
    // Without a display the window stays open for its routines.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return Value(false);
    // The registry is created on demand, because later calls reach the open window and its
    // routines through it.
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    const auto opened = cx.windows->open("read_plk", [&]() -> QWidget* {
      QWidget* w = make(cx, a);
      // Nothing here keeps the pointer to delete it later, so the window has to free itself when
      // it closes.
      w->setAttribute(Qt::WA_DeleteOnClose);
      return w;
    });
    // True says that the window was opened, not that a file was read.
    return Value(opened.window != nullptr);
  });
}

}  // namespace qel::stock
