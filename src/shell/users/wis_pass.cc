/*
 * Turns the catalogue password into its stored text and back. crypt_wis writes only the marked
 * secretbox form, while decrypt_wis picks the reading by the mark and passes unmarked values to
 * the older scramble. Bad input and failures give an empty string, so a caller cannot tell them
 * from an empty password.
 */
#include "shell/users/wis_pass.h"

#include <sodium.h>

#include <QString>
#include <vector>

#include "platform/text/codepage.h"

namespace qel::shell::users {

namespace {

constexpr std::string_view kMark = "$sb1$";
constexpr int kB64 = sodium_base64_VARIANT_ORIGINAL;
// A 24-byte nonce and a 16-byte authenticator make 40 bytes on top of the password.
constexpr size_t kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
constexpr int kFirstVisible = 33, kVisibles = 94;

bool sodium_ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

// Shifts each visible ASCII character by its position times `dir`.
std::string shift(std::string_view s, int dir) {
  QString q = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  for (qsizetype i = 0; i < q.size(); ++i) {
    const int c = q[i].unicode();
    if (c < kFirstVisible || c >= kFirstVisible + kVisibles) continue;
    // The position counts skipped characters too, so both directions agree on it. At position 1,
    // "~" (93) goes to 94 % 94 = 0, which is "!"; back again, 0 - 1 is negative and wraps to 93.
    int pos = (c - kFirstVisible + dir * static_cast<int>((i + 1) % kVisibles)) % kVisibles;
    if (pos < 0) pos += kVisibles;
    q[i] = QChar(kFirstVisible + pos);
  }
  return q.toStdString();
}

}  // namespace

size_t max_wis_password() {
  // Whole base64 groups only: (200 - 5) / 4 = 48 groups hold 144 bytes, and less the overhead of
  // 40 that leaves 104 for the password.
  const size_t b64 = (kWisPassWidth - kMark.size()) / 4 * 3;
  return b64 - kOverhead;
}

bool is_protected_wis(std::string_view stored) {
  return text::alltrim(stored).rfind(kMark, 0) == 0;
}

std::string crypt_wis(std::string_view clear, std::string_view key) {
  const std::string p = text::alltrim(clear);
  if (p.empty() || p.size() > max_wis_password() || key.size() != crypto_secretbox_KEYBYTES ||
      !sodium_ready())
    return {};
  // Laid out as nonce, authenticator, encrypted text; decrypt_wis relies on the same order.
  std::vector<unsigned char> buf(kOverhead + p.size());
  unsigned char* nonce = buf.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(p.data()), p.size(), nonce,
                        reinterpret_cast<const unsigned char*>(key.data()));
  std::string out(sodium_base64_ENCODED_LEN(buf.size(), kB64), '\0');
  sodium_bin2base64(out.data(), out.size(), buf.data(), buf.size(), kB64);
  // The encoded length includes the closing NUL, which must not get into the stored text.
  out.resize(out.find('\0'));
  return std::string(kMark) + out;
}

std::string decrypt_wis(std::string_view stored, std::string_view key) {
  const std::string s = text::alltrim(stored);
  if (s.empty()) return {};
  if (!is_protected_wis(s)) return unscramble_wis(s);
  if (key.size() != crypto_secretbox_KEYBYTES || !sodium_ready()) return {};
  const std::string b64 = s.substr(kMark.size());
  // Decoded bytes are fewer than their base64 characters, so this size is enough.
  std::vector<unsigned char> buf(b64.size());
  size_t len = 0;
  if (sodium_base642bin(buf.data(), buf.size(), b64.data(), b64.size(), nullptr, &len, nullptr,
                        kB64) != 0 ||
      len < kOverhead)
    return {};
  // The check of len above keeps this unsigned subtraction from wrapping round.
  std::string out(len - kOverhead, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(out.data()),
                                 buf.data() + crypto_secretbox_NONCEBYTES,
                                 len - crypto_secretbox_NONCEBYTES, buf.data(),
                                 reinterpret_cast<const unsigned char*>(key.data())) != 0)
    return {};
  return out;
}

std::string scramble_wis(std::string_view clear) {
  return shift(text::alltrim(clear), 1);
}

std::string unscramble_wis(std::string_view scrambled) {
  return shift(text::rtrim(scrambled), -1);
}

}  // namespace qel::shell::users
