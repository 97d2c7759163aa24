#pragma once
// The parental password's stored form: an argon2id string from libsodium's password hashing
// (its salt and cost inside), never the password itself. A value an older installation stored
// as the password itself is still matched, until the next change stores a digest.

#include <QString>

namespace kv::options {

// The digest to store; empty when it could not be made (no memory for the hash).
QString digestPassword(const QString& password);
// Whether the stored value is a digest (else it is a password stored as it was typed).
bool isPasswordDigest(const QString& stored);
// Whether `typed` is the password `stored` stands for; nothing matches an empty stored value.
bool passwordMatches(const QString& typed, const QString& stored);

}  // namespace kv::options
