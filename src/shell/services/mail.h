// Handing a message to the desktop's mail program (xdg-email), which opens
// it in its own composing window so that the user completes the sending
// there. The program is started from an argument vector: recipients,
// subject, body and attachments reach it unchanged, whatever they hold. A
// mail program that cannot be started, or that finds no mail client, is
// error 1723.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::shell::services {

struct MailMessage {
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::string subject;
  std::string body;
  std::vector<std::filesystem::path> attachments;
};

// The argument vector for `program` (xdg-email's options).
std::vector<std::string> mail_arguments(const std::string& program, const MailMessage& m);

// Hands the message over; false when it was not (1723 reported when no
// mail program could be had; another failure of the program is reported
// as a write error).
bool send_mail(Context& cx, const MailMessage& m);

}  // namespace qel::shell::services
