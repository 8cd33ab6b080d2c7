#include "shell/lib/postal_regions.h"

#include <vector>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"
#include "shell/lib/letters.h"

namespace qel::shell::lib {
namespace {

struct Region {
  const char* name;
  std::vector<const char*> patterns;
};

const std::vector<Region>& regions() {
  static const std::vector<Region> r = {
      {"dolnośląskie", {"5*-***", "67-2**"}},
      {"kujawsko-pomorskie",
       {"85-***", "86-***", "87-***", "88-***", "89-1**", "89-2**", "89-4**", "89-5**"}},
      {"lubelskie", {"08-5**", "20-***", "21-***", "22-***", "23-***", "24-***"}},
      {"lubuskie", {"65-***", "66-***", "67-1**", "67-3**", "67-4**", "68-***", "69-***"}},
      {"łódzkie",
       {"26-3**", "90-***", "91-***", "92-***", "93-***", "94-***", "95-***", "96-1**", "96-2**",
        "97-***", "98-***", "99-***"}},
      {"mazowieckie",
       {"00-***", "01-***", "02-***", "03-***", "04-***", "05-***", "06-***", "07-***",
        "08-1**", "08-2**", "08-3**", "08-4**", "09-***", "26-4**", "26-5**", "26-6**",
        "26-7**", "26-8**", "26-9**", "27-1**", "27-3**", "96-3**", "96-5**"}},
      {"małopolskie",
       {"30-***", "31-***", "32-***", "33-***", "34-1**", "34-2**", "34-4**", "34-5**", "34-6**",
        "34-7**", "38-245", "38-246", "38-247", "38-3**"}},
      {"opolskie", {"45-***", "46-***", "47-1**", "47-2**", "47-3**", "48-***", "49-***"}},
      {"podkarpackie",
       {"35-***", "36-***", "37-***", "38-1**", "38-20*", "38-21*", "38-22*", "38-23*", "38-241",
        "38-242", "38-243", "38-244", "38-4**", "38-5**", "38-6**", "38-7**", "39-***"}},
      {"podlaskie", {"15-***", "16-***", "17-***", "18-***", "19-1**", "19-2**"}},
      {"pomorskie",
       {"76-2**", "77-1**", "77-2**", "77-3**", "80-***", "81-***", "82-1**", "82-2**", "82-4**",
        "82-5**", "83-***", "84-***", "89-6**"}},
      {"śląskie", {"34-3**", "40-***", "41-***", "42-***", "43-***", "44-***", "47-4**"}},
      {"świętokrzyskie",
       {"25-***", "26-0**", "26-1**", "26-2**", "27-2**", "27-4**", "27-5**", "27-6**", "28-***",
        "29-***"}},
      {"warmińsko-mazurskie",
       {"10-***", "11-***", "12-***", "13-***", "14-***", "19-3**", "19-4**", "19-5**", "82-3**"}},
      {"wielkopolskie", {"60-***", "61-***", "62-***", "63-***", "64-***", "77-4**", "89-3**"}},
      {"zachodniopomorskie",
       {"70-***", "71-***", "72-***", "73-***", "74-***", "75-***", "76-0**", "76-1**", "78-***"}},
  };
  return r;
}

bool matches(std::string_view code6, std::string_view pattern) {
  if (code6.size() < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '*' && pattern[i] != code6[i]) return false;
  return true;
}

}  // namespace

void fill_kod(Context& cx) {
  if (!cx.vars) vars::attach_vars(cx);
  cx.vars->declare_array("ko_po", kPostalPatterns, 2);
  vars::Array* a = cx.vars->array("ko_po");
  size_t row = 0;
  for (const Region& r : regions()) {
    for (const char* p : r.patterns) {
      ++row;
      a->set(row, 1, Value(p));
      a->set(row, 2, Value(r.name));
    }
  }
}

std::string ask_kod(Context& cx, std::string_view code) {
  if (code.empty() || text::substr(code, 2, 1) != "-" || code.find(' ') != code.npos) return {};
  if (!cx.vars) vars::attach_vars(cx);
  const vars::Array* a = cx.vars->array("ko_po");
  if (!a || !a->two_dimensional()) {
    fill_kod(cx);
    a = cx.vars->array("ko_po");
  }
  const std::string code6 = text::left(code, 6);
  for (size_t row = 1; row <= a->rows(); ++row) {
    const Value* p = a->at(row, 1);
    const Value* name = a->at(row, 2);
    if (p && name && p->is_text() && matches(code6, p->text()))
      return cnv_pl(cx, name->text(), "W", "N");
  }
  return {};
}

}  // namespace qel::shell::lib
