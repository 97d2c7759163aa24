#pragma once
// A frameless top-level window drawn entirely by its skin file: the main window, the control
// panel and the please-wait popup are SkinWindows; their areas are reached through surface().

#include "skin/widgets/SkinSurface.h"

#include <QWidget>

namespace kv::skin {

class SkinWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SkinWindow(QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint);

  Result<> loadSkin(const QString& fskPath);
  SkinSurface& surface() { return *surface_; }
  const SkinSurface& surface() const { return *surface_; }

  // Places a widget of the program (the video, a dialog's content) over the skin's "Client"
  // area and keeps it there as the window resizes.
  void setClientWidget(QWidget* widget);
  QWidget* clientWidget() const { return client_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeClient();
  SkinSurface* surface_;
  QWidget* client_ = nullptr;
};

// The please-wait popup, skinned from "PopForm.fsk": a small window with a "Message" area.
class PleaseWaitPopup : public SkinWindow {
  Q_OBJECT
 public:
  explicit PleaseWaitPopup(QWidget* parent = nullptr);
  void setMessage(const QString& text);
  // Shows the popup centred over `over` (or the screen).
  void popUp(QWidget* over = nullptr);
};

}  // namespace kv::skin
