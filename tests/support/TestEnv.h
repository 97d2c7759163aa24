#pragma once
// Every test process runs in a private sandbox of XDG folders (config, data, runtime, documents)
// created before main() hands over to GoogleTest and removed afterwards, so no test touches the
// user's real files and tests never see each other's leftovers.

#include <QString>

namespace kv::test {

// Root of this process's sandbox; its subfolders are what the XDG variables point at.
QString sandboxRoot();

// A fresh empty folder inside the sandbox (for fixtures a test writes).
QString makeTempFolder(const QString& hint = QStringLiteral("tmp"));

// Writes `bytes` to `path` (parents created). Returns false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// The staged program folder of the build tree (player, codec folder, shipped data).
QString stageDir();

}  // namespace kv::test
