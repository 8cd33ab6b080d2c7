#include "platform/device/printers.h"

#include "platform/text/codepage.h"

namespace qel::device {
namespace {

// Letter case and the separators Windows and CUPS spell differently fall away.
std::string loose(std::string_view name) {
  std::string out;
  bool gap = false;
  for (char c : text::lower(text::alltrim(name))) {
    if (c == ' ' || c == '_' || c == '-') {
      gap = true;
      continue;
    }
    if (gap && !out.empty()) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

}  // namespace

std::optional<std::string> find_queue(const PrinterList& list, std::string_view name) {
  const std::vector<PrinterInfo> all = list.printers();
  for (const auto& p : all)
    if (p.queue == name) return p.queue;
  for (const auto& p : all)
    if (p.description == name) return p.queue;
  const std::string want = loose(name);
  if (want.empty()) return std::nullopt;
  for (const auto& p : all)
    if (loose(p.queue) == want || loose(p.description) == want) return p.queue;
  return std::nullopt;
}

std::optional<std::string> default_queue(const PrinterList& list) {
  for (const auto& p : list.printers())
    if (p.is_default) return p.queue;
  return std::nullopt;
}

std::vector<std::string> queue_names(const PrinterList& list) {
  std::vector<std::string> out;
  for (const auto& p : list.printers()) out.push_back(p.queue);
  return out;
}

}  // namespace qel::device
