/*
 * Builds the video page's widgets and keeps them in step with the core's VideoDisplay in both
 * directions. The user's actions on the combo, sliders and flip switch call the display. The
 * display's coloursChanged, flipChanged and geometryChanged signals call showValues, which sets
 * the widgets under the showing_ guard so their change signals do not echo back. The OSD corner
 * panels and the colour button work on settings directly and tell the core through
 * osdSettingsChanged. Texts, values and corner are loaded in the constructor and again on each
 * show.
 */
#include "video/widgets/VideoEffectsPage.h"

#include "lang/LineLayout.h"
#include "platform/Folders.h"
#include "settings/SettingKeys.h"
#include "skin/Placement.h"
#include "status/OsdDisplay.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace kv::video {

namespace keys = kv::settings::keys::video_effects;

namespace {
// The slider labels take five consecutive language lines starting here, one per row.
constexpr int kFirstSliderLine = 177;  // brightness, contrast, saturation, hue, digital zoom
constexpr int kOsdColourLine = 182;
constexpr int kFlipLine = 134;
}  // namespace

VideoEffectsPage::VideoEffectsPage(core::PlayerCore& core, QWidget* parent)
    : QWidget(parent), core_(core), presets_(new QComboBox(this)), flip_(new QCheckBox(this)) {
  presets_->setObjectName(QStringLiteral("spSkinComboBox1"));
  // Seven empty items that applyTexts fills, so the combo's index is the preset number.
  for (int i = 0; i < kPresetCount; ++i) presets_->addItem(QString());
  flip_->setObjectName(QStringLiteral("spSkinSwitch1"));

  auto* grid = new QGridLayout;
  for (int i = 0; i < 5; ++i) {
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QStringLiteral("VideoTrackBar%1").arg(i + 1));
    if (i < 4) {
      const Colour c = kColours[i];
      slider->setRange(colourMinimum(c), colourMaximum(c));
      // Hue moves 10 degrees per page; the other colours move 500 units.
      slider->setPageStep(c == Colour::Hue ? 10 : 500);
    } else {
      slider->setRange(0, kMaxZoom);
    }
    // labels_ 0 .. 4 label the sliders; labels_[5] labels the OSD colour button.
    labels_[std::size_t(i)] = new QLabel(this);
    grid->addWidget(labels_[std::size_t(i)], i, 0);
    grid->addWidget(slider, i, 1);
    sliders_[std::size_t(i)] = slider;
  }

  auto* cornerBox = new QGridLayout;
  cornerBox->setSpacing(6);
  for (int i = 0; i < 4; ++i) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("OSDPanel%1").arg(i + 1));
    panel->setFixedSize(78, 59);
    // Needed so the window colour that showCorner sets in the palette is painted.
    panel->setAutoFillBackground(true);
    panel->setFrameShape(QFrame::Box);  // four screens side by side, not one black block
    panel->setCursor(Qt::PointingHandCursor);
    auto* image = new QLabel(panel);
    image->setObjectName(QStringLiteral("OSDImage%1").arg(i + 1));
    image->setText(QStringLiteral("00:00"));
    image->adjustSize();
    // The time sits in the corner the panel stands for.
    image->move(i % 2 ? 78 - image->width() - 4 : 4, i < 2 ? 4 : 59 - image->height() - 4);
    // Mouse releases on the panel reach eventFilter, which chooses the OSD corner.
    panel->installEventFilter(this);
    cornerBox->addWidget(panel, i / 2, i % 2);
    corners_[std::size_t(i)] = panel;
  }
  osdColour_ = new QPushButton(this);
  osdColour_->setObjectName(QStringLiteral("OSDFont"));
  labels_[5] = new QLabel(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(presets_);
  layout->addLayout(grid);
  layout->addWidget(flip_);
  layout->addLayout(cornerBox);
  auto* colourRow = new QHBoxLayout;
  colourRow->addWidget(labels_[5]);
  colourRow->addWidget(osdColour_);
  layout->addLayout(colourRow);
  layout->addStretch(1);
  connect(osdColour_, &QPushButton::clicked, this, &VideoEffectsPage::chooseOsdColour);

  VideoDisplay& display = core_.video();
  connect(presets_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Without the guard, setting the index from showValues would choose the preset again and
    // reload the colours.
    if (!showing_) core_.video().choosePreset(index);
  });
  for (int i = 0; i < 4; ++i) {
    connect(sliders_[std::size_t(i)], &QSlider::valueChanged, this, [this, i](int value) {
      if (!showing_) core_.video().setColour(kColours[i], value);
    });
    // Letting go of a colour slider keeps the four values as the user's preset.
    connect(sliders_[std::size_t(i)], &QSlider::sliderReleased, this,
            [this] { core_.video().keepAsUserPreset(); });
  }
  connect(sliders_[4], &QSlider::valueChanged, this, [this](int value) {
    if (!showing_) core_.video().setZoom(value);
  });
  connect(flip_, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_) core_.video().setFlip(on);
  });
  // Any change in the display, whether from this page or from a command, refreshes the whole page.
  connect(&display, &VideoDisplay::coloursChanged, this, &VideoEffectsPage::showValues);
  connect(&display, &VideoDisplay::flipChanged, this, &VideoEffectsPage::showValues);
  connect(&display, &VideoDisplay::geometryChanged, this, &VideoEffectsPage::showValues);
  applyTexts();
  showValues();
  showCorner();
}

void VideoEffectsPage::applyTexts() {
  const lang::LanguagePack& pack = core_.language().pack();
  for (int i = 0; i < kPresetCount; ++i)
    presets_->setItemText(i, pack.line(lang::lines::VideoPresets.line(i)));
  for (int i = 0; i < 5; ++i) {
    labels_[std::size_t(i)]->setText(pack.line(kFirstSliderLine + i));
    sliders_[std::size_t(i)]->setToolTip(pack.line(kFirstSliderLine + i));
  }
  labels_[5]->setText(pack.line(kOsdColourLine));
  flip_->setText(pack.line(kFlipLine));
}

void VideoEffectsPage::showValues() {
  const VideoDisplay& display = core_.video();
  showing_ = true;
  const int preset = display.preset();
  // A preset outside the combo's items shows as the user preset.
  presets_->setCurrentIndex(preset >= 0 && preset < kPresetCount ? preset : kUserPreset);
  for (int i = 0; i < 4; ++i)
    sliders_[std::size_t(i)]->setValue(valueOf(display.colours(), kColours[i]));
  sliders_[4]->setValue(display.zoom());
  flip_->setChecked(display.flipped());
  // Cleared only after every widget is set, as each setter may emit its change signal
  // synchronously.
  showing_ = false;
}

void VideoEffectsPage::showCorner() {
  // The colour button shows the OSD's colour; the corner pictures show the time in it.
  const status::OsdColor c = status::osdColorFromSetting(settings::read(keys::OSDColor));
  const QString colour = QColor(c.red, c.green, c.blue).name();
  osdColour_->setStyleSheet(QStringLiteral("background-color: %1").arg(colour));
  // Each panel's only QLabel is its time picture.
  for (QFrame* corner : corners_)
    corner->findChild<QLabel*>()->setStyleSheet(QStringLiteral("color: %1").arg(colour));
  const int chosen = settings::read(keys::OSDID);
  if (chosen < 1 || chosen > 4) return;  // an unknown corner leaves the panels as they were
  const QString skinInfo = core_.skins().workFile(QStringLiteral("SkinInf.ini"));
  // The highlight comes from the current skin's info file, so a skin change shows the next time
  // showCorner runs.
  const QColor highlight = QColor::fromRgba(skin::readSkinInfo(skinInfo).panelArgb());
  for (int i = 0; i < 4; ++i) {
    QPalette p = corners_[std::size_t(i)]->palette();
    // The panels other than the chosen corner go back to black.
    p.setColor(QPalette::Window, i + 1 == chosen ? highlight : QColor(Qt::black));
    corners_[std::size_t(i)]->setPalette(p);
  }
}

void VideoEffectsPage::chooseOsdColour() {
  const status::OsdColor now = status::osdColorFromSetting(settings::read(keys::OSDColor));
  const QColor colour = QColorDialog::getColor(QColor(now.red, now.green, now.blue), this,
                                               QString(), QColorDialog::DontUseNativeDialog);
  // An invalid colour means the dialog was cancelled, so nothing is stored.
  if (!colour.isValid()) return;
  status::chooseOsdColor({colour.red(), colour.green(), colour.blue()});
  showCorner();
  core_.osdSettingsChanged();
}

void VideoEffectsPage::showEvent(QShowEvent* event) {
  // The page is loaded whenever it comes into view: the language or skin may have changed.
  applyTexts();
  showValues();
  showCorner();
  QWidget::showEvent(event);
}

bool VideoEffectsPage::eventFilter(QObject* watched, QEvent* event) {
  // Only a release on one of the four panels is taken. Panel i stands for corner i + 1, the same
  // numbering that showCorner reads from OSDID.
  if (event->type() == QEvent::MouseButtonRelease)
    for (int i = 0; i < 4; ++i)
      if (watched == corners_[std::size_t(i)]) {
        status::chooseOsdCorner(i + 1);
        showCorner();
        core_.osdSettingsChanged();  // the OSD moves to its corner
        // Consumed, so the panel does no further handling of the click.
        return true;
      }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kv::video
