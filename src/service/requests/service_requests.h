// Service requests of a vehicle exchanged as files with the car-service
// system: ZS<vehicle-sales code, 6>.<state><sequence, 2> in the request
// folder, state 0 waiting (written here), 1 in work, 2 done.
//
// A new request takes the sequence after every file of the vehicle, in any
// state (a request moving on keeps its sequence, so it must not be taken
// again), and is created exclusively: a name another station took in the
// meantime makes it try the next. Past 99 nothing is written.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {
class Context;
}

namespace qel::service {

struct RequestName {
  double code = 0;  // the vehicle-sales code
  int state = 0;
  int sequence = 0;
};

// "ZS000123.004"; nullopt for any other name.
std::optional<RequestName> parse_request_name(std::string_view file);
std::string request_name(double code, int state, int sequence);

// The request folder: imp_p_VUD + "\zam_yop"; empty when the setting leads nowhere.
std::filesystem::path request_folder(Context& cx);

// Request files of a state, of every vehicle (code 0) or of one.
int count_requests(const std::filesystem::path& folder, int state, double code = 0);
std::vector<std::string> request_files(const std::filesystem::path& folder, int state);

// The next sequence free for the vehicle; nullopt past 99.
std::optional<int> next_sequence(const std::filesystem::path& folder, double code);

enum class Urgency { Standard, Pilne, Ekspres };
std::string urgency_text(Urgency u);

struct RequestForm {
  double vud = 0;  // the car-service vehicle code
  double yop = 0;  // the vehicle-sales vehicle code
  std::string marka, model, wersja, vin, silnik;
  std::string imie, nazwisko;
  Urgency urgency = Urgency::Standard;
  std::string tekst;  // as typed
};

// "YOP-000123  VUD-000045".
std::string heading_number(double yop, double vud);
// The request's text, lines separated by CR alone, none at the end.
std::string request_content(const RequestForm& f, const std::string& sent_at);

enum class SendResult { Sent, NoFolder, Empty, Exhausted, Failed };
struct Sent {
  SendResult result = SendResult::Failed;
  std::string file;     // the name written
  std::string content;  // what the edit box then shows
};

// "Wyślij do VUD" with its refusals and report (dialog service).
Sent send_request(Context& cx, const RequestForm& f);

// A request file's text in UTF-8; empty when it is gone.
std::string request_text(const std::filesystem::path& file);

}  // namespace qel::service
