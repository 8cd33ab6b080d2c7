/*
 * Shows the files kept for one contractor and lets the user add, remove, preview and open them.
 * DocumentStore holds the entries and does the work on them; the window mirrors them in a table
 * where row r is entry r. reload reads the store and fills the table, and each change of row runs
 * pokaz, which finds the entry's file and sets to_open_ for otworz. nowy starts an entry, szukaj
 * gives it a path, and zapisz hands it to the store and reloads. Closing writes the list back if
 * the store's folder is available.
 */
#include "contractors/pickers/doks_kln_window.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QPixmap>
#include <QUrl>

#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace fs = std::filesystem;

namespace {

// One opener for the whole program, made on first use and returned by reference, so that
// set_opener also takes effect for windows already open.
DoksKlnWindow::Opener& opener() {
  static DoksKlnWindow::Opener o = [](const fs::path& p) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(p.string())));
  };
  return o;
}

QString stamp(DateTime t) {
  return t.empty() ? QString() : QString::fromStdString(text::ttoc(t));
}

// Judged by the type in the name alone; the file is not read.
bool picture(const std::string& name) {
  const std::string t = clean_type(name);
  return t == "JPG" || t == "BMP" || t == "TIF";
}

const char* const kOption1 =
    "użyj bieżącej lokalizacji pliku (jeśli jest na lokalnym dysku będzie \"tylko mój\")";
const char* const kOption2 =
    "skopiuj do kartoteki centralnej  i zapamiętaj kopię (będzie ogólnodostępny)";

}  // namespace

void DoksKlnWindow::set_opener(Opener o) {
  opener() = std::move(o);
}

// The store gets the kind as given, while the title looks only at its first letter, in upper case:
// O gives "klienta", everything else "dostawcy". Kind O, code 12 and text Abc make the title
// "Dokumenty klienta (12 - Abc)".
DoksKlnWindow::DoksKlnWindow(Context& cx, const std::string& base, const std::string& kind,
                             double code, const std::string& text_, QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      store_(std::make_unique<DocumentStore>(cx, base, kind, code)) {
  setObjectName("doks_kln");
  const std::string k = text::upper(text::left(text::alltrim(kind), 1));
  setWindowTitle(QString::fromStdString(
      "Dokumenty " + std::string(k == "O" ? "klienta" : "dostawcy") + " (" +
      text::alltrim(text::str(code, 6)) + " - " + text::alltrim(text_) + ")"));
  set_escape_closes(true);
  auto* lay = new QGridLayout(this);
  auto* folder =
      new QLabel(QString::fromStdString("Folder danych: " + store_->folder().string()), this);
  folder->setObjectName("lbl_folder");
  lay->addWidget(folder, 0, 0, 1, 6);
  lay->addWidget(new QLabel("Wszystkie pliki kontrahenta", this), 1, 0, 1, 6);
  list_ = new QTableWidget(this);
  list_->setObjectName("lista");
  list_->setColumnCount(9);
  list_->setHorizontalHeaderLabels({"", "Data zapisu", "Num.ewid.", "Typ", "Opis dokumentu",
                                    "Osoba", "Data skasowania", "Osoba",
                                    QString::fromUtf8("Położenie")});
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setMinimumSize(600, 200);
  lay->addWidget(list_, 2, 0, 1, 6);
  auto add_box = [&](int row, const char* name, const char* caption, int width) {
    lay->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
    auto* b = new ui::TextBox(this);
    b->setObjectName(name);
    b->set_width_chars(width);
    // nowy opens only the description for typing. The path box stays read-only, so a path comes
    // from szukaj or from the entry shown.
    b->setReadOnly(true);
    lay->addWidget(b, row, 1, 1, 4);
  };
  add_box(3, "pole_opis", "Opis pliku", 100);
  add_box(4, "pole_sciezka", "Ścieżka do pliku", 150);
  auto add_label = [&](int row, int col, const char* name, const char* caption) {
    auto* l = new QLabel(QString::fromUtf8(caption), this);
    l->setObjectName(name);
    lay->addWidget(l, row, col, 1, 3);
    return l;
  };
  add_label(5, 0, "lbl_rej", "Rejestrował:");
  add_label(5, 3, "lbl_del", "Skasował");
  add_label(6, 0, "lbl_brak", "plik nie jest dostępny w podanej lokalizacji")->hide();
  add_label(6, 3, "lbl_formaty", "(dopuszczalne formaty: JPG, BMP, TIF, DOC, XLS, TXT, PDF)")
      ->hide();
  auto* preview = add_label(3, 5, "podglad", "");
  preview->setFixedSize(160, 120);
  // A QLabel has no clicked signal, so eventFilter catches the mouse press on the preview.
  preview->installEventFilter(this);
  auto* one = new QCheckBox(QString::fromUtf8(kOption1), this);
  one->setObjectName("ch_lokalizacja");
  auto* two = new QCheckBox(QString::fromUtf8(kOption2), this);
  two->setObjectName("ch_kopia");
  lay->addWidget(one, 7, 0, 1, 6);
  lay->addWidget(two, 8, 0, 1, 6);
  // clicked is sent for the user's clicks and not for setChecked, so the two handlers do not set
  // each other off. Clicking the checked box clears it and sets the other, so one choice stays set
  // during an entry.
  connect(one, &QCheckBox::clicked, this, [one, two] { two->setChecked(!one->isChecked()); });
  connect(two, &QCheckBox::clicked, this, [one, two] { one->setChecked(!two->isChecked()); });
  const std::pair<const char*, void (DoksKlnWindow::*)()> buttons[] = {
      {"Nowy", &DoksKlnWindow::nowy},
      {"szukaj", &DoksKlnWindow::szukaj},
      {"Zapisz", &DoksKlnWindow::zapisz},
      {"Skasuj plik", &DoksKlnWindow::skasuj},
      {"Otwórz ten plik", &DoksKlnWindow::otworz}};
  const char* names[] = {"bt_nowy", "bt_szukaj", "bt_zapisz", "bt_skasuj", "bt_otworz"};
  for (int i = 0; i < 5; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(buttons[i].first), this);
    b->setObjectName(names[i]);
    // Push buttons in a Qt dialog are auto-default, so without this Enter could press one of these
    // five, Skasuj plik among them.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, act = buttons[i].second] { (this->*act)(); });
    lay->addWidget(b, 9, i);
  }
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rezygnacja");
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  lay->addWidget(cancel, 9, 5);
  connect(list_, &QTableWidget::currentCellChanged, this, [this] { pokaz(); });
  // Comes after all the widgets are made, because reload and pokaz look up the boxes, buttons,
  // checks and labels by name.
  reload();
  set_front_control(list_);
}

DoksKlnWindow::~DoksKlnWindow() = default;

void DoksKlnWindow::activated() {
  if (!store_->available()) reject();  // no store folder: nothing is shown or written
}

// Rezygnacja and Esc come through here too, so they do not undo files added or removed while the
// window was open: the list is written back all the same.
void DoksKlnWindow::done(int r) {
  if (store_->available()) store_->write_back();
  ui::Window::done(r);
}

bool DoksKlnWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == label("podglad") && e->type() == QEvent::MouseButtonPress) {
    podglad();
    return true;
  }
  return ui::Window::eventFilter(watched, e);
}

// Also the way back from an entry begun by nowy: the description is locked, the search, save and
// choice controls are put away, and pokaz replaces what was typed.
void DoksKlnWindow::reload() {
  if (store_->available()) store_->load();
  const auto& entries = store_->entries();
  // Keeps currentCellChanged from running pokaz while the rows and the newly loaded entries do not
  // match yet.
  list_->blockSignals(true);
  list_->setRowCount(static_cast<int>(entries.size()));
  for (int r = 0; r < static_cast<int>(entries.size()); ++r) {
    const StoreEntry& e = entries[static_cast<size_t>(r)];
    const QString cells[] = {QString::fromStdString(e.test),
                             stamp(e.time_rej),
                             QString::number(e.num_ewid),
                             QString::fromStdString(e.rodzaj),
                             QString::fromStdString(e.opis),
                             QString::number(e.prac_rej),
                             stamp(e.time_del),
                             QString::number(e.prac_del),
                             QString::fromStdString(e.pic_plk)};
    // Yellow marks an entry with a file location, grey one without.
    const QColor bg = e.pic_plk.empty() ? QColor(240, 240, 240) : QColor(255, 255, 0);
    for (int c = 0; c < 9; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setBackground(bg);
      list_->setItem(r, c, item);
    }
  }
  list_->blockSignals(false);
  if (!entries.empty()) list_->setCurrentCell(0, 0);
  box("pole_opis")->setReadOnly(true);
  button("bt_szukaj")->setEnabled(false);
  button("bt_zapisz")->setEnabled(false);
  button("bt_nowy")->setEnabled(true);
  button("bt_skasuj")->setEnabled(true);
  for (const char* n : {"ch_lokalizacja", "ch_kopia"}) {
    check(n)->hide();
    check(n)->setChecked(false);
  }
  label("lbl_formaty")->hide();
  // Called directly because setCurrentCell sends no signal when the current cell stays the same,
  // and is not reached for an empty list.
  pokaz();
}

// Gives null when no row is current. The pointer leads into the store's own entries, so fetch it
// again after the store has loaded, added or removed something.
const StoreEntry* DoksKlnWindow::current() const {
  const int r = list_->currentRow();
  const auto& entries = store_->entries();
  return r >= 0 && r < static_cast<int>(entries.size()) ? &entries[static_cast<size_t>(r)]
                                                        : nullptr;
}

void DoksKlnWindow::pokaz() {
  label("podglad")->clear();
  button("bt_otworz")->setEnabled(false);
  label("lbl_brak")->hide();
  // Emptied first and set again only when the file is found, so otworz cannot open the file of the
  // row shown before.
  to_open_.clear();
  const StoreEntry* e = current();
  box("pole_opis")->set_value(e ? e->opis : "");
  if (!e) {
    box("pole_sciezka")->set_value("");
    return;
  }
  label("lbl_rej")->setText(QString("Rejestrował: %1 %2").arg(e->prac_rej).arg(stamp(e->time_rej)));
  label("lbl_del")->setText(QString("Skasował %1 %2").arg(e->prac_del).arg(stamp(e->time_del)));
  const fs::path file = store_->entry_file(*e);
  box("pole_sciezka")->set_value(file.string());
  std::error_code ec;
  // With the error code given, a path that cannot be checked does not throw; it counts as a
  // missing file and shows lbl_brak.
  if (fs::exists(file, ec)) {
    // The picture is fitted into 160 by 120 with its proportions kept: one of 800 by 400 is shown
    // as 160 by 80.
    if (picture(file.filename().string()))
      label("podglad")->setPixmap(
          QPixmap(QString::fromStdString(file.string())).scaled(160, 120, Qt::KeepAspectRatio));
    to_open_ = file;
    button("bt_otworz")->setEnabled(true);
  } else {
    label("lbl_brak")->show();
  }
}

// Turns the window from browsing to entry. Copying to the central folder is the preset choice;
// new, remove and open stay disabled until reload brings browsing back.
void DoksKlnWindow::nowy() {
  box("pole_opis")->set_value("");
  box("pole_opis")->setReadOnly(false);
  box("pole_sciezka")->set_value("");
  button("bt_szukaj")->setEnabled(true);
  button("bt_szukaj")->setFocus(Qt::OtherFocusReason);
  for (const char* n : {"bt_nowy", "bt_skasuj", "bt_otworz"}) button(n)->setEnabled(false);
  button("bt_zapisz")->setEnabled(true);
  check("ch_lokalizacja")->show();
  check("ch_kopia")->show();
  check("ch_lokalizacja")->setChecked(false);
  check("ch_kopia")->setChecked(true);
  label("lbl_formaty")->show();
}

void DoksKlnWindow::szukaj() {
  if (!cx_.dialogs) return;
  ui::FileRequest r;
  r.title = "Wyszukiwanie pliku do zapisania w archiwum";
  r.file_label = "Nazwa pliku:";
  r.accept_label = "To ten plik";
  // Each type is listed in both cases, since name filters can be case-sensitive.
  r.filter =
      "Teksty i arkusze (*.doc *.xls *.txt *.pdf *.DOC *.XLS *.TXT *.PDF);;"
      "Pliki graficzne (*.jpg *.bmp *.tif *.JPG *.BMP *.TIF)";
  const auto chosen = cx_.dialogs->choose_file(r);
  // Cancelling the search empties the path, and zapisz then does nothing.
  box("pole_sciezka")->set_value(chosen ? chosen->string() : "");
}

void DoksKlnWindow::zapisz() {
  const std::string path = text::alltrim(box("pole_sciezka")->value());
  if (path.empty()) return;
  // The last argument is true when the file is to be used where it lies, false when it is to be
  // copied.
  const auto added =
      store_->add(path, box("pole_opis")->value(), check("ch_lokalizacja")->isChecked());
  if (added == DocumentStore::Added::NoDescription) {
    box("pole_opis")->setFocus(Qt::OtherFocusReason);
    return;
  }
  // reload would wipe the entry, so it runs only after a success; on the other results the typed
  // values stay for another try.
  if (added == DocumentStore::Added::Done) reload();
}

void DoksKlnWindow::skasuj() {
  const StoreEntry* e = current();
  if (!e) return;
  // The entry is named to the store by its num_ewid, not by its row. After reload the pointer e
  // must not be used.
  if (store_->remove(e->num_ewid) == DocumentStore::Removed::Done) reload();
}

// Works from the path pokaz last found to exist; openable_file must accept it as well before the
// opener is called.
void DoksKlnWindow::otworz() {
  if (to_open_.empty() || !openable_file(to_open_)) return;
  opener()(to_open_);
}

// An earlier pic_obj window is closed first, even when no new picture follows. Only JPG and BMP go
// on to pok_pic; a TIF gets no large view here, though pokaz tries a thumbnail for it.
void DoksKlnWindow::podglad() {
  if (cx_.windows) cx_.windows->close("pic_obj");
  const StoreEntry* e = current();
  if (!e) return;
  const std::string t = clean_type(e->pic_plk);
  if (t == "JPG" || t == "BMP")
    shell::lib::run_or_tell(cx_, "pok_pic", {Value(e->pic_plk), Value(0), Value(0)});
}

void register_doks_kln(Registry& r) {
  using A = std::vector<Value>&;
  // Shared by the window class and the procedure. The arguments are the base, the kind ("O" if
  // left out), the code and the text for the title. It returns a plain pointer, which the
  // procedure below puts into a unique_ptr at once.
  auto make = [](Context& cx, A a) {
    Args args(a);
    return new DoksKlnWindow(cx, args.text(0), args.text(1, "O"), args.number(2), args.text(3));
  };
  ui::add_window_class(r, "doks_kln", [make](Context& cx, A a) -> QWidget* { return make(cx, a); });
  r.add("doks_kln", [make](Context& cx, A a) -> Value {
    if (!data::has_windows()) {
      // Without windows: the list read and written back, as opening and closing do.
      Args args(a);
      DocumentStore st(cx, args.text(0), args.text(1, "O"), args.number(2));
      // True only if the store was available and the write succeeded; without the folder
      // write_back is not called.
      return Value(st.available() && st.write_back());
    }
    std::unique_ptr<DoksKlnWindow> w(make(cx, a));
    if (cx.windows) cx.windows->adopt(w.get());
    w->exec_modal();
    return Value(true);
  });
}

}  // namespace qel::contractors
