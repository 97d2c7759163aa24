// Shared main() of every test executable: sets up the XDG sandbox, then runs GoogleTest.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <cstdlib>

namespace kv::test {
void setSandboxRoot(const QString& root);
}

int main(int argc, char** argv) {
  QTemporaryDir sandbox(QDir::tempPath() + QStringLiteral("/kvtest-XXXXXX"));
  if (!sandbox.isValid()) return 2;
  const QString root = sandbox.path();
  kv::test::setSandboxRoot(root);

  const struct {
    const char* variable;
    const char* folder;
  } folders[] = {
      {"HOME", "home"},
      {"XDG_CONFIG_HOME", "config"},
      {"XDG_DATA_HOME", "data"},
      {"XDG_CACHE_HOME", "cache"},
      {"XDG_RUNTIME_DIR", "runtime"},
  };
  for (const auto& f : folders) {
    const QString path = root + QLatin1Char('/') + QLatin1String(f.folder);
    QDir().mkpath(path);
    ::setenv(f.variable, QFile::encodeName(path).constData(), 1);
  }
  ::chmod(QFile::encodeName(root + QStringLiteral("/runtime")).constData(), 0700);
  // Documents folder the way xdg-user-dirs declares it.
  QDir().mkpath(root + QStringLiteral("/home/Documents"));
  QFile dirs(root + QStringLiteral("/config/user-dirs.dirs"));
  if (dirs.open(QIODevice::WriteOnly)) dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
  dirs.close();
  // The user's GStreamer registry cache lives in the sandbox too; reuse one shared cache in the
  // build tree so each test process does not rescan every plugin.
  if (!qEnvironmentVariableIsSet("GST_REGISTRY"))
    ::setenv("GST_REGISTRY", KV_TEST_BINARY_DIR "/gst-registry.bin", 1);

  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
