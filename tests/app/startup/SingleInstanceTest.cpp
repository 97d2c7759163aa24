// One player per user, across real processes on a real local socket: a second start asks the
// first to restore itself and gets nothing else through; a crashed first leaves a socket that
// the next start recovers.
#include "app/startup/SingleInstance.h"

#include "ProbeProcess.h"
#include "support/GuiTest.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUuid>

#include <unistd.h>
#include <csignal>

namespace kv::app {
namespace {

using kv::test::waitFor;

// A fresh UUID per test keeps runs from colliding on a socket name, whether they run side by side
// or leave stale sockets behind.
QString uniqueKey() {
  return QStringLiteral("KorvaneDVD Orlith test ") +
         QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A probe that keeps running (the first instance) while the test goes on.
struct RunningProbe {
  QProcess process;
  QStringList lines;
  void start(const QStringList& arguments) {
    // Stderr is forwarded to the test's own, so only stdout lands in lines.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(KV_STARTUP_PROBE), arguments);
  }
  // Each poll drains the stdout that has arrived so far and appends its lines to lines. Lines
  // therefore accumulate across calls, and a line seen in an earlier call still counts.
  bool waitForLine(const QString& line, int timeoutMs = 10000) {
    return waitFor(
        [&] {
          lines += QString::fromLocal8Bit(process.readAllStandardOutput())
                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
          return lines.contains(line);
        },
        timeoutMs);
  }
  // Kills a child that is still running, so a failed assertion leaves no probe behind.
  ~RunningProbe() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished();
    }
  }
};

TEST(SingleInstanceName, IsASafeSocketNamePerKeyAndUser) {
  // Names must be 1 to 80 characters from letters, digits, '_', '.' and '-'.
  const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_.-]{1,80}$"));
  // The keys are: the real key, a path-traversal string, a space, a slash, non-Latin characters,
  // an empty key, and a 300-character key.
  const QString keys[] = {QStringLiteral("KorvaneDVD Orlith"),
                          QStringLiteral("../../etc/passwd"),
                          QStringLiteral("A B"),
                          QStringLiteral("A/B"),
                          QStringLiteral("Ünïcode ключ"),
                          QString(),
                          QString(300, QLatin1Char('x'))};
  QStringList names;
  // For each key the name must be safe, end in the uid (".1000"), differ for another uid, be the
  // same on every call, and be shared with no other key.
  for (const QString& key : keys) {
    const QString name = SingleInstance::serverNameFor(key, 1000);
    EXPECT_TRUE(safe.match(name).hasMatch()) << qPrintable(name);
    EXPECT_TRUE(name.endsWith(QStringLiteral(".1000"))) << qPrintable(name);
    EXPECT_NE(name, SingleInstance::serverNameFor(key, 1001));
    EXPECT_EQ(name, SingleInstance::serverNameFor(key, 1000));
    EXPECT_FALSE(names.contains(name)) << "two keys share " << qPrintable(name);
    names << name;
  }
  // A real instance's socket path ends in the name built for the current user's uid.
  EXPECT_TRUE(SingleInstance(keys[0]).socketPath().endsWith(
      SingleInstance::serverNameFor(keys[0], ::getuid())));
}

// A second start, run as its own process, while the first listens on this thread.
test::ProbeResult startSecond(const QString& key, const QStringList& extra = {}) {
  // The probe arguments are "claim", the key, and any extra words.
  return test::runProbe(QStringList{QStringLiteral("claim"), key} + extra);
}

// The first instance claims in this process while the second runs as a child. runProbe spins this
// thread's event loop, so the first can accept the second's connection.
TEST(SingleInstance, SecondProcessRestoresTheFirstAndEnds) {
  kv::test::guiApp();
  const QString key = uniqueKey();
  SingleInstance first(key);
  ASSERT_TRUE(first.claim());
  QSignalSpy restore(&first, &SingleInstance::restoreRequested);

  // A second start with a file on its command line: the first restores, the file goes nowhere.
  const test::ProbeResult second = startSecond(key, {QStringLiteral("/tmp/some movie.mkv")});
  ASSERT_TRUE(second.finished);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.lines, QStringList{QStringLiteral("second")});
  // The restore signal can arrive after the child has already exited, so the test polls for it.
  EXPECT_TRUE(waitFor([&] { return restore.count() == 1; }));

  // The first keeps its place: a third start is refused as well.
  EXPECT_EQ(startSecond(key).lines, QStringList{QStringLiteral("second")});
  EXPECT_TRUE(waitFor([&] { return restore.count() == 2; }));
  EXPECT_TRUE(first.isFirst());
}

// The roles are reversed: the first runs as a child and prints "first". The claim here must fail,
// and the child then prints "restored" and exits with code 0 on its own.
TEST(SingleInstance, FirstInAnotherProcessHearsTheRestoreRequest) {
  kv::test::guiApp();
  const QString key = uniqueKey();
  RunningProbe first;
  first.start({QStringLiteral("claim"), key});
  ASSERT_TRUE(first.waitForLine(QStringLiteral("first")));

  SingleInstance second(key);
  EXPECT_FALSE(second.claim());
  EXPECT_FALSE(second.isFirst());
  EXPECT_TRUE(first.waitForLine(QStringLiteral("restored")));
  EXPECT_TRUE(waitFor([&] { return first.process.state() == QProcess::NotRunning; }));
  EXPECT_EQ(first.process.exitCode(), 0);
}

TEST(SingleInstance, TwoSimultaneousStartsMakeExactlyOneFirst) {
  kv::test::guiApp();
  // Three rounds of two children started at the same time on one key.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const QString key = uniqueKey();
    RunningProbe a, b;
    a.start({QStringLiteral("claim"), key});
    b.start({QStringLiteral("claim"), key});
    RunningProbe* first = nullptr;
    // Polls both children until one prints "first". If both did, the later one in the loop wins
    // here, and the check at the end of the round catches it.
    ASSERT_TRUE(waitFor(
        [&] {
          for (RunningProbe* p : {&a, &b})
            if (p->waitForLine(QStringLiteral("first"), 0)) first = p;
          return first != nullptr;
        },
        10000));
    // The other child must print "second", the winner must print "restored", and the loser must
    // never print "first".
    RunningProbe* second = first == &a ? &b : &a;
    EXPECT_TRUE(second->waitForLine(QStringLiteral("second")));
    EXPECT_TRUE(first->waitForLine(QStringLiteral("restored")));
    EXPECT_FALSE(second->lines.contains(QStringLiteral("first")));
  }
}

// SIGKILL gives the child no chance to clean up, so its socket file stays. The next claim must
// succeed despite that file.
TEST(SingleInstance, StaleSocketOfACrashedInstanceIsRecovered) {
  kv::test::guiApp();
  const QString key = uniqueKey();
  QString socketPath;
  {
    RunningProbe crashed;
    crashed.start({QStringLiteral("claim"), key});
    ASSERT_TRUE(crashed.waitForLine(QStringLiteral("first")));
    ::kill(static_cast<pid_t>(crashed.process.processId()), SIGKILL);
    ASSERT_TRUE(waitFor([&] { return crashed.process.state() == QProcess::NotRunning; }));
    socketPath = SingleInstance(key).socketPath();
    ASSERT_TRUE(QFileInfo::exists(socketPath))
        << qPrintable(socketPath) << "a killed instance should leave its socket behind";
  }

  SingleInstance next(key);
  QSignalSpy restore(&next, &SingleInstance::restoreRequested);
  ASSERT_TRUE(next.claim());
  // It really listens now: a later start is turned away and restores it.
  EXPECT_EQ(startSecond(key).lines, QStringList{QStringLiteral("second")});
  EXPECT_TRUE(waitFor([&] { return restore.count() == 1; }));
}

TEST(SingleInstance, AnythingButTheRestoreMessageIsIgnored) {
  kv::test::guiApp();
  SingleInstance first(uniqueKey());
  ASSERT_TRUE(first.claim());
  QSignalSpy restore(&first, &SingleInstance::restoreRequested);

  // The messages are a command-like line, "restore" without a newline, two restore lines, 64 KiB
  // of 'r', and nothing at all. None of them may count as the restore message.
  const QByteArray messages[] = {
      QByteArrayLiteral("open /etc/passwd\n"), QByteArrayLiteral("restore"),
      QByteArrayLiteral("restore\nrestore\n"), QByteArray(64 * 1024, 'r'), QByteArray()};
  for (const QByteArray& message : messages) {
    QLocalSocket peer;
    peer.connectToServer(first.socketPath());
    ASSERT_TRUE(peer.waitForConnected(2000));
    peer.write(message);
    peer.waitForBytesWritten(2000);
    peer.disconnectFromServer();
    // Give the server time to read and drop the connection.
    waitFor([] { return false; }, 150);
  }
  EXPECT_EQ(restore.count(), 0);
}

TEST(SingleInstance, ClosingTheFirstFreesTheName) {
  kv::test::guiApp();
  const QString key = uniqueKey();
  QString path;
  {
    SingleInstance first(key);
    ASSERT_TRUE(first.claim());
    path = first.socketPath();
    EXPECT_TRUE(QFileInfo::exists(path));
  }
  // Destroying the first instance removes its socket file, and a new claim on the same key then
  // succeeds.
  EXPECT_FALSE(QFileInfo::exists(path));
  SingleInstance next(key);
  EXPECT_TRUE(next.claim());
}

}  // namespace
}  // namespace kv::app
