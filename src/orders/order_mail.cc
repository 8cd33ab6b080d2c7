/*
 * Turns an exported order file into a mail draft and passes it to the desktop's mail service.
 * prepare_mail drives the rest: it checks the recipient, has mail_html build the body from the
 * program's variables and the file's text, has eml_draft wrap that body as MIME, writes the draft
 * to disk and sends a message with the draft attached. The file is read once for the body and once
 * more when it is attached, so it must exist before the call.
 */
#include "orders/order_mail.h"

#include "orders/order_tables.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/services/mail.h"
#include "trade/exchange/order_files.h"
#include "trade/trade_env.h"

namespace qel::orders {

namespace fs = std::filesystem;

namespace {

// A fixed boundary is enough because both parts are sent in base64, whose alphabet has no "-" or
// "_", so no encoded line can look like a delimiter.
constexpr const char* kBoundary = "----=_qel_zamowienie";

// Works in one pass over the input, so the "&" of an entity just written is not escaped again:
// "a<b" becomes "a&lt;b".
std::string escaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Packs three bytes into 24 bits and writes them as four characters of six bits. Bytes missing at
// the end count as 0 and are marked with "=": "A" gives "QQ==". Empty input gives an empty string.
std::string base64(std::string_view in, size_t wrap = 76) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t col = 0;
  for (size_t i = 0; i < in.size(); i += 3) {
    const uint32_t n = (static_cast<uint8_t>(in[i]) << 16) |
                       (i + 1 < in.size() ? static_cast<uint8_t>(in[i + 1]) << 8 : 0) |
                       (i + 2 < in.size() ? static_cast<uint8_t>(in[i + 2]) : 0);
    const char quad[4] = {k[(n >> 18) & 63], k[(n >> 12) & 63],
                          i + 1 < in.size() ? k[(n >> 6) & 63] : '=',
                          i + 2 < in.size() ? k[n & 63] : '='};
    out.append(quad, 4);
    // With the default wrap a line holds 19 groups, that is 57 input bytes. Resetting col keeps
    // the last step from adding a second line end after a full line.
    if ((col += 4) >= wrap) {
      out += "\r\n";
      col = 0;
    }
  }
  if (col) out += "\r\n";
  return out;
}

// A header value in UTF-8 as an encoded word.
std::string header_word(const std::string& s) {
  // The npos width is never reached, so the encoded word stays on one line and just the final line
  // end has to be removed.
  std::string b = base64(s, std::string::npos);
  while (!b.empty() && (b.back() == '\n' || b.back() == '\r')) b.pop_back();
  return "=?UTF-8?B?" + b + "?=";
}

}  // namespace

std::string mail_subject(const OrderMail& m) {
  return "Zamówienie nr: " + m.numer + " z dnia: " + m.data;
}

std::string mail_html(Context& cx, const OrderMail& m) {
  std::string c = "<font face = 'Tahoma'><font size = 3><font color = 'black'>";
  for (const char* l : {"line_adr1", "line_adr2", "line_adr3"})
    c += escaped(trade::var_text(cx, l)) + "<br>";
  c += "<font color = 'red'>Magazyn nr: " + text::str(trade::var_num(cx, "mag_akt", 1), 2) +
       "<br><br>";
  c += "<font color = 'black'>przesyła zamówienie nr: " + escaped(m.numer) +
       " z dnia: " + escaped(m.data) + " wg: " + escaped(text::alltrim(m.wg)) + "<br><br>";
  c += "<font face = 'Courier New'><font size = 2><font color = 'red'><br>";
  // The file is in Windows-1250 while the HTML part is declared as UTF-8, so the text is converted
  // before it is split and escaped.
  const std::string text = text::to_utf8(trade::read_bytes(m.file), text::CodePage::Win1250);
  for (const std::string& l : trade::text_lines(text)) c += escaped(l) + "<br>";
  c += "<br><br><font face = 'Tahoma'><font size = 2><font color = 'black'>z poważaniem<br>" +
       escaped(text::alltrim(trade::var_text(cx, "has_imie")) + " " +
               trade::var_text(cx, "has_nazwisko"));
  return "<html>" + c + "</html>";
}

std::string eml_draft(const OrderMail& m, const std::string& html) {
  // X-Unsent makes Outlook open the file as a message still to be sent. The subject has Polish
  // letters, hence the encoded word.
  std::string out = "To: " + m.to + "\r\nSubject: " + header_word(mail_subject(m)) +
                    "\r\nX-Unsent: 1\r\nImportance: Normal\r\nMIME-Version: 1.0\r\n";
  const std::string part =
      "Content-Type: text/html; charset=UTF-8\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\n" +
      base64(html);
  // Without an attachment the HTML part's own headers simply continue the message headers, and its
  // blank line starts the body.
  if (!m.attach) return out + part;
  out += std::string("Content-Type: multipart/mixed; boundary=\"") + kBoundary + "\"\r\n\r\n";
  out += std::string("--") + kBoundary + "\r\n" + part;
  out += std::string("--") + kBoundary + "\r\nContent-Type: application/octet-stream; name=\"" +
         m.file.filename().string() +
         "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" +
         m.file.filename().string() + "\"\r\n\r\n" + base64(trade::read_bytes(m.file));
  return out + "--" + kBoundary + "--\r\n";
}

bool prepare_mail(Context& cx, const OrderMail& mail) {
  // The trimmed address is kept in a copy, so the draft's To line and the message handed to the
  // mail service agree.
  OrderMail m = mail;
  m.to = text::alltrim(m.to);
  if (m.to.empty()) {
    tell(cx, "Ten dostawca nie ma zdefiniowanego adresu mailowego...", "Nic z tego...", 4);
    return false;
  }
  const fs::path draft = m.file.string() + ".eml";
  if (!trade::write_whole(draft, eml_draft(m, mail_html(cx, m)))) return false;
  shell::services::MailMessage msg;
  msg.to = {m.to};
  msg.subject = mail_subject(m);
  msg.attachments = {draft};
  if (!shell::services::send_mail(cx, msg)) {
    trade::set_var(cx, "glob_out", Value(false));
    tell(cx, "Brak dostępu do programu Outlook...", "Przykro mi, nic z tego...", 4);
    return false;
  }
  return true;
}

}  // namespace qel::orders
