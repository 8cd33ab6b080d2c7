// The window "Pobieranie listy zakupów z pliku" over the model of
// read_z_plk.h: modal, centred, without a close box; Esc and "Rezygnacja"
// close it unconfirmed. Without a display the procedure leaves it open
// under its name, so that a script drives it as the clerk would
// (read_z_plk.pole_typ.Value = "T", DO bt_read, DO bt_akc, DO dziel_F).
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>
#include <array>
#include <memory>
#include <span>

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
#include "stock/import/read_z_plk.h"
#include "stock/window/desk.h"
#include "trade/trade_env.h"
#include "ui_read_z_plk.h"

namespace qel::stock {

namespace {

using ui::q;

std::string typed(const QLineEdit* e) {
  return e->text().toStdString();
}

// Turns what the clerk types into capitals at once. textEdited does not fire for setText, so the
// call here does not come back to this handler, and text set by a script stays as it is until
// pull() raises it. setText also moves the cursor to the end, so its place is put back: "AbC" with
// the cursor at 2 becomes "ABC" with the cursor still at 2.
void forced_upper(QLineEdit* e) {
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    if (t == t.toUpper()) return;
    const int at = e->cursorPosition();
    e->setText(t.toUpper());
    e->setCursorPosition(at);
  });
}

// dtos() gives the digits YYYYMMDD, which are cut into YYYY.MM.DD. An empty date gives an empty
// text and is not cut at all.
QString dotted(Date d) {
  const std::string t = d.dtos();
  return d.empty() ? QString() : q(t.substr(0, 4) + "." + t.substr(4, 2) + "." + t.substr(6, 2));
}

// One grid column: its header in UTF-8, the cursor field that fills it, and its width in pixels.
// show_grid looks the field up by name, and a field the cursor lacks leaves its cells empty.
struct Column {
  const char* title;
  const char* field;
  int width;
};

// The file name must stay the first column, because take_row reads it from cell 0 of the row.
const Column kFileColumns[] = {{"Nazwa pliku", "nazwa", 260},
                               {"Rozmiar", "rozmiar", 90},
                               {"Data", "data", 90},
                               {"Godzina", "godzina", 80}};
const Column kLineColumns[] = {{"Oznaczenie", "kod_prod", 130}, {"Nazwa", "nazwa", 220},
                               {"Ilość", "ilosc", 70},          {"Cena Z.", "cenaz", 80},
                               {"Cena S.", "cenas", 80},        {"St.VAT", "vat", 50},
                               {"Indeks", "indeks", 70},        {"Kod kreskowy", "dokument", 120}};
const Column kIssueColumns[] = {{"Oznaczenie", "kod_prod", 130},
                                {"Nazwa", "nazwa", 200},
                                {"Indeks", "indeks", 70},
                                {"Ilość", "ilosc", 70},
                                {"Stan", "stan", 70},
                                {"Stan dp.", "stan_dp", 70},
                                {"St.", "status", 30},
                                {"Kod kreskowy", "dokument", 120}};

// Joins the form to the model: run() takes the fields into the model, runs one operation, shows
// the result and ends the window once the model is closed. The handlers of the format letter and
// of the grid rows go a shorter way and show the fields alone.
class ReadZPlkWindow : public ui::Window {
 public:
  ReadZPlkWindow(Context& cx, const std::string& kind)
      : ui::Window(nullptr, ui::WindowStyle{true, false, false, true}),
        cx_(cx),
        model_(cx),
        ui_(std::make_unique<Ui::ReadZPlkForm>()) {
    ui_->setupUi(this);
    setObjectName("read_z_plk");
    // Esc, Release() and "Rezygnacja" all end it through done(), so the
    // caller waiting on finished() hears of every way out.
    set_escape([this] { reject(); });
    p_ = {ui_->pole_p1, ui_->pole_p2, ui_->pole_p3, ui_->pole_p4, ui_->pole_p5};
    g_ = {ui_->pole_g1, ui_->pole_g2, ui_->pole_g3, ui_->pole_g4, ui_->pole_g5};
    for (QLineEdit* e : {ui_->pole_typ, ui_->pole_adr, ui_->pole_wal, ui_->pole_wal2})
      forced_upper(e);
    for (QLineEdit* e : g_) forced_upper(e);
    // The format letter is ASCII: another letter is refused, not cut to a broken byte.
    ui_->pole_typ->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[!-~]?"), ui_->pole_typ));
    ui::comma_is_point(ui_->pole_narzut);
    ui::comma_is_point(ui_->pole_dst);
    auto* g = ui_->Grid1;
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    // An A or a D anywhere in has_status enables the button. This is decided once, at the opening:
    // show_fields later changes its caption but not whether it is enabled.
    const std::string rights = trade::var_text(cx_, "has_status");
    ui_->bt_kor->setEnabled(rights.find('A') != std::string::npos ||
                            rights.find('D') != std::string::npos);
    ui_->ch_vat->setText(q("wymuś vat " + text::str(trade::var_num(cx_, "glob_vat_a", 23), 2, 0) +
                           "% dla wszyst.tow."));
    ui_->ch_lok->setText(q("Zapisz lokalnie dla magazynu nr: " +
                           two(static_cast<int>(trade::var_num(cx_, "mag_akt", 1)))));
    // add_routines needs the buttons that setupUi has made. The first show_all fills the form with
    // the two flags raised, so neither the format letter handler nor the grid handler acts on it.
    connect_controls();
    add_routines();
    model_.open(kind);
    show_all();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }

  ReadZPlk& model() { return model_; }

 private:
  void connect_controls() {
    // The format letter, typed or set by a script: the template follows it.
    connect(ui_->pole_typ, &QLineEdit::textChanged, this, [this](const QString& t) {
      // textChanged fires for setText too, which lets a script's value through. show_fields also
      // sets this field, though, and without the flag its writing would call set_typ again. pull()
      // goes first, because show_fields would otherwise put older model values over what was typed
      // in the other fields.
      if (pushing_) return;
      pull();
      model_.set_typ(t.toUpper().toStdString());
      show_fields();
    });
    connect(ui_->bt_kor, &QPushButton::clicked, this, [this] { run([this] { model_.bt_kor(); }); });
    connect(ui_->bt_read, &QPushButton::clicked, this,
            [this] { run([this] { model_.bt_read(); }); });
    connect(ui_->bt_rez, &QPushButton::clicked, this, [this] { run([this] { model_.bt_rez(); }); });
    connect(ui_->bt_akc, &QPushButton::clicked, this, [this] {
      run([this] {
        model_.bt_akc();
        // Set before run() looks at closed, so an ending through bt_akc goes to accept(), while
        // one through another operation finds accepted_ false and goes to reject().
        accepted_ = model_.closed;
      });
    });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui_->Grid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
      // Clearing the grid can report row -1, and filling it can report rows nobody chose; neither
      // may pick a file.
      if (filling_ || row < 0) return;
      take_row(row);
    });
  }

  void add_routines() {
    add_method("pole_num", [this](std::vector<Value>& a) {
      model_.pole_num(a.empty() ? 0 : static_cast<int>(a[0].number()));
      return Value(true);
    });
    add_method("pole_ref", [this](std::vector<Value>&) {
      run([this] { model_.pole_ref(); });
      return Value(true);
    });
    add_method("pole_pok", [this](std::vector<Value>& a) {
      // A name given as argument is trimmed, raised to capitals and goes through run(). Without
      // one the current grid row is taken, as a move to it would do.
      if (!a.empty())
        run([&] { model_.pole_pok(text::upper(text::alltrim(a[0].text()))); });
      else
        take_row(ui_->Grid1->currentRow());
      return Value(true);
    });
    add_method("pole_status", [this](std::vector<Value>& a) {
      if (!a.empty()) model_.pole_status = text::alltrim(a[0].text());
      show_grid();
      return Value(true);
    });
    add_method("dziel_F", [this](std::vector<Value>&) {
      run([this] { model_.dziel_F(); });
      return Value(true);
    });
    // Buttons are procedures of their names too (DO bt_akc); a disabled
    // one does nothing, as its click would.
    for (QPushButton* b : findChildren<QPushButton*>()) {
      const std::string name = b->objectName().toStdString();
      // Routines added above keep their names: a button of the same name does not replace them.
      if (name.empty() || method(name)) continue;
      add_method(name, [b](std::vector<Value>&) {
        b->click();
        return Value(true);
      });
    }
  }

  // The fields typed into the model, the operation, the model shown again;
  // the window ends when the operation closed the model.
  template <class F>
  void run(F&& f) {
    // The order matters: the operation must see what is typed, and it may change the model's
    // fields, so the form is filled from the model afterwards.
    pull();
    f();
    show_all();
    if (model_.closed) accepted_ ? accept() : reject();
  }

  void take_row(int row) {
    // Rows stand for files only while pole_status is "PLIKI"; among the read lines a move between
    // rows changes nothing.
    if (model_.pole_status != "PLIKI" || row < 0 || row >= ui_->Grid1->rowCount()) return;
    const QTableWidgetItem* it = ui_->Grid1->item(row, 0);
    if (!it) return;
    model_.pole_pok(it->text().toStdString());
    show_fields();
  }

  void pull() {
    // In the middle of show_fields some widgets hold new values and others old ones, so nothing is
    // taken back then. Capitals are made again below for text that came by setText.
    if (pushing_) return;
    model_.pole_pth = typed(ui_->pole_pth);
    model_.pole_tpl = typed(ui_->pole_tpl);
    model_.pole_typ = text::upper(typed(ui_->pole_typ));
    model_.pole_adr = text::upper(typed(ui_->pole_adr));
    model_.pole_dst = ui::typed_number(ui_->pole_dst);
    model_.pole_narzut = ui::typed_number(ui_->pole_narzut);
    model_.pole_wal = text::upper(typed(ui_->pole_wal));
    model_.pole_wal2 = text::upper(typed(ui_->pole_wal2));
    for (size_t i = 0; i < 5; ++i) {
      model_.pole_p[i] = typed(p_[i]);
      model_.pole_g[i] = text::upper(typed(g_[i]));
    }
    model_.ch_lok = ui_->ch_lok->isChecked();
    model_.ch_vat = ui_->ch_vat->isChecked();
  }

  void show_all() {
    show_fields();
    show_grid();
  }

  void show_fields() {
    pushing_ = true;
    const ReadZPlk& m = model_;
    ui_->pole_pth->setText(q(m.pole_pth));
    ui_->pole_tpl->setText(q(m.pole_tpl));
    ui_->pole_typ->setText(q(m.pole_typ));
    ui_->pole_adr->setText(q(m.pole_adr));
    ui_->pole_dst->setText(q(trade::int_text(m.pole_dst)));
    ui_->pole_narzut->setText(q(text::alltrim(text::str(m.pole_narzut, 6, 1))));
    ui_->pole_wal->setText(q(m.pole_wal));
    ui_->pole_wal2->setText(q(m.pole_wal2));
    for (size_t i = 0; i < 5; ++i) {
      p_[i]->setText(q(m.pole_p[i]));
      g_[i]->setText(q(m.pole_g[i]));
    }
    ui_->ch_lok->setChecked(m.ch_lok);
    ui_->ch_lok->setVisible(m.ch_lok_visible);
    ui_->ch_vat->setChecked(m.ch_vat);
    // Only the folder is kept apart for an issue list; the rest is fixed there.
    const bool other = m.editing && m.pole_rodzaj.substr(0, 2) != "RW";
    ui_->pole_pth->setReadOnly(!m.editing);
    // The template has a lock of its own: tpl_read_only keeps it closed even where the other
    // fields can be edited.
    ui_->pole_tpl->setReadOnly(!other || m.tpl_read_only);
    for (QLineEdit* e : {ui_->pole_typ, ui_->pole_adr, ui_->pole_dst, ui_->pole_wal, ui_->pole_wal2,
                         ui_->pole_narzut})
      e->setReadOnly(!other);
    for (size_t i = 0; i < 5; ++i) {
      p_[i]->setReadOnly(!other);
      g_[i]->setReadOnly(!other);
    }
    ui_->bt_kor->setText(q(m.bt_kor_caption));
    ui_->lab_err->setText(q(m.lab_err));
    ui_->pole_plk->setText(q(m.pole_plk));
    ui_->pole_fr->setText(q(text::alltrim(m.pole_fr)));
    ui_->pole_dt->setText(dotted(m.pole_dt));
    ui_->bt_read->setEnabled(m.bt_read_on && !m.pole_plk.empty());
    ui_->bt_akc->setEnabled(m.bt_akc_on);
    ui_->bt_rez->setEnabled(m.bt_rez_on);
    for (QLabel* l : {ui_->lu1, ui_->lu2, ui_->lu3, ui_->lu4}) l->setVisible(m.lu_visible);
    pushing_ = false;
  }

  // The file list or the read lines, from their cursors.
  void show_grid() {
    // Held until after setCurrentCell, because clear(), the changes of the row count and that call
    // can fire currentCellChanged, which would be taken as the choice of a file.
    filling_ = true;
    auto* g = ui_->Grid1;
    store::Session& s = *cx_.session;
    const bool files = model_.pole_status == "PLIKI";
    const bool issue = model_.pole_rodzaj.substr(0, 2) == "RW";
    // The file list is tested first, so an "RW" kind shows the ordinary file columns while files
    // are listed and gets its issue columns only for the read lines.
    const std::span<const Column> cols = files   ? std::span<const Column>(kFileColumns)
                                         : issue ? std::span<const Column>(kIssueColumns)
                                                 : std::span<const Column>(kLineColumns);
    const char* alias = files ? "IMPN" : "IMPT";
    g->clear();
    g->setRowCount(0);
    g->setColumnCount(static_cast<int>(cols.size()));
    QStringList titles;
    for (const Column& c : cols) titles << QString::fromUtf8(c.title);
    g->setHorizontalHeaderLabels(titles);
    for (int c = 0; c < static_cast<int>(cols.size()); ++c) g->setColumnWidth(c, cols[c].width);
    int current = -1;
    if (trade::is_open(s, alias)) {
      trade::AreaGuard guard(cx_);
      int r = 0;
      s.scan(*s.area(alias), [&] {
        g->setRowCount(r + 1);
        const bool marked = issue && !files && text::alltrim(trade::txt(s, alias, "status")) == "X";
        for (int c = 0; c < static_cast<int>(cols.size()); ++c) {
          const std::optional<Value> v = s.field(alias, cols[c].field);
          auto* it = new QTableWidgetItem(v ? cell(*v) : QString());
          if (issue && !files)
            it->setBackground(marked ? QColor(255, 255, 0) : QColor(211, 211, 211));
          g->setItem(r, c, it);
        }
        // The model's file is found again by its name, so it stays current after a redraw.
        if (files && text::alltrim(trade::txt(s, alias, "nazwa")) == model_.pole_plk) current = r;
        ++r;
        return true;
      });
      s.go_top(alias);
    }
    // Among read lines the first row becomes current. In the file list none does when no name
    // matches, so that no file looks chosen.
    if (current < 0 && g->rowCount() > 0 && !files) current = 0;
    if (current >= 0) g->setCurrentCell(current, 0);
    filling_ = false;
  }

  static QString cell(const Value& v) {
    if (v.is_date()) return dotted(v.date());
    // A negative count of decimals is taken as 0. The value 12.5 with two decimals is shown as
    // "12.50".
    if (v.is_number())
      return q(text::alltrim(text::str(v.number(), 14, std::max(0, v.decimals()))));
    return q(text::rtrim(v.text()));
  }

  Context& cx_;
  ReadZPlk model_;
  std::unique_ptr<Ui::ReadZPlkForm> ui_;
  std::array<QLineEdit*, 5> p_{}, g_{};
  // pushing_ is up while show_fields writes the fields, filling_ while show_grid fills the grid;
  // accepted_ chooses between accept() and reject() at the end.
  bool pushing_ = false, filling_ = false, accepted_ = false;
};

}  // namespace

// Registers the window class and a procedure of the same name that chooses how to open it. Without
// a QApplication only the model is opened and the answer is false. Windowless, the window stays
// open and the answer tells whether it is there. Otherwise the class entry does the work and its
// answer is passed on. The kind is "PZ." when no argument comes.
void register_read_z_plk(Registry& r) {
  ui::add_window_class(r, "read_z_plk", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    return new ReadZPlkWindow(cx, a.empty() ? std::string("PZ.") : a[0].text());
  });
  r.add("read_z_plk", [](Context& cx, std::vector<Value>& a) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
      // No widgets at all: the opening alone, ending unconfirmed.
      ReadZPlk m(cx);
      m.open(a.empty() ? std::string("PZ.") : a[0].text());
      return Value(false);
    }
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    if (ui::windowless()) {
      // Left open under its name for the script that drives it.
      const std::string kind = a.empty() ? std::string("PZ.") : a[0].text();
      // One that ended and waits for its deletion is not brought back.
      if (QWidget* old = cx.windows->find("read_z_plk");
          old && !ui::WindowRegistry::is_open_window(old))
        delete old;
      auto opened = cx.windows->open("read_z_plk", [&]() -> QWidget* {
        auto* w = new ReadZPlkWindow(cx, kind);
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
      });
      return Value(opened.window != nullptr);
    }
    const Procedure* c = cx.registry().find(ui::class_entry("read_z_plk"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::stock
