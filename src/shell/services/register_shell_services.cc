#include "shell/services/register_shell_services.h"

#include <QApplication>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/win_text.h"
#include "shell/services/address_list_window.h"
#include "shell/services/attendance.h"
#include "shell/services/attendance_window.h"
#include "shell/services/biorhythm.h"
#include "shell/services/contractor_import.h"
#include "shell/services/crm_routines.h"
#include "shell/services/ftp.h"
#include "shell/services/games1_window.h"
#include "shell/services/games2_window.h"
#include "shell/services/help_window.h"
#include "shell/services/labels.h"
#include "shell/services/letterhead_window.h"
#include "shell/services/mail_window.h"
#include "shell/services/printer_list.h"
#include "shell/services/printer_settings_window.h"
#include "shell/services/text_printout.h"
#include "shell/services/work_calendar.h"

namespace qel::shell::services {
namespace {

using A = const Args&;

// Windows need the program's windowing; the console and tools have none.
bool windows_ready() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

template <class W>
W* open_window(const char* class_name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->objectName() == class_name)
      if (auto* typed = dynamic_cast<W*>(w)) return typed;
  return nullptr;
}

FtpServer server(A a) {
  return {a.text(0), a.text(1), a.text(2)};
}

void register_printing(Registry& r) {
  r.add("ask_druk",
        [](Context& cx, A a) { return Value(ask_druk(cx, a.text(0), a.whole(1), a.logical(2))); });
  r.add("ustaw_druk", [](Context& cx, A) { return Value(windows_ready() && ustaw_druk(cx)); });
  r.add("sprawdz_druk", [](Context& cx, A) { return Value(sprawdz_druk(cx)); });
  r.add("ldr", [](Context& cx, A a) {
    ldr(cx, a.text(0));
    return Value(true);
  });
  r.add("firm_nagl", [](Context& cx, A) {
    firm_nagl(cx);
    return Value(true);
  });
  r.add("stop_druk", [](Context& cx, A) { return Value(stop_druk(cx)); });
  r.add("dr_liczba", [](Context& cx, A a) {
    dr_liczba(cx, a.number(0), a.text(1), a.whole(2));
    return Value(true);
  });
  r.add("dymo_lab_dr",
        [](Context& cx, A a) { return Value(dymo_lab_dr(cx, a.text(0), a.text(1))); });
  r.add("def_pap", [](Context& cx, A) { return Value(windows_ready() && def_pap(cx)); });
}

void register_windows(Registry& r) {
  r.add("xot_help",
        [](Context& cx, A a) { return Value(windows_ready() && xot_help(cx, a.text(0))); });
  r.add("s_mail", [](Context& cx, A a) {
    std::vector<std::string> args;
    for (size_t i = 0; i < a.size(); ++i) args.push_back(a.text(i));
    return Value(windows_ready() && s_mail(cx, args));
  });
  r.add("dod_list", [](Context& cx, A a) {
    if (!windows_ready()) return Value(false);
    dod_list(cx, a.text(0), static_cast<uint32_t>(a.number(1)));
    return Value(true);
  });
}

AttendanceWindow* register_window(Context& cx) {
  return cx.windows ? dynamic_cast<AttendanceWindow*>(cx.windows->find("rjc_obj")) : nullptr;
}

void register_attendance(Registry& r) {
  r.add("rej_czas", [](Context& cx, A) { return Value(windows_ready() && rej_czas(cx)); });
  r.add("rej_ob", [](Context& cx, A a) {
    const std::string why = rej_ob(cx, a.text(0));
    if (auto* w = register_window(cx); w && !why.empty())
      w->info_line().setText(QString::fromStdString(why));
    return Value(why.empty());
  });
  r.add("ref_ob", [](Context& cx, A) {
    ref_ob(cx);
    return Value(true);
  });
  r.add("ref_tim", [](Context& cx, A a) {
    if (auto* w = register_window(cx)) w->ref_tim(a.text(0));
    return Value(true);
  });
  r.add("admin_opc", [](Context& cx, A) {
    auto* w = register_window(cx);
    return Value(w && w->admin_opc());
  });
}

void register_games(Registry& r) {
  r.add("game1", [](Context& cx, A) {
    if (windows_ready()) game1(cx);
    return Value(windows_ready());
  });
  r.add("game2", [](Context& cx, A) {
    if (windows_ready()) game2(cx);
    return Value(windows_ready());
  });
  r.add("uklad", [](Context&, A a) {
    const std::string t = a.text(2);
    return Value(uklad(a.date(0), a.date(1), t.empty() ? ' ' : t[0]));
  });
  r.add("draw_bio", [](Context&, A a) {
    auto* w = windows_ready() ? open_window<Games1>("games1") : nullptr;
    if (w) w->draw_bio(a.date(0), a.date(1));
    return Value(w != nullptr);
  });
  r.add("draw_pow", [](Context&, A a) {
    auto* w = windows_ready() ? open_window<Games2>("games2") : nullptr;
    if (w) w->draw_pow(a.date(0), a.date(1));
    return Value(w != nullptr);
  });
  ui::add_window_class(r, "games1",
                       [](Context& cx, std::vector<Value>&) { return new Games1(cx); });
  ui::add_window_class(r, "games2",
                       [](Context& cx, std::vector<Value>&) { return new Games2(cx); });
}

void register_crm(Registry& r) {
  r.add("fun_crmk", [](Context& cx, A a) { return Value(fun_crmk(cx, a.whole(0))); });
  r.add("fun_kol_stat", [](Context& cx, A a) {
    return Value(fun_kol_stat(cx, a.text(0), a.date(1), a.text(2), a.text(3)), 0);
  });
  r.add("czyt_crm", [](Context& cx, A a) {
    czyt_crm(cx, a.text(0), a.text(1));
    return Value(true);
  });
  r.add("cnv_kls", [](Context& cx, A a) { return Value(cnv_kls(cx, a.text(0))); });
  r.add("cnv_nzw", [](Context& cx, A a) { return Value(cnv_nzw(cx, a.text(0))); });
  r.add("dod_kal_m", [](Context& cx, A a) {
    return Value(dod_kal_m(cx, a.whole(0), a.whole(1), a.text(2), a.number(3)));
  });
  r.add("def_kat", [](Context&, A a) { return Value(def_kat(a.whole(0))); });
  r.add("def_skat", [](Context&, A a) { return Value(def_skat(a.whole(0))); });
}

void register_import(Registry& r) {
  r.add("imp_kov", [](Context& cx, A) {
    imp_kov(cx);
    return Value(true);
  });
  r.add("czyt_kov", [](Context& cx, A a) {
    czyt_kov(cx, a.text(0));
    return Value(true);
  });
  r.add("czyt_kox", [](Context& cx, A a) {
    czyt_kox(cx, a.text(0));
    return Value(true);
  });
}

void register_ftp(Registry& r) {
  r.add("ftpget", [](Context& cx, A a) {
    return Value(ftp_get(cx, server(a), a.text(3), a.text(4), a.whole(5, kFtpBinary)));
  });
  r.add("ftpput", [](Context& cx, A a) {
    return Value(ftp_put(cx, server(a), a.text(3), a.text(4), a.whole(5, kFtpBinary)));
  });
  r.add("connect2ftp",
        [](Context& cx, A a) { return Value(connect2ftp(cx, server(a)) != nullptr); });
  r.add("ftpcreatedir",
        [](Context& cx, A a) { return Value(ftp_create_dir(cx, server(a), a.text(3))); });
  r.add("downloads", [](Context& cx, A a) {
    downloads(cx, a.text(0), a.text(1));
    return Value(true);
  });
  // The library's functions need no declaring here (DECL is the common library's).
  r.add("decl2", [](Context&, A) { return Value(true); });
  r.add("buf2dword", [](Context&, A a) {
    const std::string b = lib::win_bytes(a.text(0));
    double n = 0;
    for (size_t i = 4; i-- > 0;)
      n = n * 256 + (i < b.size() ? static_cast<unsigned char>(b[i]) : 0);
    return Value(n, 0);
  });
}

}  // namespace

void register_shell_services(Registry& r) {
  register_printing(r);
  register_windows(r);
  register_attendance(r);
  register_games(r);
  register_crm(r);
  register_import(r);
  register_ftp(r);
}

}  // namespace qel::shell::services
