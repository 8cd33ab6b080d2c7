#include "contractors/pickers/contractor_small_windows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "contractors/records/contractor_files_import.h"
#include "contractors/records/file_settings.h"
#include "contractors/records/zones.h"
#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

ui::TextBox* add_box(QWidget* parent, QGridLayout* lay, int row, const char* name,
                     const QString& label, int width, int column = 0) {
  auto* l = new QLabel(label, parent);
  auto* b = new ui::TextBox(parent);
  b->setObjectName(name);
  b->set_width_chars(width);
  lay->addWidget(l, row, column);
  lay->addWidget(b, row, column + 1);
  return b;
}

QPushButton* add_button(QWidget* parent, QGridLayout* lay, int row, int col, const char* name,
                        const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  lay->addWidget(b, row, col);
  return b;
}

QString u(const char* s) {
  return QString::fromUtf8(s);
}

}  // namespace

// --- get_stf

GetStfWindow::GetStfWindow(Context& cx, double code, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx) {
  setObjectName("get_stf");
  setWindowTitle("Definicja stref");
  set_escape_closes(true);
  auto* lay = new QGridLayout(this);
  source_ = std::make_unique<ui::AliasGridSource>(cx_, "STF");
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("lista");
  ui::GridColumn kod = source_->column("kod", "Kod strefy", 70);
  kod.align = Qt::AlignRight | Qt::AlignVCenter;
  grid_->set_columns(
      {kod, source_->column("nazwa", "Nazwa", 200), source_->column("opis", "Opis", 200)});
  grid_->setMinimumSize(480, 200);
  lay->addWidget(grid_, 0, 0, 1, 6);
  add_box(this, lay, 1, "pole_kod", "Strefa", 3);
  add_box(this, lay, 2, "pole_nazwa", "Nazwa", 40);
  add_box(this, lay, 3, "pole_opis", "Opis", 40);
  const std::pair<const char*, const char*> buttons[] = {
      {"bt_nowa", "Nowa strefa"}, {"bt_popraw", "Popraw"}, {"bt_zapisz", "Zapisz"},
      {"bt_usun", "Usuń"},        {"bt_ok", "OK"},         {"bt_rezygnacja", "Rezygnacja"}};
  void (GetStfWindow::*acts[])() = {&GetStfWindow::nowa,   &GetStfWindow::popraw,
                                    &GetStfWindow::zapisz, &GetStfWindow::usun,
                                    &GetStfWindow::ok,     nullptr};
  for (int i = 0; i < 6; ++i) {
    QPushButton* b = add_button(this, lay, 4, i, buttons[i].first, u(buttons[i].second));
    if (acts[i])
      connect(b, &QPushButton::clicked, this, [this, act = acts[i]] { (this->*act)(); });
    else
      connect(b, &QPushButton::clicked, this, [this] { reject(); });
  }
  connect(grid_, &ui::GridView::row_changed, this, [this] { pokaz(); });
  connect(grid_, &ui::GridView::row_activated, this, [this] { ok(); });
  store::Session& s = *cx_.session;
  if (store::WorkArea* wa = s.area(s.area_of("STF"))) {
    s.set_order(*wa, 1);
    if (!s.seek(*wa, Value(text::str(code, 3)))) s.go_top("STF");
  }
  set_on_activate([this] { pokaz(); });
  grid_->refresh();
  grid_->show_current();
  pokaz();
  set_front_control(grid_);
}

GetStfWindow::~GetStfWindow() = default;

ui::TextBox* GetStfWindow::box(const char* name) const {
  return findChild<ui::TextBox*>(name);
}
QPushButton* GetStfWindow::button(const char* name) const {
  return findChild<QPushButton*>(name);
}

void GetStfWindow::pokaz() {
  mode_ = Mode::View;
  store::Session& s = *cx_.session;
  const bool current = s.area_of("STF") && !s.eof("STF");
  box("pole_kod")->set_value(current ? text::number_text(trade::num(s, "STF", "kod")) : "0");
  box("pole_nazwa")->set_value(current ? text::rtrim(trade::txt(s, "STF", "nazwa")) : "");
  box("pole_opis")->set_value(current ? text::rtrim(trade::txt(s, "STF", "opis")) : "");
  for (const char* n : {"pole_kod", "pole_nazwa", "pole_opis"}) box(n)->setReadOnly(true);
  button("bt_nowa")->setEnabled(true);
  button("bt_popraw")->setEnabled(current);
  button("bt_usun")->setEnabled(current);
  button("bt_zapisz")->setEnabled(false);
}

void GetStfWindow::nowa() {
  mode_ = Mode::New;
  box("pole_kod")->set_value("0");
  box("pole_nazwa")->set_value("");
  box("pole_opis")->set_value("");
  for (const char* n : {"pole_kod", "pole_nazwa", "pole_opis"}) box(n)->setReadOnly(false);
  for (const char* n : {"bt_nowa", "bt_popraw", "bt_usun"}) button(n)->setEnabled(false);
  button("bt_zapisz")->setEnabled(true);
  box("pole_kod")->setFocus(Qt::OtherFocusReason);
}

void GetStfWindow::popraw() {
  mode_ = Mode::Correction;
  box("pole_nazwa")->setReadOnly(false);
  box("pole_opis")->setReadOnly(false);
  for (const char* n : {"bt_nowa", "bt_popraw", "bt_usun"}) button(n)->setEnabled(false);
  button("bt_zapisz")->setEnabled(true);
}

void GetStfWindow::zapisz() {
  if (mode_ == Mode::View) return;
  const double code = text::val(box("pole_kod")->value());
  if (save_zone(cx_, code, box("pole_nazwa")->value(), box("pole_opis")->value(),
                mode_ == Mode::New) == ZoneSave::Ignored)
    return;
  grid_->refresh();
  store::Session& s = *cx_.session;
  if (store::WorkArea* wa = s.area(s.area_of("STF")))
    shell::lib::seek_in(s, *wa, Value(text::str(code, 3)), 1);
  grid_->show_current();
  pokaz();
}

void GetStfWindow::usun() {
  if (delete_zone(cx_)) {
    grid_->refresh();
    grid_->show_current();
    pokaz();
  }
}

void GetStfWindow::ok() {
  store::Session& s = *cx_.session;
  const bool current = s.area_of("STF") && !s.eof("STF");
  trade::set_var(cx_, "tmp_stf", Value(current ? trade::num(s, "STF", "kod") : 0.0, 0));
  accept();
}

// --- par_cent

ParCentWindow::ParCentWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx) {
  setObjectName("par_cent");
  setWindowTitle(u("Parametry kartotek kontrahentów"));
  auto* lay = new QGridLayout(this);
  const FileSettings f = read_file_settings(cx_);
  struct Group {
    const char* caption;
    const char* one;
    const char* name;
    int option;
    std::string folder;
  } groups[] = {{"Położenie i typ kartoteki odbiorców", "QEL - lokalna", "odb", f.customers,
                 f.customers_folder},
                {"Położenie i typ kartoteki dostawców", "QEL - lokalna", "dst", f.suppliers,
                 f.suppliers_folder},
                {"Położenie i typ kartoteki pracowników", "YOP", "prc", f.staff, f.staff_folder}};
  int row = 0;
  for (const Group& g : groups) {
    auto* box = new QGroupBox(u(g.caption), this);
    auto* gl = new QGridLayout(box);
    auto* one = new QRadioButton(u(g.one), box);
    one->setObjectName(QString("op_%1_1").arg(g.name));
    auto* two = new QRadioButton("XOT", box);
    two->setObjectName(QString("op_%1_2").arg(g.name));
    (g.option == 2 ? two : one)->setChecked(true);
    auto* folder = new ui::TextBox(box);
    folder->setObjectName(QString("pole_%1").arg(g.name));
    folder->set_value(g.option == 2 || std::string(g.name) == "prc" ? g.folder : "");
    gl->addWidget(one, 0, 0);
    gl->addWidget(two, 0, 1);
    gl->addWidget(folder, 1, 0, 1, 2);
    connect(one, &QRadioButton::toggled, this, [this] { follow_options(); });
    lay->addWidget(box, row++, 0, 1, 2);
  }
  auto* save = add_button(this, lay, row, 0, "bt_zapisz", "Zapisz");
  auto* cancel = add_button(this, lay, row, 1, "bt_rezygnacja", "Rezygnacja");
  connect(save, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  set_escape_closes(true);
  follow_options();
}

ui::TextBox* ParCentWindow::box(const char* name) const {
  return findChild<ui::TextBox*>(name);
}
QRadioButton* ParCentWindow::option(const char* name) const {
  return findChild<QRadioButton*>(name);
}

void ParCentWindow::follow_options() {
  box("pole_odb")->setReadOnly(!option("op_odb_2")->isChecked());
  box("pole_dst")->setReadOnly(!option("op_dst_2")->isChecked());
}

void ParCentWindow::zapisz() {
  FileSettings f;
  f.customers = option("op_odb_2")->isChecked() ? 2 : 1;
  f.suppliers = option("op_dst_2")->isChecked() ? 2 : 1;
  f.staff = option("op_prc_2")->isChecked() ? 2 : 1;
  f.customers_folder = box("pole_odb")->value();
  f.suppliers_folder = box("pole_dst")->value();
  f.staff_folder = box("pole_prc")->value();
  save_file_settings(cx_, f);
  accept();
}

// --- imp_ktr

ImpKtrWindow::ImpKtrWindow(Context& cx, Kind k, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), kind_(k) {
  setObjectName("imp_ktr");
  setWindowTitle(u(k == Kind::Customers ? "Import danych do kartoteki ODBIORCÓW"
                                        : "Import danych do kartoteki DOSTAWCÓW"));
  auto* lay = new QGridLayout(this);
  add_box(this, lay, 0, "pole_folder", u("Dane do zaimportowania pobierz z katalogu:"), 120)
      ->set_value("c:\\import");
  ui::TextBox* file = add_box(this, lay, 1, "pole_plik", u("Z pliku:"), 8);
  file->set_value(import_file_name(k));
  file->setReadOnly(true);
  lay->addWidget(new QLabel(".DBF", this), 1, 2);
  lay->addWidget(new QLabel(u("zapisanego w stronie kodowej"), this), 2, 0);
  auto* dos = new QRadioButton("852 (dos)", this);
  auto* win = new QRadioButton("1250 (windows)", this);
  dos->setChecked(true);
  dos->setEnabled(false);
  win->setEnabled(false);
  lay->addWidget(dos, 2, 1);
  lay->addWidget(win, 2, 2);
  auto* start = add_button(this, lay, 3, 0, "bt_start", "Start import");
  auto* cancel = add_button(this, lay, 3, 1, "bt_rezygnacja", "Rezygnacja");
  connect(start, &QPushButton::clicked, this, [this] { start_import(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  set_escape_closes(true);
}

ui::TextBox* ImpKtrWindow::box(const char* name) const {
  return findChild<ui::TextBox*>(name);
}

void ImpKtrWindow::start_import() {
  import_contractors(cx_, kind_, box("pole_folder")->value());
}

namespace {

// The procedure of a modal window: shown and waited for (without a display
// its opening runs and it closes as Esc would).
template <class Make>
void modal_procedure(Registry& r, const char* name, Make make) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, name,
                       [make](Context& cx, A a) -> QWidget* { return make(cx, a).release(); });
  r.add(name, [make](Context& cx, A a) -> Value {
    if (!data::has_windows()) return Value(false);
    auto w = make(cx, a);
    if (cx.windows) cx.windows->adopt(w.get());
    w->exec_modal();
    return Value(true);
  });
}

}  // namespace

void register_small_windows(Registry& r) {
  using A = std::vector<Value>&;
  modal_procedure(r, "get_stf", [](Context& cx, A a) {
    return std::make_unique<GetStfWindow>(cx, Args(a).number(0));
  });
  modal_procedure(r, "imp_ktr", [](Context& cx, A a) {
    return std::make_unique<ImpKtrWindow>(cx, kind_of(Args(a).text(0, "O")));
  });
  modal_procedure(r, "par_cent",
                  [](Context& cx, A) { return std::make_unique<ParCentWindow>(cx); });
}

}  // namespace qel::contractors
