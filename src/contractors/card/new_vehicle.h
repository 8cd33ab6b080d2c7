// A customer's new vehicle in the car-service vehicle file MAIN (new_poj
// without its window): the VIN checks against the file and the record
// appended under the file's lock, its number the larger of the record count
// and the highest pozycja, plus one.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::contractors {

struct NewVehicle {
  double customer = 0;
  std::string marka, model, wersja, vin, nr_rej, rodzaj = "O", klasa;
};

// Characters of the VIN without the blanks at both ends.
int vin_length(const std::string& vin);
// The message for a VIN the file already holds whole (or, for 17
// characters, without its first three); nothing when it is new.
std::optional<std::string> vin_taken(Context& cx, const std::string& vin);
// The non-empty classes among kls_1 .. kls_40.
std::vector<std::string> vehicle_classes(Context& cx);

enum class VehicleSave { Saved, BadVin, TakenVin, NoMakeModel, Failed };
VehicleSave save_vehicle(Context& cx, const NewVehicle& v, double* pozycja = nullptr);

}  // namespace qel::contractors
