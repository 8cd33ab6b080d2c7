// What the product card's "zapisz" writes: the product record in CN, its
// stock card in MG of the current warehouse (created when missing), and the
// substitute chain through CNZ; and the seasonal window's labels
// (pole_ref_labs). Each record is written under its record lock.
#pragma once
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::catalogue {

// The card's fields as typed.
struct CardForm {
  double indeks = 0;
  std::string nazwa, nazwa_brd, kod_prod, kod_dostaw, jedn_miary, jedn_m2, pkwiu, producent;
  double vat = 0, dostawca = 0;
  bool znacznik = false;
  bool zestaw = false, seria = false;
  char typ_zest = 0;  // 'K', 'P', 'D'; 0 none chosen
  std::string info[6];
  std::string fl, gr;  // layout letter, discount group
  std::string kat_tow;
  double gwar = 0;
  bool saut = false, taut = false, licz = false;
  std::string zamiennik, kod_zam;
  double marza = 0, marza_2 = 0;
  bool stock = false;  // "pomiń w zamówieniach stockowych"
  int d_od = 0, m_od = 0, d_do = 0, m_do = 0;
  double dod_min = 0, dod_max = 0;
  double waga = 0, pap = 0, drew = 0, plas = 0, inn = 0, kgo = 0;
  bool bub = false, prom = false, rab = false, blocen = false, zmc = false, blok = false;
  std::string kolor;
  bool usluga = false;
  std::string kmr, kt;
  // stock card
  double cenas = 0, cenab = 0, cenar = 0;
  std::string lokal, lokal_rez;
  double stan_min = 0, stan_max = 0, stan_opt = 0;
  std::string typ_zam;
};

struct Season {
  int d_od = 0, m_od = 0, d_do = 0, m_do = 0;
};
// The window as stored: months held to 1..12, days to the month's length
// in `year` with 29 February as 28; all 0 when any of the four is 0.
Season stored_season(const Season& typed, int year);

// lab_dod1 and lab_dod2 for a stored window in `year`.
struct SeasonLabels {
  std::string first, second;
};
SeasonLabels season_labels(const Season& s, int year);

// The tyre-size class status_3 of a producer code ("1", "2", "3" or "").
std::string tyre_class(const std::string& code);

// "zapisz". False, with nothing written, when goods `form.indeks` is not in
// CN (CN is then at its end).
bool save_card(Context& cx, const CardForm& form);

// "ustaw znacznik": CN sought by index (tag 1), znacznik stored at once.
bool store_marker(Context& cx, double ind, bool on);

}  // namespace qel::catalogue
