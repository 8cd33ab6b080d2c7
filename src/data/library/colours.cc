#include "data/library/colours.h"

#include <string_view>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

struct Rgb {
  int r, g, b;
};

constexpr Rgb kColours[] = {
    {255, 255, 255}, {0, 0, 0},     {64, 64, 64},  {192, 192, 192}, {255, 0, 0},   {128, 0, 0},
    {255, 255, 0},   {128, 128, 0}, {0, 255, 0},   {0, 128, 0},     {0, 255, 255}, {0, 128, 128},
    {0, 0, 255},     {0, 0, 128},   {255, 0, 255}, {128, 0, 128},
};

Rgb colour(int nr) {
  if (nr < 1 || nr > 16) return kColours[0];
  return kColours[nr - 1];
}

int rgb(Rgb c) {
  return c.r + c.g * 256 + c.b * 65536;
}

int number(const vars::VarStore& v, std::string_view name, int fallback) {
  const Value* x = v.find(name);
  return x && x->is_number() ? static_cast<int>(x->number()) : fallback;
}

// A pair text of the window colour scheme: text colour, then background.
std::string pair_text(int fore, int back) {
  return "RGB(" + check_kolor(fore) + "," + check_kolor(back) + ")";
}

}  // namespace

std::string check_kolor(int nr) {
  Rgb c = colour(nr);
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

int colour_rgb(int nr) {
  return rgb(colour(nr));
}

void init_kolor(Context& cx) {
  if (!cx.vars) return;
  vars::VarStore& v = *cx.vars;
  const std::pair<const char*, int> defaults[] = {{"kol_t1", 2}, {"kol_b1", 7}, {"kol_t2", 2},
                                                  {"kol_b2", 5}, {"kol_t3", 1}, {"kol_b3", 9}};
  for (auto [name, nr] : defaults)
    if (!v.find(name)) v.declare(name, Value(nr));
  for (int i = 1; i <= 10; ++i) {
    std::string name = std::string("wyn_") + (i < 10 ? "0" : "") + std::to_string(i);
    if (!v.find(name)) v.declare(name, Value(pair_text(2, 1)));
  }
  if (data_file_exists(cx, "COLORS.MEM"))
    v.restore(data_file(cx, "COLORS.MEM"), vars::Restore::Additive);
  int t1 = number(v, "kol_t1", 2), b1 = number(v, "kol_b1", 7);
  int t2 = number(v, "kol_t2", 2), b2 = number(v, "kol_b2", 5);
  v.set("wyn_02", Value(pair_text(t1, b1)));
  v.set("wyn_06", Value(pair_text(t2, b2)));
  v.declare("col_FORE", Value(colour_rgb(t1)));
  v.declare("col_BACK", Value(colour_rgb(b1)));
  v.declare("col_Fczyt", Value(colour_rgb(t2)));
  v.declare("col_Bczyt", Value(colour_rgb(b2)));
  v.declare("col_sort", Value(rgb({206, 204, 187})));
}

std::string init_font(Context& cx) {
  if (!cx.vars) return {};
  vars::VarStore& v = *cx.vars;
  v.declare("men_akt_1", Value("\"Arial\",14"));
  v.declare("men_akt_2", Value("\"Arial\",18"));
  if (data_file_exists(cx, "FONTY.MEM"))
    v.restore(data_file(cx, "FONTY.MEM"), vars::Restore::Additive);
  return {};
}

}  // namespace qel::data
