#include "pos/fiscal/driver_request.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/context.h"
#include "platform/device/programs.h"
#include "platform/store/os/case_path.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "pos/fiscal/fiscal_lines.h"
#include "shell/lib/letters.h"
#include "shell/lib/text.h"
#include "shell/lib/win_text.h"
#include "shell/services/state.h"
#include "shell/settings/folder_settings.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRefused = "Nic z tego...";

void tell(Context& cx, const std::string& text, const char* title = kRefused) {
  if (cx.dialogs) cx.dialogs->tell(text, title, 4);
}

std::string digits(double v, int width) {
  std::string s = text::str(std::fabs(std::trunc(v)), width);
  for (char& c : s)
    if (c == ' ') c = '0';
  return s;
}

// The letter variable of a rate in mode "HD"; "" for a rate outside the list.
std::string letter_of(const Context& cx, int rate) {
  switch (rate) {
    case 24:
    case 23:
    case 22:
    case 19:
    case 12:
    case 9:
    case 8:
    case 7:
    case 6:
    case 5:
    case 4:
    case 3:
    case 2:
    case 0:
      return text::alltrim(vars::var_text(cx, "fisk_ks" + std::to_string(rate)));
    case -1:
      return text::alltrim(vars::var_text(cx, "fisk_kszw"));
    case -2:
      return text::alltrim(vars::var_text(cx, "fisk_ksnp"));
    default:
      return {};
  }
}

std::string item_text(const Context& cx, const std::string& raw, double qty) {
  std::string t = shell::lib::del_znak(shell::lib::del_znak(raw, "@"), "\"");
  t = text::alltrim(shell::lib::cnv_pl(cx, text::alltrim(t), "W", "N"));
  if (qty != 1) t = "x" + text::alltrim(text::str(qty, 12, 1)) + " " + t;
  const int width = static_cast<int>(vars::var_num(cx, "fisk_line", 40));
  return text::alltrim(text::left(t, width > 0 ? static_cast<size_t>(width) : 0));
}

std::string grosze(double gross) {
  return text::number_text(std::round(gross * 100), 0);
}

bool valid_host(const std::string& h) {
  if (h.empty() || h.size() > 253) return false;
  size_t label = 0;
  for (size_t i = 0; i < h.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(h[i]);
    if (c == '.') {
      if (label == 0 || h[i - 1] == '-') return false;
      label = 0;
    } else if (std::isalnum(c) || (c == '-' && label > 0)) {
      if (++label > 63) return false;
    } else {
      return false;
    }
  }
  return label > 0 && h.back() != '-';
}

bool whole_in(double v, int lo, int hi) {
  return v == std::trunc(v) && v >= lo && v <= hi;
}

struct Connection {
  std::string family, address, port;
};

// The driver's arguments from the settings; nullopt for settings that
// could not be the printer's (nothing is run then).
std::optional<Connection> connection(const Context& cx) {
  Connection c;
  c.family = text::upper(text::alltrim(vars::var_text(cx, "fisk_tpd")));
  if (c.family != "P" && c.family != "N") return std::nullopt;
  const double com = vars::var_num(cx, "fisk_com", 0);
  if (com != 0) {
    if (!whole_in(com, 1, 99)) return std::nullopt;
    c.address = "COM";
    c.port = text::number_text(com, 0);
    return c;
  }
  c.address = text::alltrim(vars::var_text(cx, "fisk_ip"));
  const double port = vars::var_num(cx, "fisk_port", 6666);
  if (!valid_host(c.address) || !whole_in(port, 1, 65535)) return std::nullopt;
  c.port = text::number_text(port, 0);
  return c;
}

fs::path driver_program(const Context& cx) {
  const std::string folder = text::alltrim(vars::var_text(cx, "fisk_prg"));
  const fs::path dir = folder.empty() ? cx.data_dir() : shell::settings::native_folder(cx, folder);
  if (dir.empty()) return {};
  for (const char* name : {"fisk_phd", "fisk_phd.exe"}) {
    const fs::path p = store::find_case_insensitive(dir / name);
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p;
  }
  return {};
}

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The request's records; false (told) at a letter outside A … G.
bool request_content(Context& cx, const std::string& description, double advance,
                     const std::string& form, std::string& content, bool& nothing) {
  nothing = false;
  std::vector<FiscalLine> lines = read_fiscal_lines(cx);
  if (wants_summing(cx, lines, advance)) {
    const double net = sum_per_rate(lines, description);
    write_fiscal_lines(cx, lines);
    if (net < 0) {
      nothing = true;
      return true;
    }
  }
  const std::string family = text::upper(text::alltrim(vars::var_text(cx, "fisk_tpd")));
  std::vector<std::string> codes;
  std::vector<double> gross;
  double gross_total = 0;
  for (const FiscalLine& l : lines) {
    const std::string letter = letter_of(cx, l.rate);
    const std::string code = rate_code(letter, family);
    if (code.empty()) {
      tell(cx, "Niedopuszczalny kod stawki: (" + letter + ")");
      return false;
    }
    codes.push_back(code);
    const double g = l.rate > 0 ? l.qty * l.price * (100 + l.rate) / 100 : l.qty * l.price;
    gross.push_back(text::round_half(g, 2));
    gross_total = text::round_half(gross_total + gross.back(), 2);
  }
  // The advance is set against what the customer pays, the gross total.
  if (advance > 0 && gross_total <= advance) {
    nothing = true;
    return true;
  }
  const int taker = deduct_advance(lines, gross, basic_rate(cx), advance);
  content.clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string raw = lines[i].text;
    if (static_cast<int>(i) == taker) raw = with_tail(raw, kAdvanceMark);
    content += "@BEG@OPS" + item_text(cx, raw, lines[i].qty) + "@BRT" + grosze(gross[i]) + "@VAT" +
               codes[i] + "@END";
  }
  content += "@BEG@FRM" + form + "@END";
  if (!description.empty()) content += "@BEG@UW1" + description + "@END";
  const std::string initials = text::left(vars::var_text(cx, "has_imie"), 1) + "." +
                               text::left(vars::var_text(cx, "has_nazwisko"), 1);
  content += "@BEG@UW2" + initials + "@END";
  return true;
}

}  // namespace

std::string request_file_name(double employee, int seconds_of_day) {
  return "PAR_" + text::right(digits(employee, 6), 4) + text::right(digits(seconds_of_day, 5), 4) +
         ".FSK";
}

std::string rate_code(const std::string& letter, const std::string& family) {
  if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'G') return {};
  if (family == "P") return std::string(1, static_cast<char>('0' + (letter[0] - 'A')));
  return letter;
}

bool fisk_hd(Context& cx, const std::string& description, double advance,
             const std::string& payment_form) {
  const std::string form = payment_form.empty() ? std::string("6") : payment_form;
  std::string content;
  if (description == "3LINIE") {
    content = "3LINIE";
  } else {
    bool nothing = false;
    if (!request_content(cx, description, advance, form, content, nothing)) return false;
    if (nothing) return true;
  }

  const fs::path program = driver_program(cx);
  if (program.empty()) {
    tell(cx, "Brak programu komunikacyjnego FISK_PHD - fiskalizacja niemożliwa...");
    return false;
  }
  const auto link = connection(cx);
  if (!link) {
    tell(cx,
         "Błędne ustawienia drukarki fiskalnej (rodzaj, adres, port) - fiskalizacja "
         "niemożliwa...");
    return false;
  }

  std::string folder_text = text::alltrim(vars::var_text(cx, "has_folder"));
  if (!folder_text.empty() && folder_text.back() != '\\') folder_text += '\\';
  const fs::path folder = shell::settings::native_folder(cx, vars::var_text(cx, "has_folder"));
  const int seconds = cx.clock().now().msecs() / 1000;
  const fs::path file = folder / request_file_name(vars::var_num(cx, "has_prac"), seconds);
  std::error_code ec;
  if (!folder.empty()) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << shell::lib::win_bytes(content);
  }
  if (folder.empty() || !fs::is_regular_file(file, ec) || fs::file_size(file, ec) < 6) {
    tell(cx, "Brak dostępu do foldera: " + folder_text + " - fiskalizacja niemożliwa...");
    return false;
  }

  device::Command cmd;
  cmd.argv = {program.string(), link->family, link->address, link->port, file.string()};
  const double limit = vars::var_num(cx, "fisk_czas", kDriverSeconds);
  const int limit_ms = static_cast<int>((limit > 0 ? limit : kDriverSeconds) * 1000);
  const device::RunResult run = shell::services::state(cx).programs->run(cmd, limit_ms);

  const std::string answer = shell::lib::from_win_bytes(read_bytes(file));
  fs::remove(file, ec);
  if (!run.started) return false;  // reported by the runner
  if (!run.finished) {
    tell(cx, "Program komunikacyjny FISK_PHD nie odpowiada - fiskalizacja przerwana...");
    return false;
  }
  if (answer.rfind("GOTOWE", 0) == 0) return true;
  tell(cx, "Fiskalizacja nie powiodła się...\r" + answer, "Hm...");
  return false;
}

}  // namespace qel::pos
