#include "navigation/widgets/NavigationMenus.h"

#include "core/widgets/RunTimeMenuItems.h"
#include "navigation/NavigationCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace kv::navigation {

namespace {

using core::isRunTimeItem;
using core::markRunTimeItem;
using core::removeRunTimeItems;

QActionGroup* newGroup(QMenu* menu) {
  auto* group = new QActionGroup(menu);
  markRunTimeItem(group);
  return group;
}

// A radio item of `group` that runs `control` with `tag`.
QAction* addRadio(QMenu* menu, QActionGroup* group, const QString& caption,
                  input::CommandRegistry& commands, const QString& control, int tag) {
  QAction* item =
      core::addRunTimeItem(menu, caption, control + QString::number(tag), commands, control, tag);
  item->setCheckable(true);
  group->addAction(item);
  return item;
}

}  // namespace

NavigationMenus::NavigationMenus(core::PlayerCore& core, const MenuLookup& menus, QObject* parent)
    : QObject(parent), core_(core) {
  subtitles_ = menus(QStringLiteral("Subtitle1"));
  audio_ = menus(QStringLiteral("Audio1"));
  angles_ = menus(QStringLiteral("Angle1"));
  for (const char* name : {"Chapter1", "Chapter2"})
    if (QMenu* menu = menus(QLatin1String(name))) chapterMenus_ << menu;
  connect(&core_.dvd(), &DvdSession::streamMenusChanged, this, &NavigationMenus::fillStreamMenus);
  connect(&core_.chapters(), &ChapterNavigation::listChanged, this,
          &NavigationMenus::fillChapterMenus);
  connect(&core_, &core::PlayerCore::controlsChanged, this, &NavigationMenus::tickPlayingPart);
}

void NavigationMenus::fillStreamMenus() {
  const struct {
    QMenu* menu;
    const StreamMenu& streams;
    const char* control;
  } kinds[] = {{subtitles_, core_.dvd().subtitleMenu(), kSubtitleStreamControl},
               {audio_, core_.dvd().audioMenu(), kAudioStreamControl},
               {angles_, core_.dvd().angleMenu(), kAngleControl}};
  for (const auto& kind : kinds) {
    if (!kind.menu) continue;
    removeRunTimeItems(kind.menu);
    QActionGroup* group = newGroup(kind.menu);
    const QString control = QLatin1String(kind.control);
    for (const StreamItem& stream : kind.streams.items)
      addRadio(kind.menu, group, stream.caption, core_.commands(), control, stream.tag)
          ->setChecked(stream.tag == kind.streams.chosen);
  }
}

void NavigationMenus::fillChapterMenus() {
  const ChapterList& list = core_.chapters().list();
  const PartWords words = core_.partWords();
  const QString control = QLatin1String(kPartControl);
  for (QMenu* menu : chapterMenus_) {
    removeRunTimeItems(menu);
    QActionGroup* group = newGroup(menu);
    auto addPart = [&](QMenu* into, const QString& caption, int argument) {
      addRadio(into, group, caption, core_.commands(), control, argument);
    };
    if (list.kind == PartKind::DvdTitles) {
      for (int title = 1; title <= list.titleCount(); ++title) {
        QMenu* sub = menu->addMenu(titleCaption(words, title));
        markRunTimeItem(sub->menuAction());
        for (int chapter = 1; chapter <= list.chaptersOf(title); ++chapter)
          addPart(sub, chapterCaption(words, chapter), dvdPartArgument(title, chapter));
      }
    } else {
      for (int i = 0; i < list.count; ++i) addPart(menu, partCaption(list, words, i), i);
    }
  }
  tickedPart_ = -2;  // tick again
  tickPlayingPart();
}

int NavigationMenus::playingPart() const {
  const playback::PlayerState& s = core_.state();
  switch (core_.chapters().list().kind) {
    case PartKind::DvdTitles: return dvdPartArgument(s.title, s.chapter);
    case PartKind::Tracks: return s.trackIndex;
    case PartKind::PlaylistEntries: return s.playlistIndex - 1;
    case PartKind::None: break;
  }
  return -1;
}

void NavigationMenus::tickPlayingPart() {
  const int part = playingPart();
  if (part == tickedPart_) return;
  tickedPart_ = part;
  for (QMenu* menu : chapterMenus_)
    for (QAction* item : menu->findChildren<QAction*>())
      if (isRunTimeItem(item) && item->isCheckable())
        item->setChecked(item->data().toInt() == part);
}

}  // namespace kv::navigation
