// The electronic-invoice settings xml_* of XML.MEM as the settings window
// edits them: nine texts in the window's order.
#pragma once
#include <array>
#include <string>

namespace qel {
class Context;
}

namespace qel::archive::exports {

struct XmlField {
  const char* name;
  const char* label;
  int width;  // 0: any
};
extern const std::array<XmlField, 9> kXmlFields;

using XmlForm = std::array<std::string, 9>;

// Whether the user may change them (rights A or D); tells why not.
bool may_edit_xml(Context& cx);
// The group read again from XML.MEM.
XmlForm load_xml_form(Context& cx);
// Into the variables and the whole group into XML.MEM; the department code
// in capitals, the data source cut to 50 characters.
bool save_xml_form(Context& cx, const XmlForm& form);

}  // namespace qel::archive::exports
