/*
 * Saves the electronic invoice as an XML file and returns the outcome, the name and the text for
 * the export window. write_e_invoice takes the snapshot, builds the text, compares the number in a
 * file already there with its own, and then writes.
 */
#include "archive/exports/e_invoice_file.h"

#include <fstream>
#include <sstream>

#include "archive/exports/e_invoice.h"
#include "archive/exports/xml_lines.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"

namespace qel::archive::exports {

// A plain text search for the first such tag without attributes, not an XML parse. The bytes are
// decoded from the code page used for writing, so the result can be compared with UTF-8 text.
std::string number_in_file(const std::filesystem::path& file, const std::string& tag) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "";
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string body = text::to_utf8(ss.str(), text::CodePage::Win1250);
  const std::string open = "<" + tag + ">", close = "</" + tag + ">";
  const size_t a = body.find(open);
  if (a == std::string::npos) return "";
  const size_t b = body.find(close, a);
  if (b == std::string::npos) return "";
  return body.substr(a + open.size(), b - a - open.size());
}

WrittenFile write_e_invoice(Context& cx, const std::string& folder) {
  WrittenFile w;
  shell::settings::read_group(cx, shell::settings::groups::kXml);
  // Set after the reload, which would otherwise put the stored folder back.
  cx.vars->set("xml_pth", Value(folder));
  const EInvoice inv = read_e_invoice(cx);
  // Set before the first early return, so the window gets the name even when nothing is written.
  w.stem = e_invoice_stem(inv.rodzaj, inv.number);
  const std::filesystem::path dir = shell::settings::native_folder(cx, data::fun_pth(folder));
  if (dir.empty()) return w;
  w.path = shell::settings::file_in(dir, w.stem + ".xml");
  const std::string text = e_invoice_text(inv);
  const std::string held = number_in_file(w.path, "InvoiceNumber");
  const std::string ours = invoice_number_text(inv.number, inv.data, inv.series, inv.suffix);
  // The name carries no year or series, so invoices 7/23/ and 7/24/ of kind 'V' both want
  // FV_00007.xml.
  if (!held.empty() && held != ours && cx.dialogs &&
      !cx.dialogs->ask_yes_no("Plik " + w.path.filename().string() + " zawiera dokument " + held +
                                  ". Zastąpić go dokumentem " + ours + "?",
                              "Uwaga..."))
    return w;
  if (!write_whole(w.path, text::from_utf8(text, text::CodePage::Win1250))) {
    if (cx.dialogs) cx.dialogs->tell("Zapis nieudany - powtórz go...", "Nic z tego...", 4);
    return w;
  }
  w.ok = true;
  w.preview = text;
  if (cx.dialogs) cx.dialogs->tell("Zapisano plik: " + w.path.string(), "Gotowe...", 4);
  return w;
}

}  // namespace qel::archive::exports
