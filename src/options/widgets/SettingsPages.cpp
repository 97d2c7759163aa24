/*
 * Builds four option pages from group boxes whose controls are registered with texts_ for captions
 * from language lines and with bindings_ for loading and saving by key. The helpers make a named,
 * bound drop-down or a caption label, or swap a group's vertical layout for a compact grid. Each
 * page's load and save call the base first, so bound controls are handled, and then deal with the
 * controls that need data from the player core: the auto skin box, the drive and language lists,
 * and the subtitle font and colour. Most control object names repeat their option keys.
 */
#include "options/widgets/SettingsPages.h"

#include "core/PlayerCore.h"
#include "navigation/LanguageNames.h"
#include "options/widgets/ColourButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace kv::options {

namespace {

// Language lines of these pages.
constexpr int kUseSystemFont = 294;
constexpr int kDefaultLanguage = 63;
constexpr int kSecondsUnit = 349;
constexpr int kCustomColour = 391;

// A string_view need not end in a null, so the length is passed explicitly.
QString name(std::string_view key) {
  return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// A widget keeps only one layout, so the group's vertical layout is deleted before a grid can be
// installed on the group.
QGridLayout* gridOf(QGroupBox* group) {
  delete group->layout();
  auto* grid = new QGridLayout(group);
  OptionsPage::compact(grid);
  return grid;
}

QComboBox* addChoice(QWidget* parent, PageTexts& texts, OptionBindings& bindings,
                     std::string_view key, int firstLine, int count) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name(key));
  texts.entries(list, firstLine, count);
  bindings.choice(list, key);
  return list;
}

QLabel* addLabel(QWidget* parent, PageTexts& texts, int line) {
  return texts.label(new QLabel(parent), line);
}

}  // namespace

// --- Page 0

StartupPage::StartupPage(OptionsContext& context, QWidget* parent) : OptionsPage(context, parent) {
  QGroupBox* autoPlay = addGroup(331);
  autoPlay->layout()->addWidget(addChoice(autoPlay, texts_, bindings_, "AutoPlay", 332, 5));
  QGroupBox* other = addGroup(337);
  // No upgrade server exists for this build: the stored choice is shown and kept as it is.
  addCheck(other, 338, "AutoUpgrade")->setEnabled(false);
  addCheck(other, 339, "NoScreenSaver");
  // Kept because load overrides what the binding set on this box.
  autoSkinChange_ = addCheck(other, 340, "AutoSkinChange");
  addCheck(other, kUseSystemFont, "UseSysFont");
  addCheck(other, 341, "UseShortCut");
  addCheck(other, 342, "UseWheel");
  addCheck(other, 343, "DisableTooltips");
  static_cast<QVBoxLayout*>(layout())->addStretch();
}

void StartupPage::load(const OptionValues& values) {
  OptionsPage::load(values);
  // The binding has already ticked the box from the flag; autoSkinBox then decides, from that flag
  // and the number of skins the core lists, whether the box is enabled and ticked, and its answer
  // replaces the binding's.
  const AutoSkinBox box =
      autoSkinBox(values.flag("AutoSkinChange"), int(context_.core.skins().list().size()));
  autoSkinChange_->setEnabled(box.enabled);
  autoSkinChange_->setChecked(box.ticked);
}

// --- Page 1

GeneralPage::GeneralPage(OptionsContext& context, QWidget* parent) : OptionsPage(context, parent) {
  QGroupBox* jumps = addGroup(344);
  QGridLayout* jumpGrid = gridOf(jumps);
  const std::string_view steps[] = {"Left/Right", "Ctrl+Left/Right", "Alt+Left/Right",
                                    "Shift+Left/Right"};
  for (int i = 0; i < 4; ++i) {
    auto* field = new QSpinBox(jumps);
    field->setObjectName(name(steps[i]));
    // Any whole number: a step of 0 keeps the jump commands in place.
    field->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    bindings_.number(field, steps[i]);
    // Each label, field and unit triple takes three columns: i = 0 goes to row 0 column 0, i = 1
    // to row 0 column 3, i = 2 to row 1 column 0 and i = 3 to row 1 column 3.
    const int row = i / 2, column = (i % 2) * 3;
    jumpGrid->addWidget(addLabel(jumps, texts_, 345 + i), row, column);
    jumpGrid->addWidget(field, row, column + 1);
    jumpGrid->addWidget(addLabel(jumps, texts_, kSecondsUnit), row, column + 2);
  }

  QGroupBox* folders = addGroup(350);
  QGridLayout* folderGrid = gridOf(folders);
  const struct {
    std::string_view key;
    int line;
  } places[] = {{"CaptureDirectory", 351}, {"BookmarkDirectory", 352}};
  int row = 0;
  for (const auto& place : places) {
    auto* field = new QLineEdit(folders);
    field->setObjectName(name(place.key));
    bindings_.text(field, place.key);
    auto* browse = new QPushButton(QStringLiteral("..."), folders);
    browse->setObjectName(name(place.key) + QStringLiteral("Browse"));
    // The button is just wider than its three dots, with 16 px beside the text.
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    connect(browse, &QPushButton::clicked, this, [this, field] {
      // The browser opens at the folder the field holds, over the page's window and with that
      // window's title.
      QFileDialog browser(window(), window()->windowTitle(), field->text());
      browser.setObjectName(QStringLiteral("FolderBrowser"));
      browser.setFileMode(QFileDialog::Directory);
      browser.setOption(QFileDialog::ShowDirsOnly);
      // Our own dialog, not the desktop's: the hot keys stay paused and tests reach it.
      browser.setOption(QFileDialog::DontUseNativeDialog);
      // Cancelling or choosing nothing leaves the field unchanged.
      if (browser.exec() == QDialog::Accepted && !browser.selectedFiles().isEmpty())
        field->setText(browser.selectedFiles().constFirst());
    });
    folderGrid->addWidget(addLabel(folders, texts_, place.line), row, 0);
    folderGrid->addWidget(field, row, 1);
    folderGrid->addWidget(browse, row, 2);
    ++row;
  }

  QGroupBox* display = addGroup(337);
  addCheck(display, 353, "AutoFullScreen");
  addCheck(display, 354, "AutoHideCursor");
  addCheck(display, 355, "AutoHidePanel");
  addCheck(display, 356, "StopSmallScreen");
  static_cast<QVBoxLayout*>(layout())->addStretch();
}

// --- Page 2

PlaybackPage::PlaybackPage(OptionsContext& context, QWidget* parent)
    : OptionsPage(context, parent) {
  QGroupBox* drive = addGroup(357);
  autoScan_ = addCheck(drive, 358, "AutoScanDrives");
  drives_ = new QComboBox(drive);
  drives_->setObjectName(QStringLiteral("Drives"));
  drive->layout()->addWidget(drives_);
  // The drive list counts only while the player does not find the disc itself.
  connect(autoScan_, &QCheckBox::toggled, drives_, [this](bool on) { drives_->setEnabled(!on); });

  QGroupBox* resume = addGroup(359);
  resume->layout()->addWidget(addChoice(resume, texts_, bindings_, "AutoState", 360, 4));

  QGroupBox* languages = addGroup(364);
  QGridLayout* languageGrid = gridOf(languages);
  audioLanguage_ = new QComboBox(languages);
  audioLanguage_->setObjectName(QStringLiteral("AudioCLID"));
  subtitleLanguage_ = new QComboBox(languages);
  subtitleLanguage_->setObjectName(QStringLiteral("SubtitleCLID"));
  for (QComboBox* list : {audioLanguage_, subtitleLanguage_})
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  languageGrid->addWidget(addLabel(languages, texts_, 365), 0, 0);
  languageGrid->addWidget(audioLanguage_, 0, 1);
  languageGrid->addWidget(addLabel(languages, texts_, 366), 1, 0);
  languageGrid->addWidget(subtitleLanguage_, 1, 1);
  languageGrid->setColumnStretch(1, 1);

  QGroupBox* video = addGroup(367);
  addCheck(video, 368, "DecoderAccelerate");
  addCheck(video, 369, "ColorAccelerate");
  auto* modeRow = new QHBoxLayout;
  modeRow->addWidget(addLabel(video, texts_, 370));
  modeRow->addWidget(addChoice(video, texts_, bindings_, "VideoMode", 371, 3), 1);
  static_cast<QVBoxLayout*>(video->layout())->addLayout(modeRow);
  static_cast<QVBoxLayout*>(layout())->addStretch();
}

// The drive list is rebuilt on every load from the core's table; each entry's data is the drive
// name, which save writes back.
void PlaybackPage::load(const OptionValues& values) {
  OptionsPage::load(values);
  const media::OpticalDriveTable& table = context_.core.drives();
  QStringList names;
  drives_->clear();
  for (const media::OpticalDrive& d : table.drives()) {
    names << d.name();
    drives_->addItem(media::driveCaption(d.name(), d.label), d.name());
  }
  // driveEntryFor picks the entry for the stored drive name among the names collected above.
  drives_->setCurrentIndex(driveEntryFor(values.text("Drives"), names));
  // Set here as well, since toggled fires only on a change and the binding may have loaded the
  // same state the box already had.
  drives_->setEnabled(!autoScan_->isChecked());

  // The languages by identifier, named in the language of the interface.
  const lang::LanguageController& language = context_.core.language();
  const int pack = language.loadedId();
  const QString locale = navigation::interfaceLocale(pack, language.catalog().name(pack));
  languages_ = dvdLanguageList(context_.lines(kDefaultLanguage), [&locale](int id) {
    return navigation::lcidLanguageName(std::uint32_t(id), locale);
  });
  for (const auto& [list, key] :
       {std::pair{audioLanguage_, "AudioCLID"}, std::pair{subtitleLanguage_, "SubtitleCLID"}}) {
    list->clear();
    for (const LanguageEntry& entry : languages_) list->addItem(entry.name, entry.id);
    // languageEntryFor maps the stored identifier to its index in languages_, and entries are
    // added in that same order.
    list->setCurrentIndex(languageEntryFor(values.number(key), languages_));
  }
}

void PlaybackPage::save(OptionValues& values) {
  OptionsPage::save(values);
  // A list with no selection leaves its stored value as loaded.
  if (drives_->currentIndex() >= 0) values.set("Drives", drives_->currentData().toString());
  for (const auto& [list, key] :
       {std::pair{audioLanguage_, "AudioCLID"}, std::pair{subtitleLanguage_, "SubtitleCLID"}})
    if (list->currentIndex() >= 0) values.set(key, list->currentData().toInt());
}

// --- Page 4

SubtitleOptionsPage::SubtitleOptionsPage(OptionsContext& context, QWidget* parent)
    : OptionsPage(context, parent) {
  QGroupBox* shown = addGroup(384);
  addCheck(shown, 385, "Display");
  addCheck(shown, 386, "Autoscan");

  QGroupBox* alignment = addGroup(50);
  alignment->layout()->addWidget(addChoice(alignment, texts_, bindings_, "Align", 51, 3));

  QGroupBox* effects = addGroup(58);
  QGridLayout* grid = gridOf(effects);
  systemFont_ = new QCheckBox(effects);
  systemFont_->setObjectName(QStringLiteral("SysFont"));
  texts_.button(systemFont_, kUseSystemFont);
  bindings_.check(systemFont_, "SysFont");
  fonts_ = new QFontComboBox(effects);
  fonts_->setObjectName(QStringLiteral("FontName"));
  fontColour_ = new ColourButton(effects);
  fontColour_->setObjectName(QStringLiteral("FontColor"));
  auto* outline = new QCheckBox(effects);
  outline->setObjectName(QStringLiteral("Outline"));
  texts_.button(outline, 387);
  bindings_.check(outline, "Outline");
  gradient_ = new QCheckBox(effects);
  gradient_->setObjectName(QStringLiteral("Gradual"));
  texts_.button(gradient_, 388);
  bindings_.check(gradient_, "Gradual");
  startColour_ = new ColourButton(effects);
  startColour_->setObjectName(QStringLiteral("StartColor"));
  endColour_ = new ColourButton(effects);
  endColour_->setObjectName(QStringLiteral("EndColor"));
  for (ColourButton* button : {fontColour_, startColour_, endColour_})
    texts_.custom([this, button] { button->setCustomCaption(texts_.line(kCustomColour)); });
  // The gradient colours are stored as ints and handed to the buttons as unsigned, then cast back
  // to int on save.
  bindings_.custom(
      [this](const OptionValues& v) {
        startColour_->setColour(unsigned(v.number("StartColor")));
        endColour_->setColour(unsigned(v.number("EndColor")));
      },
      [this](OptionValues& v) {
        v.set("StartColor", int(startColour_->colour()));
        v.set("EndColor", int(endColour_->colour()));
      });
  gradientMode_ = addChoice(effects, texts_, bindings_, "GradualMode", 393, 6);

  // The grid has four columns; only column 3 stretches, and full-width rows span all four.
  grid->addWidget(systemFont_, 0, 0, 1, 4);
  grid->addWidget(addLabel(effects, texts_, 297), 1, 0);
  grid->addWidget(fonts_, 1, 1, 1, 3);
  grid->addWidget(addLabel(effects, texts_, 298), 2, 0);
  grid->addWidget(fontColour_, 2, 1, Qt::AlignLeft);
  grid->addWidget(outline, 3, 0, 1, 4);
  grid->addWidget(gradient_, 4, 0, 1, 4);
  grid->addWidget(addLabel(effects, texts_, 389), 5, 0);
  grid->addWidget(startColour_, 5, 1, Qt::AlignLeft);
  grid->addWidget(addLabel(effects, texts_, 390), 5, 2);
  grid->addWidget(endColour_, 5, 3, Qt::AlignLeft);
  grid->addWidget(addLabel(effects, texts_, 392), 6, 0);
  grid->addWidget(gradientMode_, 6, 1, 1, 3);
  grid->setColumnStretch(3, 1);
  static_cast<QVBoxLayout*>(layout())->addStretch();

  // Either box toggling refreshes which controls are enabled; load calls followBoxes too, because
  // toggled does not fire when the loaded state equals the current one.
  connect(systemFont_, &QCheckBox::toggled, this, &SubtitleOptionsPage::followBoxes);
  connect(gradient_, &QCheckBox::toggled, this, &SubtitleOptionsPage::followBoxes);
}

// The font list is off while the system font is used, and the gradient colours and mode are on
// only while the gradient is ticked.
void SubtitleOptionsPage::followBoxes() {
  fonts_->setEnabled(!systemFont_->isChecked());
  const bool gradient = gradient_->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{startColour_, endColour_, gradientMode_})
    w->setEnabled(gradient);
}

void SubtitleOptionsPage::load(const OptionValues& values) {
  OptionsPage::load(values);
  // The font and colour of the subtitles as they are shown now.
  const subtitles::SubtitleStyle& style = context_.core.subtitles().style();
  // The font and its colour come from the core's current style rather than from the values, and
  // they have no binding.
  fonts_->setCurrentFont(QFont(style.fontName));
  fontColour_->setColour(style.fontColor);
  followBoxes();
}

void SubtitleOptionsPage::save(OptionValues& values) {
  OptionsPage::save(values);
  // With the system font ticked, the saved name is the system's general font family, not the
  // list's choice.
  values.set("FontName", systemFont_->isChecked()
                             ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()
                             : fonts_->currentFont().family());
  values.set("FontColor", int(fontColour_->colour()));
}

}  // namespace kv::options
