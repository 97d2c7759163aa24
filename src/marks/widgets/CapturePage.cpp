#include "marks/widgets/CapturePage.h"
#include "core/widgets/StyleIcon.h"

#include "marks/Wallpaper.h"
#include "marks/widgets/Pictures.h"
#include "platform/Folders.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace kv::marks {

namespace keys = kv::settings::keys;

namespace {
// Line of "All pictures were saved!" (message 1).
constexpr int kAllSavedMessage = 1;

// The full-size preview: a borderless window the size of the picture, closed by a click.
class PreviewWindow : public QDialog {
 public:
  explicit PreviewWindow(const QImage& picture, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* label = new QLabel(this);
    label->setPixmap(QPixmap::fromImage(picture));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->geometry().center() - rect().center());
  }

 protected:
  void mouseReleaseEvent(QMouseEvent*) override { accept(); }
};
}  // namespace

CapturePage::CapturePage(core::FeatureRegistry& features, QWidget* parent)
    : QWidget(parent),
      core_(features.core()),
      column_(new ThumbnailColumn(QStringLiteral("Cp"), this)),
      bmp_(new QCheckBox(QStringLiteral("BMP"), this)) {
  // Pictures from the style, which every desktop theme draws.
  struct Button {
    const char* name;
    QStyle::StandardPixmap icon;
    const char* toolTip;
    bool needsCapture;
  };
  const Button buttons[] = {
      {"spSkinSpeedButton05", QStyle::SP_DialogApplyButton, "Capture", false},
      {"spSkinSpeedButton06", QStyle::SP_TrashIcon, "Delete", true},
      {"spSkinSpeedButton08", QStyle::SP_DialogSaveButton, "Save", true},
      {"spSkinSpeedButton09", QStyle::SP_FileDialogContentsView, "Copy", true},
      {"spSkinSpeedButton10", QStyle::SP_DesktopIcon, "Wallpaper", true},
      {"spSkinSpeedButton11", QStyle::SP_FileDialogInfoView, "Preview", true}};
  auto* row = new QHBoxLayout;
  std::map<QString, QPushButton*> made;
  for (const Button& b : buttons) {
    auto* button = new QPushButton(widgets::styleIcon(b.icon), QString(), this);
    button->setToolTip(QLatin1String(b.toolTip));
    button->setObjectName(QLatin1String(b.name));
    row->addWidget(button);
    made[QLatin1String(b.name)] = button;
    if (b.needsCapture) needCapture_.push_back(button);
  }
  bmp_->setObjectName(QStringLiteral("spSkinSwitch9"));
  bmp_->setChecked(settings::read(keys::video_effects::ImageType));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(column_, 1);
  layout->addWidget(bmp_);
  layout->addLayout(row);

  auto popup = [&features](const char* menu, QPushButton* at) {
    if (QMenu* m = features.menu(QLatin1String(menu)))
      m->popup(at->mapToGlobal(QPoint(0, at->height())));
  };
  connect(made[QStringLiteral("spSkinSpeedButton05")], &QPushButton::clicked, this,
          [this] { core_.commands().run(QStringLiteral("CaptureImage_1")); });
  connect(
      made[QStringLiteral("spSkinSpeedButton06")], &QPushButton::clicked, this,
      [popup, b = made[QStringLiteral("spSkinSpeedButton06")]] { popup("DeletePopupMenu", b); });
  connect(made[QStringLiteral("spSkinSpeedButton08")], &QPushButton::clicked, this,
          [popup, b = made[QStringLiteral("spSkinSpeedButton08")]] { popup("SavePopupMenu", b); });
  connect(made[QStringLiteral("spSkinSpeedButton09")], &QPushButton::clicked, this,
          &CapturePage::copySelected);
  connect(made[QStringLiteral("spSkinSpeedButton10")], &QPushButton::clicked, this,
          [this] { core_.commands().run(QStringLiteral("CaptureImage_33")); });
  connect(made[QStringLiteral("spSkinSpeedButton11")], &QPushButton::clicked, this,
          &CapturePage::previewSelected);
  connect(bmp_, &QCheckBox::toggled, this,
          [](bool on) { settings::write(keys::video_effects::ImageType, on); });
  connect(column_, &ThumbnailColumn::clicked, this,
          [this](int index) { core_.captures().select(index); });
  connect(column_, &ThumbnailColumn::doubleClicked, this, [this](int index) {
    core_.captures().select(index);
    previewSelected();
  });
  connect(&core_.captures(), &Captures::changed, this, &CapturePage::showCaptures);
  showCaptures();
}

void CapturePage::showCaptures() {
  const Captures& captures = core_.captures();
  std::vector<QImage> pictures;
  QStringList labels;
  std::map<const void*, QImage> kept;
  for (const Capture& c : captures.list()) {
    auto it = thumbnails_.find(c.frame.get());
    const QImage thumbnail = it != thumbnails_.end() ? it->second : thumbnailOf(pictureOf(c.frame));
    kept[c.frame.get()] = thumbnail;
    pictures.push_back(thumbnail);
    labels << c.label;
  }
  thumbnails_ = std::move(kept);
  column_->setThumbnails(pictures, labels, QString());
  column_->setSelected(captures.selected());
  for (QPushButton* b : needCapture_) b->setEnabled(captures.count() > 0);
}

void CapturePage::capture() {
  std::optional<CapturedFrame> frame = captureFrame(core_.graph());
  // Without a frame (no effect filter, nothing shown yet) there is nothing to keep.
  if (!frame) return;
  core_.captures().add(std::move(*frame));
  column_->scrollToEnd();
}

QImage CapturePage::picture(int index) const {
  const auto& list = core_.captures().list();
  return index >= 0 && index < int(list.size()) ? pictureOf(list[std::size_t(index)].frame)
                                                : QImage();
}

const char* CapturePage::format() const { return bmp_->isChecked() ? "BMP" : "JPEG"; }

QString CapturePage::proposedPath(int index) const {
  QString folder = settings::read(keys::normal_set::CaptureDirectory);
  QDir().mkpath(folder);
  const QString label = core_.volumeLabel();
  const auto& list = core_.captures().list();
  const QString name =
      index >= 0 && index < int(list.size()) ? list[std::size_t(index)].label : QString();
  return QDir(folder).filePath(
      label + QLatin1Char('-') + name +
      (bmp_->isChecked() ? QStringLiteral(".bmp") : QStringLiteral(".jpg")));
}

void CapturePage::saveSelected() {
  const int index = core_.captures().selected();
  if (index < 0) return;
  const bool bmp = bmp_->isChecked();
  const QString path = QFileDialog::getSaveFileName(
      this, QString(), proposedPath(index),
      bmp ? QStringLiteral("Bitmaps (*.bmp)") : QStringLiteral("JPEG Image File (*.jpg)"), nullptr,
      QFileDialog::DontUseNativeDialog);
  if (path.isEmpty()) return;
  if (const Result<> saved = savePicture(picture(index), path, format()); !saved)
    core_.showMessage(QStringLiteral("The picture could not be saved: ") + saved.error(), true);
}

void CapturePage::saveAll() {
  for (int i = 0; i < core_.captures().count(); ++i) {
    if (const Result<> saved = savePicture(picture(i), proposedPath(i), format()); !saved) {
      core_.showMessage(QStringLiteral("The picture could not be saved: ") + saved.error(), true);
      return;
    }
  }
  core_.showMessage(core_.language().messages().text(kAllSavedMessage), false);
}

void CapturePage::copySelected() {
  const QImage selected = picture(core_.captures().selected());
  if (!selected.isNull()) QGuiApplication::clipboard()->setImage(selected.copy());
}

void CapturePage::previewSelected() {
  const QImage selected = picture(core_.captures().selected());
  if (selected.isNull()) return;
  auto* preview = new PreviewWindow(selected.copy(), window());
  preview->open();
}

void CapturePage::setAsWallpaper(WallpaperStyle style) {
  const QImage selected = picture(core_.captures().selected());
  if (selected.isNull()) return;
  const QString folder = platform::userDataFolder() + QStringLiteral("/Wallpaper");
  QDir().mkpath(folder);
  // A new name each time: desktops do not draw a wallpaper again whose file name stayed the same.
  // The pictures set before go.
  for (const QString& old :
       QDir(folder).entryList({QStringLiteral("KorvaneDVDCapture*.bmp")}, QDir::Files))
    QFile::remove(QDir(folder).filePath(old));
  const QString path =
      folder + QStringLiteral("/KorvaneDVDCapture-%1.bmp").arg(QDateTime::currentMSecsSinceEpoch());
  Result<> done = savePicture(selected, path, "BMP");
  if (done) done = setDesktopWallpaper(path, style);
  if (!done) core_.showMessage(done.error(), true);
}

}  // namespace kv::marks
