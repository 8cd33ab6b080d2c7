/*
 * Moves the xml_* settings between the program's variables, their settings group and a form of
 * nine texts. Loading refreshes the variables from the group before copying them; saving sets the
 * variables and then writes the group. The table of fields gives both directions their names,
 * order and width limits.
 */
#include "archive/exports/xml_opc.h"

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"

namespace qel::archive::exports {

// A field's index here is also its index in XmlForm and in the window's boxes, so a reordering
// must be carried through all three.
const std::array<XmlField, 9> kXmlFields = {{{"xml_pth", "Ścieżka plików", 0},
                                             {"xml_n1", "Nazwa - 1", 0},
                                             {"xml_n2", "Nazwa - 2", 0},
                                             {"xml_kod", "Kod pocztowy", 0},
                                             {"xml_miasto", "Miasto", 0},
                                             {"xml_adres", "Adres", 0},
                                             {"xml_iln", "Nasz kod ILN", 0},
                                             {"xml_src", "Źródło danych", 50},
                                             {"xml_wydzial", "Kod wydziału", 2}}};

bool may_edit_xml(Context& cx) {
  const std::string st = trade::var_text(cx, "has_status");
  if (st.find('A') != std::string::npos || st.find('D') != std::string::npos) return true;
  // Without a dialog service the refusal is silent, but the answer is still false.
  if (cx.dialogs)
    cx.dialogs->tell("Wymagane uprawnienia 'A'-administrator lub 'D'-dyspozytor...",
                     "Nic z tego...", 4);
  return false;
}

XmlForm load_xml_form(Context& cx) {
  // The group has to be read first, or the form would show whatever the variables held before.
  shell::settings::read_group(cx, shell::settings::groups::kXml);
  XmlForm f;
  for (size_t i = 0; i < kXmlFields.size(); ++i) f[i] = trade::var_text(cx, kXmlFields[i].name);
  return f;
}

bool save_xml_form(Context& cx, const XmlForm& form) {
  // Only xml_src (50) and xml_wydzial (2) are cut; a width of 0 leaves the text at full length.
  for (size_t i = 0; i < kXmlFields.size(); ++i) {
    std::string v = form[i];
    if (kXmlFields[i].width > 0) v = text::left(v, kXmlFields[i].width);
    if (std::string_view(kXmlFields[i].name) == "xml_wydzial") v = text::upper(v);
    cx.vars->set(kXmlFields[i].name, Value(v));
  }
  // The call takes no form: the values travel through the variables set above, so the loop must
  // come first.
  return shell::settings::write_group(cx, shell::settings::groups::kXml);
}

}  // namespace qel::archive::exports
