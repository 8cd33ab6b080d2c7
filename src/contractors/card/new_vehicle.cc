/*
 * Checks a new vehicle and appends it to MAIN under one customer. save_vehicle tests the VIN's
 * length, then make and model, then searches the file, and goes on to the lock and the write only
 * when all three pass. A refusal therefore leaves the file unchanged and comes back as a
 * VehicleSave value. vin_taken is the same search that the window runs while the user types.
 */
#include "contractors/card/new_vehicle.h"

#include <algorithm>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

constexpr const char* kMain = "MAIN";

// Seeks a VIN as the twenty characters of tag 3.
bool seek_vin(store::Session& s, const std::string& vin) {
  store::WorkArea* wa = shell::lib::open_area(s, kMain);
  if (!wa) return false;
  // The blanks up to twenty make the key full width, so a short VIN does not match a longer one
  // that begins with it.
  return shell::lib::seek_in(s, *wa, Value(text::pad_right(text::left(vin, 20), 20)), 3);
}

// Reads the record MAIN stands on, so it must follow a seek that found one.
std::string taken_message(store::Session& s) {
  auto t = [&](const char* f) { return text::alltrim(trade::txt(s, kMain, f)); };
  return "Podałeś numer nadwozia, który występuje już w kartotece na pozycji:[" +
         trade::int_text(trade::num(s, kMain, "pozycja")) + "]\rDotyczy on pojazdu: " + t("marka") +
         " " + t("model") + " " + t("wersja") + "   Nr.rej." + t("nr_rej_pl");
}

}  // namespace

int vin_length(const std::string& vin) {
  return static_cast<int>(text::length(text::alltrim(vin)));
}

std::optional<std::string> vin_taken(Context& cx, const std::string& vin) {
  store::Session& s = *cx.session;
  const std::string v = text::alltrim(vin);
  // A blank VIN, or MAIN not being open, gives the same empty answer as a new VIN.
  if (v.empty() || !trade::is_open(s, kMain)) return std::nullopt;
  shell::lib::RecordGuard back(s, kMain);
  if (seek_vin(s, v)) return taken_message(s);
  // A record may hold just the last 14 of the 17 characters, so a full VIN is sought again from
  // its fourth character.
  if (vin_length(v) == 17 && seek_vin(s, text::substr(v, 3))) return taken_message(s);
  return std::nullopt;
}

std::vector<std::string> vehicle_classes(Context& cx) {
  std::vector<std::string> out;
  for (int i = 1; i <= 40; ++i) {
    const std::string k = text::alltrim(trade::var_text(cx, "kls_" + std::to_string(i)));
    if (!k.empty()) out.push_back(k);
  }
  return out;
}

VehicleSave save_vehicle(Context& cx, const NewVehicle& v, double* pozycja) {
  if (vin_length(v.vin) != 17) return VehicleSave::BadVin;
  if (text::alltrim(v.marka).empty() || text::alltrim(v.model).empty())
    return VehicleSave::NoMakeModel;
  if (vin_taken(cx, v.vin)) return VehicleSave::TakenVin;
  store::Session& s = *cx.session;
  store::WorkArea* wa = shell::lib::open_area(s, kMain);
  if (!wa) return VehicleSave::Failed;
  shell::lib::RecordGuard back(s, kMain);
  // Taken before the number is worked out and held until the return, so two saves here cannot
  // arrive at the same number.
  trade::FileLock lock(s, kMain);
  if (!lock.held()) return VehicleSave::Failed;
  double last = 0;
  {
    shell::lib::OrderGuard order(s, *wa, 7);
    if (order.ok() && s.go_bottom(kMain) && !s.eof(kMain)) last = trade::num(s, kMain, "pozycja");
  }
  // With 120 records and 125 as the last pozycja in order 7 the new number is 126; in an empty
  // file it is 1.
  const double nr = std::max(static_cast<double>(s.reccount(kMain)), last) + 1;
  if (!s.append_blank(kMain)) return VehicleSave::Failed;
  const Value who(v.customer, 0);
  s.replace(kMain, {{"pozycja", Value(nr, 0)},
                    {"marka", Value(v.marka)},
                    {"model", Value(v.model)},
                    {"wersja", Value(v.wersja)},
                    {"nr_nadwoz", Value(text::upper(v.vin))},
                    {"nr_rej_pl", Value(text::upper(v.nr_rej))},
                    {"rodzaj", Value(v.rodzaj)},
                    {"uzytkownik", who},
                    {"wlasciciel", who},
                    {"platnik", who},
                    {"klasa", Value(text::upper(v.klasa))}});
  s.flush();
  // Written on success alone; after a refusal the caller's variable keeps its old value.
  if (pozycja) *pozycja = nr;
  return VehicleSave::Saved;
}

}  // namespace qel::contractors
