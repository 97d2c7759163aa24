#pragma once
// Draws a skin file on a widget and turns the mouse into area events.
//
// A SkinSurface attaches to its host widget (a window, a dialog, a popup) and takes over its
// painting and mouse handling: it draws the layout's pictures, the areas in their states,
// slider thumbs, switch frames and texts; it reports enter, leave, move, down and up with the
// area's name, its rectangle in client coordinates and the mouse position; dragging a drag
// rectangle moves the window and the borders of a resizable skin resize it. The program sets
// an area's value, text, pressed, enabled and visible state by name.

#include "platform/Result.h"
#include "skin/SkinFile.h"

#include <array>
#include <optional>

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;
class QPainter;
class QMouseEvent;

namespace kv::skin {

class SkinSurface : public QObject {
  Q_OBJECT
 public:
  explicit SkinSurface(QWidget* host);

  // Loads a skin file; on failure the surface keeps what it showed before.
  Result<> load(const QString& fskPath);
  bool isLoaded() const { return loaded_; }
  const SkinFileSpec& skinFile() const { return spec_; }

  // The layout shown: 0 normal, 1 advanced (when the skin has one).
  int layout() const { return layout_; }
  void setLayout(int layout);
  int layoutCount() const { return int(spec_.layouts.size()); }

  QStringList areaNames() const;  // of the layout shown
  bool hasArea(const QString& name) const;
  QRect areaRect(const QString& name) const;  // client coordinates now; null when absent
  QString areaAt(const QPoint& pos) const;    // topmost visible area; empty when none
  QRect clientRect() const;                   // the first "Client" area; null when none

  void setAreaValue(const QString& name, int value);  // clamped to a slider's range
  int areaValue(const QString& name) const;
  void setAreaText(const QString& name, const QString& text);
  QString areaText(const QString& name) const;
  void setAreaPressed(const QString& name, bool pressed);
  bool areaPressed(const QString& name) const;
  void setAreaEnabled(const QString& name, bool enabled);
  bool areaEnabled(const QString& name) const;
  void setAreaVisible(const QString& name, bool visible);
  bool areaVisible(const QString& name) const;

  QString hoveredArea() const { return hovered_; }

  // Renders the surface at its host's size (screenshots, tests).
  void render(QPainter& painter) const;

 signals:
  void areaEnter(const QString& name, const QRect& rect, const QPoint& pos);
  void areaLeave(const QString& name, const QRect& rect, const QPoint& pos);
  void areaMove(const QString& name, const QRect& rect, const QPoint& pos);
  void areaDown(const QString& name, const QRect& rect, const QPoint& pos);
  void areaUp(const QString& name, const QRect& rect, const QPoint& pos);
  // The user moved a slider or flipped a two-state button or a switch.
  void areaValueChanged(const QString& name, int value);
  // Mouse over the background (no area): for focus rules of the windows.
  void backgroundMove(const QPoint& pos);
  void layoutChanged(int layout);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct AreaState {
    int value = 0;
    QString text;
    bool pressed = false, enabled = true, visible = true;
  };
  // A layout's five pictures. Only what a paint needs is decoded, when it first needs it (the
  // hover, pressed and disabled looks and the other layout wait): a start draws a fraction of
  // them. Their files were found readable, with a size, when the skin file was loaded.
  enum class Look { Base, Normal, Hover, Down, Disabled };
  struct LayoutArt {
    std::array<QString, 5> paths;
    mutable std::array<std::optional<QPixmap>, 5> pictures;  // empty until first asked for
  };
  const QPixmap& picture(int layout, Look look) const;
  const AreaSpec* currentArea(const QString& name) const;
  QRect placed(const AreaSpec& area) const;
  void paintArea(QPainter& p, const AreaSpec& area, const AreaState& state) const;
  int sliderValueAt(const AreaSpec& area, const QPoint& pos) const;
  void updateMask();
  void updateHover(const QPoint& pos);
  void mousePress(QMouseEvent* e);
  void mouseMove(QMouseEvent* e);
  void mouseRelease(QMouseEvent* e);
  Qt::Edges resizeEdges(const QPoint& pos) const;

  QWidget* host_;
  bool loaded_ = false;
  SkinFileSpec spec_;
  std::vector<LayoutArt> art_;
  std::optional<std::uint32_t> transparent_;  // of the pictures, decoded later
  QHash<QString, QPixmap> extras_;            // thumbs and switch frames by path
  mutable QHash<QString, QPixmap> decoded_;   // the layouts' pictures decoded so far, by path
  QHash<QString, AreaState> states_;
  int layout_ = 0;
  QString hovered_, pressedArea_;
  // Manual window move/resize where the platform cannot do it for us.
  enum class Drag { None, Move, Resize } drag_ = Drag::None;
  Qt::Edges dragEdges_;
  QPoint dragStart_;
  QRect dragGeometry_;
};

}  // namespace kv::skin
