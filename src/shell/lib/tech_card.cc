#include "shell/lib/tech_card.h"

#include <fstream>

#include <QCoreApplication>

#include "data/files.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/barcode_picture.h"
#include "shell/lib/barcodes.h"

namespace qel::shell::lib {
namespace {

constexpr int kCardModule = 2;
constexpr double kCardHeight = 0.5;

struct Component {
  double index = 0;
  double per_unit = 0;
};

// The product's rows of ZS in tag 1 (index + component index) order.
std::vector<Component> components(store::Session& s, double index) {
  std::vector<Component> out;
  store::WorkArea* zs = open_area(s, "ZS");
  if (!zs) return out;
  OrderGuard order(s, *zs, 1);
  if (!order.ok() || !s.seek(*zs, Value(text::str(index, 8)))) return out;
  while (!s.eof("ZS") && field_number(s, "ZS", "indeks") == index) {
    out.push_back({field_number(s, "ZS", "indeks_bis"), field_number(s, "ZS", "ilosc")});
    s.skip(1, "ZS");
  }
  return out;
}

void append_line(store::Session& s, int line, const Component& c, double quantity) {
  std::string kod_prod, nazwa, jm;
  if (store::WorkArea* cnz = open_area(s, "CNZ");
      cnz && seek_in(s, *cnz, Value(text::str(c.index, 8)), 1)) {
    kod_prod = field_text(s, "CNZ", "kod_prod");
    nazwa = field_text(s, "CNZ", "nazwa");
    jm = field_text(s, "CNZ", "jedn_miary");
  }
  if (!s.append_blank("K_TCH")) return;
  s.replace("K_TCH", {{"licz_porz", Value(line)},
                      {"indeks", Value(c.index)},
                      {"kod_prod", Value(kod_prod)},
                      {"nazwa", Value(nazwa)},
                      {"jedn_miary", Value(jm)},
                      {"ilosc_jedn", Value(c.per_unit)},
                      {"ilosc", Value(c.per_unit * quantity)},
                      {"kod", Value(internal_code(c.index))}});
}

bool write_picture(Context& cx, const std::filesystem::path& p, const std::string& jpeg) {
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
  if (f.good()) return true;
  cx.errors().raise(err::kCannotCreate, error_text(err::kCannotCreate), p.string(), "def_k_tch");
  return false;
}

void draw_rows(Context& cx) {
  store::Session& s = *cx.session;
  for (s.go_top("K_TCH"); !s.eof("K_TCH"); s.skip(1, "K_TCH")) {
    const std::string bars = gen_ean13(cx, text::rtrim(field_text(s, "K_TCH", "kod")));
    if (bars.empty()) continue;
    const std::string code = cx.vars->get("glob_bar").text();
    const std::filesystem::path pic = card_picture_path(cx, code);
    const std::string jpeg = draw_ean(bars, kCardModule, kCardHeight);
    const bool drawn = !jpeg.empty() && write_picture(cx, pic, jpeg);
    s.replace("K_TCH", {{"kod", Value(code)},
                        {"bars", Value(bars)},
                        {"pic_name", Value(drawn ? pic.string() : std::string())}});
  }
}

}  // namespace

std::string internal_code(double index) {
  return "9999" + data::strzero(index, 8);
}

std::filesystem::path card_picture_path(const Context& cx, std::string_view code) {
  const std::string name = "DOKS\\tmp_" + std::string(code) + "_" +
                           std::to_string(QCoreApplication::applicationPid()) + ".jpg";
  return data::data_file(cx, name);
}

void def_k_tch(Context& cx, double index, double quantity, std::string_view mode) {
  if (!cx.session || !open_area(*cx.session, "K_TCH")) return;
  store::Session& s = *cx.session;
  AreaGuard area(s);
  int line = 0;
  for (const Component& c : components(s, index)) append_line(s, ++line, c, quantity);
  if (text::upper(text::alltrim(mode)) == "YES") draw_rows(cx);
}

}  // namespace qel::shell::lib
