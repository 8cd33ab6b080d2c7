/*
 * Composes and reads the texts stored in or shown from a task, working on its arguments alone
 * without touching the session or any table. The composing functions append to the trimmed old
 * text, so a memo grows downwards with the oldest entry on top. Stamps and visit keys have a fixed
 * width, while memo_line goes the other way and folds a long memo into one line through wrap.
 */
#include "crm/records/task_text.h"

#include <QString>
#include <QStringList>
#include <cctype>

#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::crm {

namespace {

constexpr int kMemoWidth = 50;
constexpr int kMemoLines = 4;

int digits(std::string_view s, size_t at, size_t n) {
  return std::stoi(std::string(s.substr(at, n)));
}

// One paragraph laid out as the platform's memo lines are: a line breaks at
// the last blank that keeps it within the width; a word wider than a line is cut.
void wrap(const QString& para, QStringList& out) {
  QString rest = para;
  if (rest.isEmpty()) {
    out << QString();
    return;
  }
  while (!rest.isEmpty()) {
    if (rest.size() <= kMemoWidth) {
      out << rest;
      return;
    }
    // The search starts at index 50, one past the width, so a blank right after 50 characters
    // still allows a full line.
    int cut = rest.lastIndexOf(' ', kMemoWidth);
    int next = cut + 1;
    // -1 means there is no blank, and 0 that the one blank found leads the text; breaking there
    // would give an empty line. Both cases cut hard at the width: a word of 60 letters becomes
    // lines of 50 and 10.
    if (cut <= 0) {
      cut = kMemoWidth;
      next = kMemoWidth;
    }
    out << rest.left(cut);
    while (next < rest.size() && rest[next] == ' ') ++next;
    rest = rest.mid(next);
  }
}

}  // namespace

std::string stamp_of(DateTime t) {
  return text::ttoc14(t);
}

std::optional<DateTime> moment_of(std::string_view stamp) {
  // The length and digit tests come first because std::stoi would throw on other characters. The
  // cast to unsigned char is needed since isdigit is undefined for negative values.
  if (stamp.size() != 14) return std::nullopt;
  for (char c : stamp)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return DateTime::from_parts(digits(stamp, 0, 4), digits(stamp, 4, 2), digits(stamp, 6, 2),
                              digits(stamp, 8, 2), digits(stamp, 10, 2), digits(stamp, 12, 2));
}

std::string person_name(std::string_view first, std::string_view surname) {
  return text::alltrim(first) + " " + text::alltrim(surname);
}

std::string corrected_text(std::string_view old_text, DateTime moment, std::string_view name,
                           std::string_view new_text) {
  return text::alltrim(old_text) + kCr + "-------------" + kCr + "Korekta: " + text::ttoc(moment) +
         "  " + std::string(name) + kCr + std::string(new_text);
}

std::string restored_text(std::string_view old_text, DateTime moment, std::string_view name,
                          double old_employee, bool other_employee) {
  // For another employee's task the note starts on a new line and gives the number in place of the
  // name. The number is trimmed, so 42 reads "nr: 42".
  const std::string note = other_employee ? std::string(1, kCr) +
                                                "poprzednio przydzielone do pracownika nr: " +
                                                text::alltrim(text::str(old_employee, 6))
                                          : std::string(name);
  return text::alltrim(old_text) + kCr + "Przywrócono do realizacji: " + text::ttoc(moment) + "  " +
         note;
}

std::string visit_key(Date day, DateTime at) {
  // A time of day has at most 86399 seconds and fits five digits. Zeros on the left keep the
  // width: 00:01:05 is 65 seconds and gives "00065".
  const int secs = at.msecs() / 1000;
  return day.dtos() + text::pad_left(std::to_string(secs % 100000), 5, '0');
}

bool visit_set(std::string_view key) {
  return text::val(key) != 0;
}

std::string span_line(DateTime start, int minutes) {
  // The cast widens the product to 64 bits; as int it would overflow beyond 35791 minutes.
  const DateTime end = start.plus_msecs(static_cast<int64_t>(minutes) * 60000);
  // Days are compared, not hours: 23:00 with 60 minutes ends at 00:00 of the next day and gets the
  // line, with 59 minutes it does not.
  if (end.date() <= start.date()) return {};
  return "od: " + text::ttoc(start) + " do: " + text::ttoc(end);
}

std::string memo_line(std::string_view memo) {
  // Decoding to QString first makes the width count letters and not UTF-8 bytes, so Polish letters
  // do not shorten a line.
  QString all = QString::fromUtf8(memo.data(), static_cast<qsizetype>(memo.size()));
  // The pair CR LF is replaced before the single LF; in the other order one line break would
  // become two.
  all.replace(QLatin1String("\r\n"), QLatin1String("\r"));
  all.replace('\n', '\r');
  QStringList lines;
  for (const QString& para : all.split('\r')) {
    wrap(para, lines);
    // An empty paragraph uses up one of the four lines. A long paragraph may add more than are
    // left, so the surplus is removed after the loop.
    if (lines.size() >= kMemoLines) break;
  }
  while (lines.size() > kMemoLines) lines.removeLast();
  QStringList trimmed;
  for (const QString& l : lines) trimmed << l.trimmed();
  return text::rtrim(trimmed.join(' ').toStdString());
}

}  // namespace qel::crm
