// Registration of the checksums, the scramble, the file, FTP and port
// helpers, the program's end and the library's windows.
#include "data/files.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/checksums.h"
#include "shell/lib/file_helpers.h"
#include "shell/lib/ftp_delete.h"
#include "shell/lib/port_test.h"
#include "shell/lib/register_lib.h"
#include "shell/lib/scramble.h"
#include "shell/lib/supplier_list_window.h"

namespace qel::shell::lib {
namespace {

using A = const Args&;

std::filesystem::path data_path(const Context& cx, const std::string& name) {
  return data::data_file(cx, name);
}

void register_sums(Registry& r) {
  r.add("sum_16", [](Context&, A a) { return Value(sum_16(a.text(0))); });
  r.add("check_c_sum", [](Context& cx, A a) {
    return Value(check_c_sum(data_path(cx, a.text(0)), a.text(1, "N")));
  });
  r.add("szyfr_c", [](Context&, A a) { return Value(szyfr_c(a.text(0), a.whole(1))); });
  r.add("deszyfr_c", [](Context&, A a) { return Value(deszyfr_c(a.text(0), a.whole(1))); });
}

void register_files_and_ports(Registry& r) {
  r.add("del_files", [](Context& cx, A a) {
    del_files(cx, a.text(0), a.text(1));
    return Value(true);
  });
  r.add("jest_plik", [](Context& cx, A a) { return Value(jest_plik(cx, a.text(0))); });
  r.add("del_ftp", [](Context& cx, A a) { return Value(del_ftp(cx, a.text(0))); });
  r.add("fptdelete", [](Context& cx, A a) {
    return Value(ftp_delete(cx, {a.text(0), a.text(1), a.text(2), a.text(3)}));
  });
  r.add("quit_fun", [](Context& cx, A) {
    quit_fun(cx);
    return Value(true);
  });
  r.add("decl", [](Context&, A) { return Value(decl()); });
  r.add("testport", [](Context&, A a) { return Value(test_port(a.text(0))); });
  r.add("geterrormessage", [](Context&, A a) { return Value(get_error_message(a.whole(0))); });
}

void register_windows(Registry& r) {
  r.add("dostawcy", [](Context& cx, A) {
    dostawcy(cx);
    return Value(true);
  });
  r.add("show_short_dst", [](Context& cx, A) {
    if (cx.windows)
      if (auto* w = dynamic_cast<SupplierList*>(cx.windows->find("dst_obj"))) w->show_short_dst();
    return Value(true);
  });
}

}  // namespace

void register_file_functions(Registry& r) {
  register_sums(r);
  register_files_and_ports(r);
  register_windows(r);
}

}  // namespace qel::shell::lib
