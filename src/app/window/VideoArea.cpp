#include "app/window/VideoArea.h"

#include "navigation/widgets/CaptionView.h"
#include "status/widgets/OsdLabel.h"
#include "subtitles/widgets/SubtitleView.h"

#include <QLabel>
#include <QPixmap>

namespace kv::app {

VideoArea::VideoArea(playback::FrameStore& frames, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("VideoArea"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  video_ = new VideoView(frames, this);
  video_->setObjectName(QStringLiteral("DSVideoWindowEx1"));
  logo_ = new QLabel(this);
  logo_->setObjectName(QStringLiteral("Image1"));
  logo_->setScaledContents(true);  // the idle picture is stretched over the video area
  logo_->setAutoFillBackground(true);
  logo_->setPalette(QPalette(Qt::black));
  sidePanel_ = new SidePanel(this);
  sidePanel_->onWidthChanged = [this] { layoutChildren(); };
  subtitles_ = new subtitles::SubtitleView(this);
  captions_ = new navigation::CaptionView(this);
  osd_ = new status::OsdLabel(this);
  osd_->hide();
  layoutChildren();
}

int VideoArea::sidePanelWidth() const {
  return sidePanelShown_ && !fullScreen_ ? std::min(sidePanel_->wantedWidth(), width() / 2) : 0;
}

void VideoArea::setSidePanelShown(bool shown) {
  if (shown == sidePanelShown_) return;
  sidePanelShown_ = shown;
  layoutChildren();
}

void VideoArea::setFullScreenLayout(bool fullScreen) {
  if (fullScreen == fullScreen_) return;
  fullScreen_ = fullScreen;
  layoutChildren();
}

void VideoArea::setLogoPicture(const QPixmap& picture) { logo_->setPixmap(picture); }

void VideoArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutChildren();
}

void VideoArea::layoutChildren() {
  const int panel = sidePanelWidth();
  const QRect videoRect(0, 0, std::max(0, width() - panel), height());
  video_->setGeometry(videoRect);
  logo_->setGeometry(videoRect);
  sidePanel_->setGeometry(width() - panel, 0, panel, height());
  sidePanel_->setVisible(panel > 0);
  // Labels above the picture, in this order: subtitles, captions, then the OSD on top.
  subtitles_->raise();
  captions_->placeIn(videoRect);
  captions_->raise();
  osd_->raise();
  emit geometryChanged();
}

}  // namespace kv::app
