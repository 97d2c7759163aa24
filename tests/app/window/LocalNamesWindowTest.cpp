// A media file whose name is not UTF-8 (made under another locale, copied from an old disc)
// opened in the program's windows (offscreen): the name goes from the command line to the
// pipeline as the system's bytes, and the subtitle file beside it is found and shown.
#include "MediaFixtures.h"
#include "WindowFixture.h"
#include "support/TestEnv.h"

#include "app/window/MainWindow.h"
#include "core/PlayerCore.h"
#include "platform/LocalBytes.h"
#include "playback/PlayerState.h"
#include "subtitles/widgets/SubtitleView.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace kv::app {
namespace {

using test::waitFor;

// Writes `bytes` to the file named by exactly these bytes.
bool writeNamed(const QByteArray& name, const QByteArray& bytes) {
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
  return ::close(fd) == 0 && ok;
}

class LocalNames : public test::WindowsFixture {};

TEST_F(LocalNames, AFileNamedInLatin1PlaysWithItsSubtitleBeside) {
  const QByteArray folder = QFile::encodeName(kv::test::makeTempFolder(QStringLiteral("latin1")));
  const QByteArray base = folder + "/vid\xe9o d'\xe9t\xe9";  // "vidéo d'été" in Latin-1
  ASSERT_TRUE(writeNamed(
      base + ".mp4", kv::test::readFile(playback::test::mediaFixture(QStringLiteral("four.mp4")))));
  ASSERT_TRUE(writeNamed(base + ".SRT", "1\r\n00:00:01,000 --> 00:00:03,000\r\nBeside\r\n\r\n"));
  const QString media = platform::fromLocalBytes(base + ".mp4");
  ASSERT_TRUE(platform::holdsEscapedBytes(media));

  start({media});
  ASSERT_TRUE(waitFor([this] { return core->state().playState == playback::PlayState::Playing; }))
      << form1->shownMessages().join('|').toStdString();
  EXPECT_EQ(platform::toLocalBytes(core->state().mediaPath), base + ".mp4");
  subtitles::SubtitleView* view = form1->videoArea().subtitleView();
  EXPECT_TRUE(
      waitFor([&] { return view->displayText().trimmed() == QStringLiteral("Beside"); }, 8000))
      << "no subtitle at " << core->state().position;
}

}  // namespace
}  // namespace kv::app
