// The e-mail of an exported supplier order ("Przygotuj e-mail"), with no
// display: the HTML body the supplier reads (every value written into it
// escaped), a draft message (.eml: the HTML part and, when asked, the file
// attached) and its handing to the desktop's mail program.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::orders {

struct OrderMail {
  std::string to;
  std::string numer;  // the order number, trimmed
  std::string data;   // YYYY.MM.DD
  std::string wg;     // the supplier's reference
  std::filesystem::path file;
  bool attach = true;  // "jako załącznik"
};

// "Zamówienie nr: 42 z dnia: 2024.03.05".
std::string mail_subject(const OrderMail& m);
// "<html>…</html>" with the firm's lines, the warehouse, the order and every
// line of the written file.
std::string mail_html(Context& cx, const OrderMail& m);
// The draft: headers, the HTML part and the attachment, MIME with CR LF.
std::string eml_draft(const OrderMail& m, const std::string& html);
// Writes the draft beside the file (<file>.eml) and hands it to the mail
// program; false after the message when there is no recipient or no mail
// program.
bool prepare_mail(Context& cx, const OrderMail& m);

}  // namespace qel::orders
