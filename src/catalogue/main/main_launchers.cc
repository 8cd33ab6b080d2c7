// The main window's launchers: the rights tested at the click with the
// system's refusals, checks P (waiting counter receipts), V (car-service
// system) and J (production system), the order files read before the order
// windows, and the targets called by their registered names.
#include <QPointer>
#include <QPushButton>

#include "catalogue/main/label_item.h"
#include "catalogue/main/main_window.h"
#include "catalogue/main/sound_download.h"
#include "catalogue/main/watchers.h"
#include "data/files.h"
#include "data/open/siblings.h"
#include "data/run_state.h"
#include "data/runtime.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/lib/not_built.h"
#include "shell/services/labels.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "shell/settings/std_param.h"
#include "trade/trade_env.h"
#include "ui_main_window.h"

namespace qel::catalogue {

namespace {

// Thin wrapper used for paths, statuses and switches, so that a value made of blanks counts as
// empty in the tests below.
std::string trim(const std::string& s) {
  return text::alltrim(s);
}

// Rights are single letters inside has_status. Their order does not matter but their case does:
// with "SD" the letter 'S' is found, 's' and 'Z' are not.
bool has(Context& cx, char letter) {
  return trade::var_text(cx, "has_status").find(letter) != std::string::npos;
}

// Window functions are reached by name through run_or_tell, so this file links to none of them and
// passes their arguments as plain Values.
Value run(Context& cx, const char* name, std::vector<Value> args = {}) {
  return shell::lib::run_or_tell(cx, name, std::move(args));
}

bool exists_in(Context& cx, const std::string& folder, const char* file) {
  // A blank folder setting means "not there", so callers may pass the raw variable without testing
  // it first.
  if (trim(folder).empty()) return false;
  const auto dir = shell::settings::native_folder(cx, trim(folder));
  const auto p = shell::settings::file_in(dir, file);
  // The error_code overload does not throw, so a folder that cannot be reached, such as an
  // unplugged drive, reads as a missing file instead of ending the click with an exception.
  std::error_code ec;
  return !p.empty() && std::filesystem::exists(p, ec);
}

// Makes QEL.DBC the current database again after a neighbouring system's database was opened. When
// it is not among the open databases the current one is left as it is.
void own_database(Context& cx) {
  data::Runtime& rt = data::runtime(cx);
  if (store::Database* db = rt.find_database(data::data_file(cx, "QEL.DBC"))) rt.set_current(db);
}

// A fresh, empty work cursor shaped as the table open under `like`, with an
// optional tag that does not become its order.
bool cursor_like(Context& cx, const std::string& alias, const std::string& like,
                 const char* tag = nullptr, const char* key = nullptr) {
  store::Session& s = *cx.session;
  store::WorkArea* src = s.area(like);
  // Without the model table there is no structure to copy; the caller gets false and must not run
  // the window that expects the cursor.
  if (!src) return false;
  // The structure is held by value because areas are closed and opened below; nothing after this
  // line depends on src.
  const store::Structure fields = src->table->fields();
  store::AreaGuard guard(s);
  // area_of gives 0 for an alias that is not open. A cursor left from an earlier call is closed
  // here, so its old rows never reach the new one.
  if (int a = s.area_of(alias)) s.close(a);
  s.select(0);
  if (!s.create_cursor(alias, fields)) return false;
  store::WorkArea* wa = s.area(alias);
  if (!wa) return false;
  if (tag && !s.index_on(*wa, tag, key)) return false;
  // The tag stays available to whoever selects it, while the cursor starts in its natural row
  // order.
  s.set_order(*wa, 0);
  return true;
}

// The vehicle-sales system's car-release table as ZMW, from YOP.DBC.
void open_zmw(Context& cx) {
  store::Session& s = *cx.session;
  // Runs only after count_releases() has found ZAM_WYD.DBF through exists_in(), which rejects a
  // blank folder, so f holds at least one character when its last one is read.
  std::string f = trim(trade::var_text(cx, "ser_pth_yop"));
  // Either slash counts as an ending. With "D:\X" the requests below become "D:\X\YOP" and
  // "D:\X\zam_wyd"; "D:\X\" gives the same two.
  if (f.back() != '\\' && f.back() != '/') f += '\\';
  data::DbcRequest r;
  r.baza = f + "YOP";
  r.a_plik = f + "zam_wyd";
  r.ali = "ZMW";
  store::AreaGuard guard(s);
  s.select(0);
  data::open_dbc(cx, r);
  // Opening the table brings in the YOP database, so the own one is made current again before
  // anything else looks up tables.
  own_database(cx);
}

}  // namespace

// Tells whether the click must stop, and has already shown the reason when it does. One letter of
// the list is enough: for "SZ" a user with "Z" alone passes. Callers therefore test it first and
// simply return on true.
bool MainWindow::refused(const std::string& rights) {
  struct Refusal {
    const char* key;
    const char* text;
    const char* title;
  };
  static const Refusal kRefusals[] = {
      {"S", "Wymagane uprawnienia 'S'-sprzedawca...", "Nic z tego..."},
      {"Z", "Wymagane uprawnienia 'Z'-zakupy...", "Nic z tego..."},
      {"SZ", "Wymagane uprawnienia 'S'-sprzedawca lub 'Z'-zakupy...", "Nic z tego..."},
      {"D", "Wymagane uprawnienia 'D'-dyspozytor...", "Nic z tego..."},
      {"R", "Wymagany poziom uprawnień 'R'...", "Brak dostępu..."},
      {"A", "Do tej opcji ma dostępy jedynie 'A'-administrator...", "Przykro mi..."}};
  // An empty list asks for no right at all and lets everybody through.
  if (rights.empty()) return false;
  for (char c : rights)
    if (has(cx_, c)) return false;
  // The text is chosen by the whole key, not letter by letter, so "SZ" has its own entry. A new
  // combination needs a row here, otherwise the click is refused without a word.
  for (const Refusal& r : kRefusals)
    if (rights == r.key && cx_.dialogs) cx_.dialogs->tell(r.text, r.title, 4);
  return true;
}

// Blocks sales and service while quick receipts of another day wait in PAR. A true result means
// the user has been told, as far as a dialog service exists. A PAR that is not open or has no rows
// blocks nothing.
bool MainWindow::pending_receipts() {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area("PAR");
  if (!wa) return false;
  store::AreaGuard guard(s);
  s.set_order(*wa, 1);
  // Only the first row in order 1 is looked at, so the date it carries decides for the whole table
  // and is the one named in the message.
  s.go_top("PAR");
  if (s.eof("PAR")) return false;
  const Date d = trade::val(s, "PAR", "data").date();
  // Today's receipts may wait. Any other date blocks, a later one as well as an earlier one.
  if (d == cx_.clock().today()) return false;
  if (cx_.dialogs)
    cx_.dialogs->tell(
        "Szybkie paragony z dnia: " + text::dtoc(d) + " nie zostały zarejestrowane...",
        "Nic z tego, najpierw zaległe paragony...", 4);
  return true;
}

// Steps of check V: 1 the folder set, 2 its database, 3 the system started, 4 its tables open.
bool MainWindow::check_vud(bool full, const char* first_message) {
  const std::string pth = trim(trade::var_text(cx_, "ser_pth"));
  // Shows the text and yields false, so each failing step can be written as a single return.
  auto no = [this](const char* text) {
    if (cx_.dialogs) cx_.dialogs->tell(text, "Nic z tego...");
    return false;
  };
  if (pth.empty()) return no(first_message);
  if (!exists_in(cx_, pth, "VUD.DBC"))
    return no(
        "Błędne określenie położenia systemu WIN_VUD - popraw (prawy klawisz na guziku "
        "'rezewacje')...");
  if (!full) return true;
  // Both memory files must exist; one of them alone still counts as a system not yet started.
  if (!exists_in(cx_, pth, "VUD.MEM") || !exists_in(cx_, pth, "LOJ.MEM"))
    return no("System WIN_VUD nie został jeszcze uruchomiony...");
  const bool ok = data::open_vud(cx_, pth);
  // Done before the result is tested, so that a failed connection also ends with the own database
  // current.
  own_database(cx_);
  if (!ok) return no("Nie mogą dokonać połączenia z systemem WIN_VUD...");
  return true;
}

// Tests the setting and the presence of JUX.DBC only. The tables are opened later, in
// production(), once it is known that no order window is already up.
bool MainWindow::check_jux() {
  const std::string pth = trim(trade::var_text(cx_, "jux_pth"));
  auto no = [this](const char* text) {
    if (cx_.dialogs) cx_.dialogs->tell(text, "Nic z tego...");
    return false;
  };
  if (pth.empty())
    return no(
        "Najpierw zdefiniuj położenie systemu WIN_JUX (prawy klawisz na guziku "
        "'produkcja')...");
  if (!exists_in(cx_, pth, "JUX.DBC"))
    return no(
        "Błędne określenie położenia systemu WIN_JUX - popraw (prawy klawisz na guziku "
        "'produkcja')...");
  return true;
}

// Brings in waiting order files before an order window opens, so the window starts with them. The
// kind is "O" or "D" and goes on to check_KEB; central adds the check_zam_XOT run, which does not
// depend on the switch below.
void MainWindow::order_files(const char* kind, bool central) {
  // The settings group is read first, because the folder and the switch are taken from variables
  // right after it.
  shell::settings::read_group(cx_, shell::settings::groups::kImpz);
  // Position 7 of std_param switches the exchange on with "1"; the window title reads the same
  // position for its "(rozliczenie specjalne)" note.
  if (shell::settings::param_at(trade::var_text(cx_, "std_param"), 7) == "1") {
    const std::string folder = trade::var_text(cx_, "impz_pth");
    run(cx_, "check_zest_KEB", {Value(folder)});
    // The reply is optional: a result that is not text, or is blank, means nothing to report and
    // no message is shown.
    const Value summary = run(cx_, "check_KEB", {Value(kind)});
    data::show_line(cx_, "");
    if (summary.is_text() && !trim(summary.text()).empty() && cx_.dialogs)
      cx_.dialogs->tell(summary.text(), "Gotowe...", 6);
  }
  if (central) run(cx_, "check_zam_XOT");
}

// Keeps one window per handle: an open one is raised and the function is not run, so the new
// arguments are then ignored. Without a window registry the function runs on every call.
void MainWindow::open_single(const char* handle, const char* name, std::vector<Value> args) {
  if (cx_.windows && cx_.windows->bring_to_front(handle)) return;
  run(cx_, name, std::move(args));
}

// Moves CN to the product code that a substitutes window left in glob_kod_prod, or back to the row
// it found on entry. The caller must clear the variable before opening the window, or an old code
// would be jumped to.
void MainWindow::jump_after_substitutes(bool restore_order) {
  store::Session& s = *cx_.session;
  store::WorkArea* cn = s.area("CN");
  if (!cn) return;
  const int order = s.order_number(*cn);
  const std::string code = trim(trade::var_text(cx_, "glob_kod_prod"));
  // An index of 0 stands for "no row to return to", which is also the case when CN is at its end.
  const double back = s.eof("CN") ? 0 : trade::num(s, "CN", "indeks");
  const uint32_t rec = s.recno("CN");
  if (!code.empty()) {
    // Order 2 is the one searched by upper-case product code. After a hit it stays selected; after
    // a miss the former order comes back only if restore_order asks for it, and then the pointer
    // returns to the saved record.
    s.set_order(*cn, 2);
    if (!s.seek(*cn, Value(text::upper(code)))) {
      if (restore_order) s.set_order(*cn, order);
      if (back != 0) s.go(rec, "CN");
    }
  } else if (back != 0) {
    s.go(rec, "CN");
  }
  if (grid_) {
    // Refresh comes first so that show_current works on the rows as they are now.
    grid_->refresh();
    grid_->show_current();
  }
}

// Wires each launcher button to a lambda that tests rights and conditions, then calls its target
// by name. Called once from build(); nothing here touches the grid at that time, since opening()
// creates it later, hence the null tests inside the handlers.
void MainWindow::connect_launchers() {
  store::Session& s = *cx_.session;
  // Index of the catalogue row before a window opens, 0 if there is none; back_to() reads 0 as
  // "stay where you are".
  auto current = [this] {
    store::Session& ss = *cx_.session;
    return trade::is_open(ss, "CN") && !ss.eof("CN") ? trade::num(ss, "CN", "indeks") : 0.0;
  };
  auto back_to = [this](double ind) {
    if (ind != 0) {
      store::Session& ss = *cx_.session;
      const uint32_t r = ss.recno("CN");
      (void)r;
      store::WorkArea* cn = ss.area("CN");
      // The order is saved and set again around the seek, so the grid keeps its sort order
      // whichever one seek_index uses.
      const int order = cn ? ss.order_number(*cn) : 0;
      trade::seek_index(ss, "CN", ind);
      if (cn) ss.set_order(*cn, order);
    }
    if (grid_) {
      grid_->refresh();
      grid_->show_current();
    }
  };
  auto on = [this](const char* name, std::function<void()> fn) {
    connect(button(name), &QPushButton::clicked, this, [this, fn = std::move(fn)] {
      // The handler may close this window, as ending the work or a failed login can. The guarded
      // pointer turns null then and must be tested before grid_, which is a member of the vanished
      // object.
      const QPointer<MainWindow> self(this);
      fn();
      // Back from a modal window the list shows what it changed, even where
      // no window manager hands the activation back.
      if (self && grid_ && !isActiveWindow()) grid_->refresh();
    });
  };
  // Files the handler in right_ under the control's name, where right_click() finds it; a second
  // entry for the same name would replace the first. The name is captured as a bare pointer, so
  // pass string literals only.
  auto on_right = [this](const char* name, std::function<void()> fn) {
    QPushButton* b = button(name);
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this, [this, name] { right_click(name); });
    right_[name] = std::move(fn);
  };
  (void)s;
  on("bt_opm", [this] {
    // Rights come before supplier_off(), so a refused click leaves the supplier filter as it was.
    if (refused("Z")) return;
    supplier_off();
    run(cx_, "oper_mag");
  });
  on("bt_spr", [this] {
    // Waiting receipts are tested first; when they block, the message about rights does not appear
    // as well.
    if (pending_receipts() || refused("S")) return;
    supplier_off();
    run(cx_, "faktury");
  });
  on_right("bt_spr", [this] { run(cx_, "fakt_aut"); });
  on("bt_zo", [this] {
    if (refused("SZ")) return;
    // Kind "O" with the central check, unlike the supplier orders of bt_zd, which use "D" and skip
    // it. The files are read even if the window is already open and only gets raised.
    order_files("O", true);
    open_single("zamo_obj", "zam_o");
  });
  on_right("bt_zo", [this] {
    if (refused("SZ")) return;
    order_files("O", true);
    open_single("zs_obj", "ask_zgot");
  });
  on("bt_zd", [this] {
    if (refused("SZ")) return;
    order_files("D", false);
    open_single("zamd_obj", "zam_d");
  });
  on("Command6", [this, current, back_to] {
    if (refused("SZ")) return;
    const double ind = current();
    open_single("dep_obj", "dep_mag");
    back_to(ind);
  });
  on("Command14", [this] {
    // Raising comes before the rights test, so a window that is already open can be reached again
    // without level 'R'.
    if (cx_.windows && cx_.windows->bring_to_front("rem_obj")) return;
    if (refused("R")) return;
    run(cx_, "rem_rob", {Value(trade::var_num(cx_, "mag_akt", 1), 0)});
  });
  on("cb_arch", [this] {
    QPushButton* b = button("cb_arch");
    // The button stays disabled while the archive opens, so a second click cannot start it again
    // meanwhile.
    b->setEnabled(false);
    open_single("arch_obj", "arch_dok", {Value(0)});
    b->setEnabled(true);
  });
  on_right("cb_arch", [this] {
    if (cx_.windows && cx_.windows->bring_to_front("arch_obj")) return;
    // The archive may not be rebuilt into view while DOK is in use by warehouse operations; the
    // user has to close them first.
    if (trade::is_open(*cx_.session, "DOK")) {
      if (cx_.dialogs) cx_.dialogs->tell("Zamknij najpierw operacje magazynowe...", "Nic z tego...", 4);
      return;
    }
    run(cx_, "arch_pz", {Value(1)});
  });
  on("Command13", [this, current, back_to] {
    const double ind = current();
    run(cx_, "rej_par");
    back_to(ind);
  });
  on("Command8", [this] { run(cx_, "new_ind"); });
  on("Command12", [this] { card(); });
  on("bt_grupy", [this] {
    // Opens the group definitions only for 'D'; refused() has shown the message otherwise.
    if (!refused("D")) run(cx_, "def_grup");
  });
  on("bt_z", [this] {
    if (refused("D")) return;
    store::Session& ss = *cx_.session;
    // Emptied beforehand so that jump_after_substitutes() follows a code chosen in this call and
    // not one left over from an earlier click.
    trade::set_var(cx_, "glob_kod_prod", Value(""));
    QPushButton* b = button("bt_z");
    b->setEnabled(false);
    run(cx_, "zamien",
        {Value(trade::num(ss, "CN", "indeks"), 0), Value(trade::txt(ss, "CN", "kod_prod"))});
    jump_after_substitutes(false);
    b->setEnabled(true);
  });
  on_right("bt_z", [this] {
    store::Session& ss = *cx_.session;
    trade::set_var(cx_, "glob_kod_prod", Value(""));
    run(cx_, "zamien_pok",
        {Value(trade::num(ss, "CN", "indeks"), 0), Value(trade::txt(ss, "CN", "kod_prod"))});
    // The viewing variant asks for the order to be restored if the code is not found; the editing
    // variant above does not.
    jump_after_substitutes(true);
  });
  on("Command20", [this, current] {
    // Hands the current row to get_tow through glob_indeks; 0 is passed when no row is current.
    trade::set_var(cx_, "glob_indeks", Value(current(), 0));
    run(cx_, "get_tow", {Value(1), Value("")});
    if (grid_) {
      grid_->refresh();
      grid_->show_current();
    }
  });
  on("bm24", [this, current] {
    const double ind = current();
    // Zeroed so that a value found after the call can only be a choice made there. The current row
    // is remembered separately and choosing it again moves nothing.
    trade::set_var(cx_, "glob_indeks", Value(0));
    run(cx_, "pok_mag",
        {Value(trade::var_num(cx_, "mag_akt", 1), 0),
         Value(trim(ui_->pole_seek->text().toStdString()))});
    const double chosen = trade::var_num(cx_, "glob_indeks");
    store::Session& ss = *cx_.session;
    if (chosen != 0 && chosen != ind) {
      store::WorkArea* cn = ss.area("CN");
      const int order = cn ? ss.order_number(*cn) : 0;
      trade::seek_index(ss, "CN", chosen);
      if (cn) ss.set_order(*cn, order);
    }
    if (grid_) {
      grid_->refresh();
      grid_->show_current();
    }
  });
  on("Command7", [this] {
    open_single("cz_obj", "cen_zew", {Value(trade::txt(*cx_.session, "CN", "kod_prod")), Value(0)});
  });
  on("Command1", [this] {
    QPushButton* b = button("Command1");
    b->setEnabled(false);
    run(cx_, "tab_nbp");
    b->setEnabled(true);
  });
  on_right("Command1", [this] { run(cx_, "tab_kur"); });
  for (const auto& [name, kind, file] :
       {std::tuple{"bts_o", "O", "ODB"}, std::tuple{"Command4", "D", "DST"}}) {
    on(name, [this, kind = kind] {
      // Both variables are cleared so that the contractor window does not start from an earlier
      // customer or path.
      trade::set_var(cx_, "glob_odb", Value(0));
      trade::set_var(cx_, "glob_pth", Value(""));
      open_single("get_kl_obj", "get_ktr", {Value(0), Value(kind), Value("X")});
    });
    on_right(name, [this, file = file] {
      // Silent for users without 'A': the right click does nothing and shows no refusal.
      if (!has(cx_, 'A')) return;
      run(cx_, "par_cent", {Value(file)});
      run(cx_, "open_ktr");
    });
  }
  on("bt_knot", [this] {
    run(cx_, "get_knot",
        {Value("O"), Value(trade::var_num(cx_, "glob_odb"), 0), Value(""), Value(0)});
  });
  on("Command10", [this] { open_single("zs_obj", "zestawy"); });
  on("bt_ser", [this] {
    if (pending_receipts() || refused("SZ")) return;
    // The short check comes first, then an open order window is raised, and only a new one pays
    // for the full check with its table opening. The path was just found set, so the empty message
    // is not reached.
    if (!check_vud(false,
                   "Najpierw zdefiniuj położenie systemu WIN_VUD (prawy klawisz na "
                   "guziku 'rezewacje')..."))
      return;
    if (cx_.windows && cx_.windows->bring_to_front("zlec_obj")) return;
    if (!check_vud(true, "")) return;
    run(cx_, "ser_rez", {Value(trade::var_num(cx_, "mag_akt", 1), 0)});
  });
  on_right("bt_ser", [this] {
    if (!refused("A")) run(cx_, "ser_opc");
  });
  on("bt_jux", [this, current, back_to] {
    // The row is taken before production() because its windows may move CN; back_to() repairs that
    // whichever way it returns.
    const double ind = current();
    production();
    back_to(ind);
  });
  on_right("bt_jux", [this] {
    if (has(cx_, 'A') || has(cx_, 'D')) run(cx_, "jux_opc");
  });
  on("bt_zs", [this] { open_single("zmc_obj", "zam_czm"); });
  on("bt_za", [this] {
    // ZMW is opened by count_releases(), which also enables the button, so without that table
    // there is nothing to show.
    if (trade::is_open(*cx_.session, "ZMW")) run(cx_, "zam_sa");
  });
  on("bt_crm", [this] { crm_task(); });
  on("bt_mgrf", [this] {
    // A login without an employee number has no agenda of its own: has_prac is both the test here
    // and the argument of crm_old.
    if (trade::var_num(cx_, "has_prac") == 0) {
      if (cx_.dialogs)
        cx_.dialogs->tell(
            "Nie masz przypisanego kodu pracownika do swojego loginu - poproś "
            "administratora, by to uzupełnił...",
            "Opcja niedostępna...", 5);
      return;
    }
    open_single("crs_obj", "crm_old",
                {Value(cx_.clock().today()), Value(trade::var_num(cx_, "has_prac"), 0)});
  });
  on("Command9", [this] {
    // The working directory is saved and put back around the mail function. The second call uses
    // an error_code, so failing to return raises no exception.
    const std::filesystem::path dir = std::filesystem::current_path();
    run(cx_, "s_mail");
    std::error_code ec;
    std::filesystem::current_path(dir, ec);
  });
  on("Command5", [this] { fiszka(); });
  on_right("Command5", [this] {
    const int n = static_cast<int>(text::val(ui_->pole_ile->text().toStdString()));
    // Each right click adds one label, within 2 to 9: "1" gives 2, "3" gives 4, "9" stays 9 and
    // "12" falls back to 9.
    ui_->pole_ile->setText(QString::number(std::min(9, std::max(1, n) + 1)));
  });
  on("Command16", [this] { panel_orders(); });
  on("bt_pok", [this] { panel_reservations(); });
}

// Branches on jux_typ: "S" is the production system with its own tables, "W" calls zlec_qorv, and
// any other value, blank included, runs the import with jux_typ2.
void MainWindow::production() {
  const std::string mode = trim(trade::var_text(cx_, "jux_typ"));
  // The path is tested before anything changes; the costlier table opening waits until no order
  // window could be raised.
  if (mode == "S" && !check_jux()) return;
  trade::set_var(cx_, "tb_zali", Value(0));
  if (cx_.windows && cx_.windows->bring_to_front("zlec_obj")) return;
  if (mode == "W") {
    run(cx_, "zlec_qorv");
  } else if (mode == "S") {
    const bool ok = data::open_jux(cx_, trim(trade::var_text(cx_, "jux_pth")));
    // Restores the own database on success and on failure alike, as in check_vud().
    own_database(cx_);
    if (!ok) {
      if (cx_.dialogs)
        cx_.dialogs->tell("Nie mogą dokonać połączenia z systemem WIN_JUX...", "Nic z tego...");
      return;
    }
    // The production orders window fills these with an order's reservations and operations.
    if (!cursor_like(cx_, "RAKT", "REZ", "rakt1", "STR(indeks,8)") ||
        !cursor_like(cx_, "OAKT", "ZLO"))
      return;
    run(cx_, "jux_zlec", {Value(trade::var_num(cx_, "mag_akt", 1), 0)});
  } else {
    run(cx_, "imp_poji", {Value(trade::var_text(cx_, "jux_typ2"))});
  }
  store::Session& s = *cx_.session;
  // Reached after one of the three targets has run; an alias DF left open by it is closed.
  if (int area = s.area_of("DF")) s.close(area);
}

void MainWindow::crm_task() {
  // Service orders and the task window are not kept open side by side, so the former is closed
  // first.
  if (cx_.windows) cx_.windows->close("zlec_obj");
  const bool vud = trade::var_num(cx_, "std_crm_vud") == 1;
  if (vud) {
    if (!check_vud(false,
                   "Najpierw zdefiniuj położenie systemu WIN_VUD (prawy klawisz na guziku "
                   "'rezewacje serwisowe')..."))
      return;
    // Only the short check ran above, so the tables are opened here directly, without asking for
    // the two memory files that the full check wants.
    const bool ok = data::open_vud(cx_, trim(trade::var_text(cx_, "ser_pth")));
    own_database(cx_);
    if (!ok) {
      if (cx_.dialogs)
        cx_.dialogs->tell("Nie mogą dokonać połączenia z systemem WIN_VUD...", "Nic z tego...");
      return;
    }
  }
  // Tested in both variants; std_crm_vud only decides whether the service tables are opened and
  // which of the two functions is called.
  if (!trade::is_open(*cx_.session, "CRM")) {
    if (cx_.dialogs) cx_.dialogs->tell("Brak dostępu do modułu CRM...", "Hm...", 4);
    return;
  }
  own_database(cx_);
  run(cx_, vud ? "crm_new" : "crm_qeln", {Value("N"), Value(0)});
}

// Recounts the car releases and repaints their button. It runs at every activation of the window
// and from preview() once the last count is old enough.
void MainWindow::count_releases() {
  // Stamped before the work and also when the file is missing, so ref_due() waits its full
  // interval in either case and does not probe the folder at each key.
  last_release_count_ = cx_.clock().ticks_ms() / 1000.0;
  QPushButton* b = button("bt_za");
  // Starts disabled and is enabled only once ZMW is really open, so the button is live exactly
  // when its handler has a table.
  b->setEnabled(false);
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  int total = 0, fresh = 0;
  const std::string yop = trade::var_text(cx_, "ser_pth_yop");
  if (exists_in(cx_, yop, "ZAM_WYD.DBF")) {
    if (!trade::is_open(s, "ZMW")) open_zmw(cx_);
    if (trade::is_open(s, "ZMW")) {
      b->setEnabled(true);
      store::WorkArea* wa = s.area("ZMW");
      s.scan(*wa, [&] {
        const std::string st = trim(trade::txt(s, "ZMW", "status"));
        if (st == "NEW") ++fresh;
        // New rows count in both numbers: statuses NEW, NEW, AKT and one other give total 3 and
        // fresh 2.
        if (st == "NEW" || st == "AKT") ++total;
        return true;
      });
    }
  }
  const ButtonFace f = release_face(total, fresh, trim(trade::var_text(cx_, "glob_lang")) == "DE");
  b->setText(QString::fromStdString(f.caption));
  b->setStyleSheet(f.face == Face::Red     ? "background: #e03030;"
                   : f.face == Face::Green ? "background: #30c030;"
                                           : "");
}

void MainWindow::start_up_checks() {
  // Rates: offered once a day while automatic fetching is on.
  bool online = false;
  store::Session& s = *cx_.session;
  const Date today = cx_.clock().today();
  const Value wal_data = cx_.vars->get("wal_data");
  // All parts must hold: no fetch accepted today, the "T" switch on and the rate table open. A
  // wal_data that is not a date counts as never fetched.
  if ((!wal_data.is_date() || wal_data.date() != today) &&
      trim(trade::var_text(cx_, "wal_auto")) == "T" && trade::is_open(s, "TAB_KUR")) {
    store::AreaGuard g(s);
    store::WorkArea* wa = s.area("TAB_KUR");
    s.set_order(*wa, 2);
    s.go_bottom("TAB_KUR");
    // In order 2 the last row supplies the date compared with today; only a different date leads
    // to the question.
    const Date latest = trade::val(s, "TAB_KUR", "data").date();
    if (latest != today) {
      data::pause(cx_, 1000);
      if (cx_.dialogs &&
          cx_.dialogs->ask_yes_no("Masz niezaktualizowaną tabelę kursów, spróbować pobrać ją z "
                                  "internetu?",
                                  "Wymagane połączenie z internetem!")) {
        // Saved to WALUTY.MEM before the fetch, so even a failed fetch is not offered again that
        // day. After a "no" nothing is stamped and the next start asks again.
        cx_.vars->set("wal_data", Value(today));
        cx_.vars->save(data::data_file(cx_, "WALUTY.MEM"), vars::Selection::like("wal_*"));
        run(cx_, "tab_nbp");
        data::pause(cx_, 1000);
        // A yes to the rates also covers the sounds: the question about them further down is then
        // skipped.
        online = true;
      }
    }
  }
  // Without a host in the settings there is nowhere to fetch them from.
  const std::string host = trim(trade::var_text(cx_, "snd_host"));
  // Ends quietly when the sounds are already there or no address can be formed from the host.
  if (sounds_present(cx_) || sound_list_url(host).empty()) return;
  if (!online && cx_.dialogs &&
      !cx_.dialogs->ask_yes_no("Czy mam je pobrać ze strony " + host + "?",
                               "Przydałyby się pewne dodatkowe składniki programu..."))
    return;
  data::show_line(cx_, "Importuję dodatkowe elementy programu, czekaj...");
  const bool ok = download_sounds(cx_, host);
  data::show_line(cx_, "");
  if (!ok && cx_.dialogs)
    cx_.dialogs->tell("Niestety, są jakieś problemy z dostępem do " + host +
                          " ale nie ma to tak dużego znaczenia, by się tym przejmować. "
                          "Spróbuj następnym razem...",
                      "Nic z tego...", 3);
}

// Prints labels for the current item. It goes from the cheap refusals to the question about the
// quantity, and the quantity field returns to "1" once a label run is finished or declined, so a
// large number is not reused by accident.
void MainWindow::fiszka() {
  store::Session& s = *cx_.session;
  if (shell::services::label_program(cx_).empty()) {
    shell::services::tell_no_label_program(cx_);
    return;
  }
  if (!trade::is_open(s, "CN") || s.eof("CN")) return;
  const double ind = trade::num(s, "CN", "indeks");
  // Seven digits are the limit: 9999999 passes, 10000000 is refused.
  if (ind > 9999999) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Indeks nie może mieć więcej niż 7 znaków...", "Nic z tego...", 4);
    return;
  }
  // Zero and negative entries become one label; there is no upper limit here, only the question
  // below, which starts at three.
  int count = std::max(1, static_cast<int>(text::val(ui_->pole_ile->text().toStdString())));
  if (count > 2 && cx_.dialogs &&
      !cx_.dialogs->ask_yes_no("Czy na pewno chcesz tak dużo etykiet?",
                               "Wybrana ilość to: " + text::str(count, 2))) {
    ui_->pole_ile->setText("1");
    return;
  }
  const std::string type = trim(trade::var_text(cx_, "std_lab_etk", "1"));
  shell::services::LabelItem item = label_item(cx_, ind, type, count);
  // The printing step needs the name of the written file; without one nothing is printed, yet the
  // quantity is still reset.
  if (const auto name = shell::services::write_label_file(cx_, {item}))
    shell::services::dymo_lab_dr(cx_, type, *name);
  ui_->pole_ile->setText("1");
}

}  // namespace qel::catalogue
