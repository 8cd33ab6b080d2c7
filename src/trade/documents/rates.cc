#include "trade/documents/rates.h"

#include "platform/text/format.h"

namespace qel::trade {
namespace {

std::string trimmed(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

// SET NEAR for one seek, given back as the caller had it.
class NearSeek {
 public:
  explicit NearSeek(store::Session& s) : s_(s), was_(s.near) { s.near = true; }
  ~NearSeek() { s_.near = was_; }

 private:
  store::Session& s_;
  bool was_;
};

}  // namespace

bool is_home_currency(std::string_view wl) {
  const std::string t = trimmed(wl);
  return !t.empty() && std::string_view("ZL|ZL|ZLP|PLN|ZŁ|zł").find(t) != std::string_view::npos;
}

double ask_krs(Context& cx, const std::string& wl, Date dt) {
  if (is_home_currency(wl)) return 1;
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  if (!is_open(s, "TAB_KUR") || wl.size() > 3) return 0;
  if (dt.empty()) dt = cx.clock().now().date();
  const std::string cur = wl + std::string(3 - wl.size(), ' ');
  {
    NearSeek near(s);
    if (seek_in(s, "TAB_KUR", 1, Value(cur + text::dtoc(dt)))) return num(s, "TAB_KUR", "kurs_sr");
  }
  // Standing on the next greater key (or at the end): the row before it is
  // the currency's newest one before dt, when it is of this currency.
  if (!s.skip(-1, "TAB_KUR") || s.bof("TAB_KUR")) return 0;
  if (txt(s, "TAB_KUR", "waluta") != cur) return 0;
  return num(s, "TAB_KUR", "kurs_sr");
}

}  // namespace qel::trade
