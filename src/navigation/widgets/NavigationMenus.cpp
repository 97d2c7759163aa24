#include "navigation/widgets/NavigationMenus.h"

#include "navigation/NavigationCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace kv::navigation {

namespace {

// Items this file adds carry this property, so they are told from the menu table's own.
constexpr char kRunTimeItem[] = "kvRunTimeItem";

void removeRunTimeItems(QMenu* menu) {
  for (QAction* action : menu->actions())
    if (action->property(kRunTimeItem).toBool()) {
      menu->removeAction(action);
      if (QMenu* sub = action->menu()) sub->deleteLater();
      action->deleteLater();
    }
  for (QActionGroup* group :
       menu->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly))
    if (group->property(kRunTimeItem).toBool()) group->deleteLater();
}

QActionGroup* newGroup(QMenu* menu) {
  auto* group = new QActionGroup(menu);
  group->setProperty(kRunTimeItem, true);
  return group;
}

QAction* addRadio(QMenu* menu, QActionGroup* group, const QString& caption, const QString& name,
                  int tag) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  item->setCheckable(true);
  item->setData(tag);
  item->setProperty(kRunTimeItem, true);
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
    for (const StreamItem& stream : kind.streams.items) {
      QAction* item = addRadio(kind.menu, group, stream.caption,
                               control + QString::number(stream.tag), stream.tag);
      item->setChecked(stream.tag == kind.streams.chosen);
      connect(item, &QAction::triggered, this,
              [this, control, tag = stream.tag] { core_.commands().run(control, tag); });
    }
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
      QAction* item = addRadio(into, group, caption, control + QString::number(argument), argument);
      connect(item, &QAction::triggered, this,
              [this, control, argument] { core_.commands().run(control, argument); });
    };
    if (list.kind == PartKind::DvdTitles) {
      for (int title = 1; title <= list.titleCount(); ++title) {
        QMenu* sub = menu->addMenu(titleCaption(words, title));
        sub->menuAction()->setProperty(kRunTimeItem, true);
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
      if (item->property(kRunTimeItem).toBool() && item->isCheckable())
        item->setChecked(item->data().toInt() == part);
}

}  // namespace kv::navigation
