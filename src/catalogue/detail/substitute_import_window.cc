/*
 * Runs one modal window whose single grid stands first over the cursor of the folder's files, then
 * over the cursor of the rows read from the chosen file. lista() builds the file list,
 * choose_current() copies the grid's current name to the file field, and that field's textChanged
 * handler enables or disables the import button. importuj() clears file_mode_, which cuts this
 * chain, and runs the import synchronously, with callbacks that move the bar and swap the grid.
 * The window then closes itself, leaving the result in counter_.
 */
#include "catalogue/detail/substitute_import_window.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/utf8.h"
#include "trade/trade_env.h"
#include "ui_substitute_import_window.h"

namespace qel::catalogue {
namespace {

using ui::q;

ui::GridColumn computed(const char* name, const char* h, int w,
                        std::function<Value(const ui::GridRow&)> fn) {
  ui::GridColumn c{.name = name, .header = QString::fromUtf8(h)};
  c.compute = std::move(fn);
  c.width = w;
  return c;
}

std::vector<ui::GridColumn> file_columns(ui::AliasGridSource& src) {
  return {src.column("nazwa", QString::fromUtf8("Nazwa pliku"), 260),
          computed("wielkosc", "Rozmiar pliku", 100,
                   [](const ui::GridRow& r) {
                     return Value(text::alltrim(
                         text::transform(Value(r.number("wielkosc"), 0), "999,999,999,999")));
                   }),
          computed("data", "Data utworzenia", 150, [](const ui::GridRow& r) {
            return Value(text::dtoc(r.field("data").date()) + "   " + r.text("godzina"));
          })};
}

std::vector<ui::GridColumn> supersession_columns(ui::AliasGridSource& src) {
  return {src.column("PTN", QString::fromUtf8("Kod części"), 150),
          src.column("PTNNEW", "Kod zamiennika", 150), src.column("PSSINFOTYP", "Rodzaj", 60),
          src.column("ACTION", "", 30)};
}

std::vector<ui::GridColumn> sheet_columns(ui::AliasGridSource& src) {
  return {src.column("kod_prod", QString::fromUtf8("Kod części"), 150),
          src.column("kod_prod_z", "Kod zamiennika", 150)};
}

}  // namespace

SubstituteImportWindow::SubstituteImportWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.always_on_top = true}),
      cx_(cx),
      ui_(std::make_unique<Ui::SubstituteImportWindow>()) {
  ui_->setupUi(this);
  ui_->pole_folder->setText(kImportFolder);
  connect(ui_->bt_folder, &QPushButton::clicked, this, [this] { zmien_folder(); });
  connect(ui_->bt_import, &QPushButton::clicked, this, [this] { importuj(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { reject(); });
  connect(ui_->pole_plik, &QLineEdit::textChanged, this, [this](const QString& t) {
    ui_->bt_import->setEnabled(file_mode_ && importable(t.toStdString()));
  });
  lista();
}

SubstituteImportWindow::~SubstituteImportWindow() {
  // The grid is a child widget, so Qt deletes it with the window and only the pointer is dropped
  // here. The source goes before the two aliases are closed, because it reads from one of them.
  grid_ = nullptr;
  source_.reset();
  close_alias(cx_, kImportFiles);
  close_alias(cx_, kImportRows);
}

void SubstituteImportWindow::show_rows(
    const char* alias, std::vector<ui::GridColumn> (*columns)(ui::AliasGridSource&)) {
  // The old grid was built on the old source, so it has to go first: the assignment to source_
  // below destroys that source.
  if (grid_) {
    delete grid_;
    grid_ = nullptr;
  }
  source_ = std::make_unique<ui::AliasGridSource>(cx_, alias);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns(columns(*source_));
  // The grid takes the third place in the window's layout and all stretch it is given there. The
  // cast needs the top layout of the .ui file to stay a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(2, grid_, 1);
  connect(grid_, &ui::GridView::row_changed, this, [this] { choose_current(); });
  connect(grid_, &QAbstractItemView::clicked, this, [this] { choose_current(); });
  set_front_control(grid_);
}

void SubstituteImportWindow::lista() {
  file_mode_ = true;
  // A missing folder still gets a cursor under the same alias, so show_rows has one to build the
  // grid on.
  if (!list_import_folder(cx_, ui_->pole_folder->text().toStdString()))
    make_cursor(cx_, kImportFiles, {});
  show_rows(kImportFiles, &file_columns);
  grid_->refresh();
  grid_->show_current();
  choose_current();
}

void SubstituteImportWindow::choose_current() {
  // show_rows connects the grid of imported rows to this method too; without this test a move in
  // it would overwrite the progress message in the file field.
  if (!file_mode_) return;
  store::Session& s = *cx_.session;
  // With no current file the field is emptied, and since importable() refuses an empty name, the
  // button goes off as well.
  const bool row = trade::is_open(s, kImportFiles) && !s.eof(kImportFiles);
  ui_->pole_plik->setText(row ? q(text::rtrim(trade::txt(s, kImportFiles, "nazwa"))) : QString());
}

// The field's read-only state tells which press this is. The first press unlocks the field; the
// second checks the folder and either keeps the field open for another try or locks it and lists
// the files again.
void SubstituteImportWindow::zmien_folder() {
  if (ui_->pole_folder->isReadOnly()) {
    ui_->pole_folder->setReadOnly(false);
    ui_->bt_folder->setText(QString::fromUtf8("zapisz zmianę"));
    ui_->pole_folder->setFocus();
    return;
  }
  if (!import_folder_exists(cx_, ui_->pole_folder->text().toStdString())) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Podany przez Ciebie folder nie istnieje...", "Wskaż jakiś lepszy...", 4);
    ui_->pole_folder->setFocus();
    return;
  }
  ui_->pole_folder->setReadOnly(true);
  ui_->bt_folder->setText(QString::fromUtf8("zmień folder"));
  lista();
}

void SubstituteImportWindow::importuj() {
  const std::string name = ui_->pole_plik->text().toStdString();
  // Tested again because the method is invokable and can be reached without the button.
  if (!importable(name)) return;
  ui_->bt_import->setEnabled(false);
  // Cleared before the field is written: from here the textChanged handler keeps the button
  // disabled, whatever the text.
  file_mode_ = false;
  ui_->pole_plik->setText(q("wczytywanie pliku: " + text::alltrim(name) + "..."));
  ui_->pasek->setVisible(true);
  const bool sheet = is_spreadsheet(name);
  auto progress = [this](int percent) { ui_->pasek->setValue(percent); };
  // Called between the reading and the merge, so the rows are on view while they are merged. The
  // captured locals outlive it, as import_substitutes runs it before returning.
  auto rows_read = [&](int rows, const std::string& path) {
    show_rows(kImportRows, sheet ? &sheet_columns : &supersession_columns);
    grid_->refresh();
    ui_->pole_plik->setText(q("wczytywanie pliku: " + (sheet ? path : text::alltrim(name)) + "  (" +
                              std::to_string(rows) + " rekordów) - czekaj..."));
  };
  counter_ =
      import_substitutes(cx_, ui_->pole_folder->text().toStdString(), name, progress, rows_read);
  ui_->pasek->setVisible(false);
  accept();
}

// False means only that there is no session; a cancelled window gives true, just as a finished
// import does.
bool zam_imp(Context& cx) {
  if (!cx.session) return false;
  SubstituteImportWindow w(cx);
  w.exec_modal();
  return true;
}

}  // namespace qel::catalogue
