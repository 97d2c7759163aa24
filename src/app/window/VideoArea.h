#pragma once
// The main window's client: the video window (`DSVideoWindowEx1`) with the idle picture
// (`Image1`) stretched over it while nothing plays, the side panel (`RzSizePanel1`) docked at the
// right, and the labels laid over the picture: the on-screen display (`VrMatrix1`), the
// subtitle text (`CnAAText1`) and a DVD's closed captions (`Line21`). Labels are widgets of their
// own over the video, never drawn into the frames.

#include "app/VideoView.h"
#include "app/window/SidePanel.h"

#include <QWidget>

class QLabel;

namespace kv::status {
class OsdLabel;
}
namespace kv::subtitles {
class SubtitleView;
}
namespace kv::navigation {
class CaptionView;
}

namespace kv::app {

class VideoArea : public QWidget {
  Q_OBJECT
 public:
  explicit VideoArea(playback::FrameStore& frames, QWidget* parent = nullptr);

  VideoView* video() const { return video_; }
  QLabel* logo() const { return logo_; }
  SidePanel* sidePanel() const { return sidePanel_; }
  status::OsdLabel* osd() const { return osd_; }
  subtitles::SubtitleView* subtitleView() const { return subtitles_; }
  navigation::CaptionView* captionView() const { return captions_; }

  // The video window's bounds in this widget (the OSD and subtitle geometry refer to them).
  QRect videoRect() const { return video_->geometry(); }
  // The width the side panel takes from the right edge now (0 while hidden).
  int sidePanelWidth() const;
  void setSidePanelShown(bool shown);
  void setFullScreenLayout(bool fullScreen);
  // The idle picture ("DisplayLogo.gif" of the skin in force).
  void setLogoPicture(const QPixmap& picture);

 signals:
  // The video window was resized or the side panel came or went: re-place the labels.
  void geometryChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutChildren();

  VideoView* video_;
  QLabel* logo_;
  SidePanel* sidePanel_;
  status::OsdLabel* osd_;
  subtitles::SubtitleView* subtitles_;
  navigation::CaptionView* captions_;
  bool sidePanelShown_ = true;
  bool fullScreen_ = false;
};

}  // namespace kv::app
