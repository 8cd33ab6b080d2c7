// The readers of the purchase lists and the dealer file over arbitrary
// bytes, on a data folder the structure verification built: the first byte
// picks the format (its letter, else by its value), the rest is the file.
// Short, long and garbled lines must read as blanks and zeros or be noted as
// damage, never crash.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/errors/err_handle.h"
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/import_check.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/windowless.h"
#include "platform/vars/var_store.h"
#include "shell/settings/program_vars.h"
#include "stock/import/dealer_file.h"
#include "stock/import/delimited_formats.h"
#include "stock/import/fixed_formats.h"
#include "stock/import/read_lines.h"
#include "stock/import/staging_formats.h"
#include "stock/import/table_formats.h"
#include "testkit/fuzz_work_dir.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"

namespace {

using namespace qel;
using namespace qel::stock;

constexpr std::string_view kFormats = "SPCNGTMZ-KFABRD";

// One context for the whole run: the folder is built once, the readers
// write into the cursors of a stock window.
Context& context() {
  static Context* cx = [] {
    auto* c = new Context();
    const std::filesystem::path dir = testkit::fuzz_work_dir("stock_import") / "data";
    std::filesystem::create_directories(dir);
    c->set_data_dir(dir);
    vars::attach_vars(*c).declare("test_moto", Value(true));
    store::attach_session(*c);
    c->dialogs = std::make_shared<ui::ScriptedDialogs>(*c);
    ui::set_windowless(true);
    data::install_error_handler(*c);
    data::runtime(*c).quit = [] {};
    data::register_data(c->registry());
    data::check_sys(*c, 2);
    data::runtime(*c).ended = false;
    shell::settings::declare_program_vars(*c);
    if (!data::open_all(*c) || !data::open_mag(*c, 1, false)) std::abort();
    trade::register_trade(c->registry());
    trade::init_mag(*c);
    trade::init_spr(*c);
    if (!create_import_cursors(*c)) std::abort();
    c->vars->set("mag_akt", Value(1.0));
    return c;
  }();
  return *cx;
}

char format_of(uint8_t b) {
  return kFormats.find(static_cast<char>(b)) != std::string_view::npos
             ? static_cast<char>(b)
             : kFormats[b % kFormats.size()];
}

std::filesystem::path written(const std::string_view bytes, const char* name) {
  const std::filesystem::path p = testkit::fuzz_work_dir("stock_import") / name;
  std::ofstream(p, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Context& cx = context();
  store::Session& s = *cx.session;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  (void)text::check_lines(bytes, {});
  std::optional<text::Damage> damage;
  ListEnv env;
  env.damage = &damage;
  env.letter = format_of(data[0]);
  env.dst = 9999;
  env.narzut = 25;
  env.wal = "PLN";
  s.zap("IMPT");
  std::filesystem::path failed;
  std::string numf;
  Date datsp;
  switch (env.letter) {
    case 'S':
    case 'P':
    case 'C':
    case 'N':
    case 'G':
      (void)read_staging(cx, env, bytes, failed);
      break;
    case 'T':
    case 'M':
    case 'Z':
    case '-':
      (void)read_delimited_list(cx, env, bytes, size % 2 == 0);
      break;
    case 'K':
      read_k(cx, env, raw_lines(bytes));
      break;
    case 'F': {
      const std::vector<std::string> lines = raw_lines(bytes);
      std::string found;
      (void)check_f(lines, "01", found);
      for (const std::string& l : lines) (void)f_code(l);
      read_f(cx, env, lines);
      break;
    }
    case 'A':
      (void)read_a(cx, env, written(bytes, "list.xls"), numf, datsp);
      break;
    case 'B':
      (void)read_b(cx, env, written(bytes, "list.dbf"));
      break;
    case 'R':
      read_r(cx, env, bytes);
      break;
    default: {
      const DealerFile f =
          read_dealer_file(cx, bytes, {size % 3 == 0, "12345", "K"}, size % 2 == 0);
      (void)dealer_cursors(cx, f);
      break;
    }
  }
  return 0;
}
