#include "shell/lib/file_helpers.h"

#include <filesystem>
#include <vector>

#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"

namespace qel::shell::lib {
namespace {

// Mask matching over characters, both sides in capitals.
bool match(const std::vector<std::string>& n, size_t i, const std::vector<std::string>& m,
           size_t j) {
  for (; j < m.size(); ++i, ++j) {
    if (m[j] == "*") {
      for (size_t k = i; k <= n.size(); ++k)
        if (match(n, k, m, j + 1)) return true;
      return false;
    }
    if (i >= n.size() || (m[j] != "?" && m[j] != n[i])) return false;
  }
  return i == n.size();
}

std::vector<std::string> upper_chars(std::string_view s) {
  std::vector<std::string> out;
  const std::string u = text::upper(s);
  for (size_t i = 0; i < text::length(u); ++i) out.push_back(text::substr(u, i, 1));
  return out;
}

}  // namespace

bool mask_matches(std::string_view name, std::string_view mask) {
  return match(upper_chars(name), 0, upper_chars(mask), 0);
}

void del_files(Context& cx, std::string_view folder, std::string_view mask) {
  const std::string pth = data::fun_pth(folder);
  const std::filesystem::path dir = data::data_file(cx, pth.empty() ? "." : pth);
  std::error_code ec;
  std::vector<std::filesystem::path> doomed;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file(ec) && mask_matches(e.path().filename().string(), mask))
      doomed.push_back(e.path());
  for (const auto& p : doomed) std::filesystem::remove(p, ec);
}

bool jest_plik(Context& cx, std::string_view name) {
  if (!data::data_file_exists(cx, std::string(name) + ".DBF")) {
    if (cx.dialogs)
      cx.dialogs->tell("Brak tabeli: " + std::string(name), "Tabela zostanie pominięta...", 4);
    return false;
  }
  if (cx.session) cx.session->select(1);
  return true;
}

void quit_fun(Context& cx) {
  data::end_program(cx);
}

}  // namespace qel::shell::lib
