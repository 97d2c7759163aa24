/*
 * Turns the parental password into a libsodium argon2id digest string, and checks a typed password
 * against a stored digest or against a value stored as typed. Sodium is initialised once, on the
 * first call that needs it.
 */
#include "options/PasswordDigest.h"

#include <sodium.h>

#include <QByteArray>

namespace kv::options {

namespace {

bool sodiumReady() {
  // The function-local static runs sodium_init a single time. If it failed, every later digest is
  // empty and every digest check fails.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Interactive limits: a check takes a fraction of a second and 64 MB, as for a login.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

}  // namespace

QString digestPassword(const QString& password) {
  if (!sodiumReady()) return {};
  const QByteArray bytes = password.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                        kOpsLimit, kMemLimit) != 0)
    return {};
  // The encoded hash is ASCII text ending with a null inside out, so Latin-1 reads it unchanged.
  return QString::fromLatin1(out);
}

bool isPasswordDigest(const QString& stored) {
  return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

bool passwordMatches(const QString& typed, const QString& stored) {
  if (stored.isEmpty()) return false;
  // A stored value without the argon2id prefix is compared as plain text.
  if (!isPasswordDigest(stored)) return typed == stored;
  if (!sodiumReady()) return false;
  const QByteArray digest = stored.toLatin1();
  const QByteArray bytes = typed.toUtf8();
  return crypto_pwhash_str_verify(digest.constData(), bytes.constData(),
                                  static_cast<unsigned long long>(bytes.size())) == 0;
}

}  // namespace kv::options
