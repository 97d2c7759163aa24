/*
 * Draws a skinned widget and turns mouse input on it into area signals. A SkinSurface filters its
 * host's events. It paints the layout's base picture and each visible area of the current layout,
 * and it tracks the hovered and pressed area. It moves slider knobs, flips two-state buttons,
 * steps switches, and drags or resizes a top-level host. Per-area state (text, value, pressed,
 * enabled, visible) is kept by name apart from the skin and survives loading another skin. Nothing
 * is drawn or handled until a load succeeds. Layout pictures are checked at load but decoded at
 * first paint and shared by path.
 */
#include "skin/widgets/SkinSurface.h"

#include "skin/SkinPictureBudget.h"

#include <qdrawutil.h>
#include <QBitmap>
#include <QEvent>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace kv::skin {

namespace {

// Width in pixels of the band along each window edge that starts a resize instead of an area press
// or drag.
constexpr int kResizeBorder = 5;

QColor argb(std::uint32_t v) { return QColor::fromRgba(v); }

QPixmap loadPicture(const QString& path, std::optional<std::uint32_t> transparent) {
  QImage image(path);
  if (image.isNull()) return {};
  if (transparent) {
    // Pixels of the transparent colour become see-through, for shaped outlines. Premultiplied
    // is what a raster pixmap keeps: an opaque pixel reads the same, a cleared one is 0, and the
    // pixmap takes the picture without converting it once more.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    // The key and each pixel both get full alpha before comparing, so only RGB decides. 0 is a
    // fully clear premultiplied pixel.
    const QRgb key = *transparent | 0xff000000u;
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if ((line[x] | 0xff000000u) == key) line[x] = 0;
    }
  }
  return QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
}

}  // namespace

// Decodes lazily into mutable caches: a slot per look in art_, and decoded_ by path across layouts
// and looks. A null result is cached too, so a file that fails is not decoded again on every
// paint.
const QPixmap& SkinSurface::picture(int layout, Look look) const {
  const LayoutArt& art = art_[layout];
  const auto i = static_cast<std::size_t>(look);
  if (!art.pictures[i]) {
    // Looks and layouts often name one file: it is decoded once and its pixels shared.
    const QString& path = art.paths[i];
    auto decoded = decoded_.constFind(path);
    if (decoded == decoded_.cend())
      decoded = decoded_.insert(path, loadPicture(path, transparent_));
    art.pictures[i] = *decoded;
  }
  // Pixels that do not decode (a file damaged past its header): the normal look stands in.
  if (art.pictures[i]->isNull() && look != Look::Normal) return picture(layout, Look::Normal);
  // The Normal look is returned even when null, and drawing a null pixmap draws nothing, so the
  // recursion ends here.
  return *art.pictures[i];
}

// Mouse tracking delivers moves with no button held, which hover needs. The surface is a child of
// its host and is deleted with it.
SkinSurface::SkinSurface(QWidget* host) : QObject(host), host_(host) {
  host_->setMouseTracking(true);
  host_->setAttribute(Qt::WA_Hover);
  host_->installEventFilter(this);
}

// Everything is checked before any member changes, so a failed load leaves the previous skin
// working. Layout pictures have only their headers read. Thumb and switch strips are decoded now,
// because painting looks them up in extras_ directly.
Result<> SkinSurface::load(const QString& fskPath) {
  auto skinFile = readSkinFile(fskPath);
  if (!skinFile) return failure(skinFile.error());
  std::vector<LayoutArt> art;
  QHash<QString, QPixmap> extras;
  for (const SkinLayout& layout : skinFile->layouts) {
    const LayoutPictures& p = layout.pictures;
    // These five paths must stay in the order of the Look values, because picture() indexes paths
    // by the Look value.
    LayoutArt a{{p.base, p.normal, p.hover, p.down, p.disabled}, {}};
    for (const QString& path : a.paths) {
      // Only the header now; the pixels when a paint first needs them.
      QImageReader reader(path);
      if (!reader.canRead() || !reader.size().isValid())
        return failure(QStringLiteral("%1: cannot load picture %2").arg(fskPath, path));
    }
    art.push_back(std::move(a));
  }
  for (const AreaSpec& area : skinFile->areas)
    for (const QString& path : {area.thumb, area.frames}) {
      // A strip shared by several areas is checked and decoded once.
      if (path.isEmpty() || extras.contains(path)) continue;
      // The size from the header first: a picture that does not state one is not decoded.
      if (picturePixels(path) <= 0)
        return failure(QStringLiteral("%1: cannot load picture %2").arg(fskPath, path));
      const QPixmap pixmap = loadPicture(path, skinFile->transparentColor);
      if (pixmap.isNull())
        return failure(QStringLiteral("%1: cannot load picture %2").arg(fskPath, path));
      extras.insert(path, pixmap);
    }

  transparent_ = skinFile->transparentColor;
  spec_ = std::move(*skinFile);
  art_ = std::move(art);
  // Pixels of the previous skin are dropped. The new art_ starts with empty picture slots.
  decoded_.clear();
  extras_ = std::move(extras);
  loaded_ = true;
  // Texts a skin gives are initial texts; anything the program set stays.
  for (const AreaSpec& area : spec_.areas)
    if (!states_.contains(area.name)) states_[area.name].text = area.text;
  // The old hovered and pressed names may not exist in the new skin.
  hovered_.clear();
  pressedArea_.clear();
  // A kept layout index beyond the new skin falls back to 0. setLayout then sizes the host and
  // rebuilds the mask even when the index did not change.
  if (layout_ >= layoutCount()) layout_ = 0;
  // A title the program already set wins over the skin's title.
  if (!spec_.title.isEmpty() && host_->windowTitle().isEmpty()) host_->setWindowTitle(spec_.title);
  setLayout(layout_);
  return success();
}

// Ignored before a load. Out-of-range indexes clamp: for example, 5 with two layouts gives 1.
// Size, mask and repaint are redone on every call, but layoutChanged is emitted only when the
// index moved.
void SkinSurface::setLayout(int layout) {
  if (!loaded_) return;
  layout = std::clamp(layout, 0, layoutCount() - 1);
  const bool changed = layout != layout_;
  layout_ = layout;
  const QSize size = spec_.layouts[layout_].size;
  // A resizable skin keeps a size already given to the host (WA_Resized) unless it is under the
  // minimum. A fixed skin always takes the layout's design size.
  if (spec_.resizable) {
    host_->setMinimumSize(spec_.minimumSize);
    host_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (host_->width() < spec_.minimumSize.width() ||
        host_->height() < spec_.minimumSize.height() || !host_->testAttribute(Qt::WA_Resized))
      host_->resize(size);
  } else {
    host_->setFixedSize(size);
  }
  hovered_.clear();
  pressedArea_.clear();
  updateMask();
  host_->update();
  if (changed) emit layoutChanged(layout_);
}

// Only areas of the current layout count, and the first match in table order wins.
const AreaSpec* SkinSurface::currentArea(const QString& name) const {
  for (const AreaSpec& a : spec_.areas)
    if (a.layout == layout_ && a.name == name) return &a;
  return nullptr;
}

QStringList SkinSurface::areaNames() const { return spec_.areaNames(layout_); }
bool SkinSurface::hasArea(const QString& name) const { return currentArea(name) != nullptr; }

// Adapts the design rectangle to the host's difference from the layout's design size. An area
// anchored both left and right grows with the width, one anchored right only moves with it, and
// any other stays put; top and bottom work the same way. For example, a 600-wide design shown 700
// wide moves a right-anchored area at x 550 to 650. Stretched sizes never drop below 1.
QRect SkinSurface::placed(const AreaSpec& area) const {
  const QSize design = spec_.layouts[area.layout].size;
  const int dw = host_->width() - design.width();
  const int dh = host_->height() - design.height();
  QRect r = area.rect;
  const bool left = area.anchors & AnchorLeft, right = area.anchors & AnchorRight;
  const bool top = area.anchors & AnchorTop, bottom = area.anchors & AnchorBottom;
  if (left && right)
    r.setWidth(std::max(1, r.width() + dw));
  else if (right)
    r.translate(dw, 0);
  if (top && bottom)
    r.setHeight(std::max(1, r.height() + dh));
  else if (bottom)
    r.translate(0, dh);
  return r;
}

QRect SkinSurface::areaRect(const QString& name) const {
  const AreaSpec* a = currentArea(name);
  return a ? placed(*a) : QRect();
}

// Returns the first Client area of the current layout, or a null rect when there is none.
QRect SkinSurface::clientRect() const {
  for (const AreaSpec& a : spec_.areas)
    if (a.layout == layout_ && a.kind == AreaKind::Client) return placed(a);
  return {};
}

QString SkinSurface::areaAt(const QPoint& pos) const {
  // Later areas lie on top.
  for (auto it = spec_.areas.rbegin(); it != spec_.areas.rend(); ++it) {
    // Client areas and hidden areas are never hit, so a point over them falls through to areas
    // below or to the background.
    if (it->layout != layout_ || it->kind == AreaKind::Client) continue;
    if (!states_.value(it->name).visible) continue;
    if (placed(*it).contains(pos)) return it->name;
  }
  return {};
}

void SkinSurface::setAreaValue(const QString& name, int value) {
  for (const AreaSpec& a : spec_.areas)
    if (a.name == name && a.kind == AreaKind::Slider)
      value = std::clamp(value, a.minimum, a.maximum);
  if (states_[name].value == value) return;
  states_[name].value = value;
  host_->update();
}
int SkinSurface::areaValue(const QString& name) const { return states_.value(name).value; }

void SkinSurface::setAreaText(const QString& name, const QString& text) {
  // Writing creates the state entry, so a text set before load is not replaced by the skin's
  // initial text.
  if (states_[name].text == text) return;
  states_[name].text = text;
  host_->update();
}
QString SkinSurface::areaText(const QString& name) const { return states_.value(name).text; }

void SkinSurface::setAreaPressed(const QString& name, bool pressed) {
  // The pressed flag affects painting only for two-state areas.
  states_[name].pressed = pressed;
  host_->update();
}
bool SkinSurface::areaPressed(const QString& name) const { return states_.value(name).pressed; }

void SkinSurface::setAreaEnabled(const QString& name, bool enabled) {
  states_[name].enabled = enabled;
  host_->update();
}
bool SkinSurface::areaEnabled(const QString& name) const {
  return states_.value(name, AreaState{}).enabled;
}

void SkinSurface::setAreaVisible(const QString& name, bool visible) {
  // Hiding the hovered area forgets it without emitting areaLeave.
  states_[name].visible = visible;
  if (!visible && hovered_ == name) hovered_.clear();
  host_->update();
}
bool SkinSurface::areaVisible(const QString& name) const {
  return states_.value(name, AreaState{}).visible;
}

// Areas are drawn in table order, so later ones cover earlier ones, matching areaAt's hit order. A
// resizable host away from its design size gets the base drawn nine-slice with the skin's margins.
void SkinSurface::render(QPainter& p) const {
  if (!loaded_) return;
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QPixmap& base = picture(layout_, Look::Base);
  const QRect all(QPoint(0, 0), host_->size());
  if (spec_.resizable && host_->size() != spec_.layouts[layout_].size)
    qDrawBorderPixmap(&p, all, spec_.margins, base);
  else
    p.drawPixmap(0, 0, base);
  for (const AreaSpec& a : spec_.areas) {
    if (a.layout != layout_ || a.kind == AreaKind::Client) continue;
    const AreaState state = states_.value(a.name);
    if (state.visible) paintArea(p, a, state);
  }
}

// Each area copies its own rectangle out of the layout picture for its look. Disabled beats Down
// (held, or a pressed two-state button), which beats Hover, and text areas never take Hover. Held
// also requires hover, so dragging off a button shows it normal.
void SkinSurface::paintArea(QPainter& p, const AreaSpec& a, const AreaState& s) const {
  const QRect target = placed(a);
  const bool hot = hovered_ == a.name && s.enabled;
  const bool held = pressedArea_ == a.name && hot;
  Look look = Look::Normal;
  if (!s.enabled)
    look = Look::Disabled;
  else if (held || (a.kind == AreaKind::TwoState && s.pressed))
    look = Look::Down;
  else if (hot && a.kind != AreaKind::Text)
    look = Look::Hover;
  p.drawPixmap(target, picture(a.layout, look), a.rect);

  switch (a.kind) {
    case AreaKind::Text: {
      QFont font(a.fontFamily.isEmpty() ? spec_.fontFamily : a.fontFamily);
      font.setPixelSize(a.fontPixels > 0 ? a.fontPixels : spec_.fontPixels);
      font.setBold(a.bold);
      p.setFont(font);
      p.setPen(argb(a.color ? a.color : spec_.textColor));
      // A negative align means left, 0 means centred and a positive value means right.
      const int h = a.align < 0 ? Qt::AlignLeft : a.align == 0 ? Qt::AlignHCenter : Qt::AlignRight;
      const QString text = QFontMetrics(font).elidedText(s.text, Qt::ElideRight, target.width());
      p.drawText(target, h | Qt::AlignVCenter, text);
      break;
    }
    // The thumb is a strip of thumbFrames equal frames: 0 normal, 1 hover, 2 held, 3 disabled,
    // capped at the last frame present. For example, value 50 on 0..200, in a 120 px area with a
    // 20 px frame, puts the knob's left edge at int(0.25 * 100 + 0.5) = 25 px in.
    case AreaKind::Slider: {
      const QPixmap& thumb = extras_[a.thumb];
      const int frameW = thumb.width() / a.thumbFrames;
      const int span = a.maximum - a.minimum;
      const double at = double(std::clamp(s.value, a.minimum, a.maximum) - a.minimum) / span;
      const int frame = std::min(a.thumbFrames - 1, !s.enabled ? 3 : held ? 2 : hot ? 1 : 0);
      QRect knob;
      if (a.vertical) {
        // Vertical sliders grow upward: the minimum puts the knob at the bottom.
        const int y = target.bottom() + 1 - thumb.height() -
                      int(at * (target.height() - thumb.height()) + 0.5);
        knob = QRect(target.center().x() - frameW / 2, y, frameW, thumb.height());
      } else {
        const int x = target.left() + int(at * (target.width() - frameW) + 0.5);
        knob = QRect(x, target.center().y() - thumb.height() / 2 + (target.height() % 2 ? 0 : 1),
                     frameW, thumb.height());
      }
      // The filled track is the Down look, taken from the matching share of the area's own
      // rectangle, up to the knob's centre. This keeps the fill right when the area is stretched.
      if (a.fill && s.enabled) {
        QRect filled = target;
        QRect source = a.rect;
        if (a.vertical) {
          filled.setTop(knob.center().y());
          source.setTop(a.rect.top() + (filled.top() - target.top()) * a.rect.height() /
                                           std::max(1, target.height()));
        } else {
          filled.setRight(knob.center().x());
          source.setWidth(
              std::max(1, filled.width() * a.rect.width() / std::max(1, target.width())));
        }
        p.drawPixmap(filled, picture(a.layout, Look::Down), source);
      }
      p.drawPixmap(knob, thumb, QRect(frame * frameW, 0, frameW, thumb.height()));
      break;
    }
    case AreaKind::Switch: {
      const QPixmap& frames = extras_[a.frames];
      const int frameW = frames.width() / a.frameCount;
      // With a values list, the frame is the current text's position in it. A text not in the list
      // (indexOf gives -1) clamps to frame 0.
      int index = a.values.isEmpty() ? s.value : int(a.values.indexOf(s.text));
      index = std::clamp(index, 0, a.frameCount - 1);
      const QRect frame(index * frameW, 0, frameW, frames.height());
      const QRect where(target.center().x() - frameW / 2 + 1,
                        target.center().y() - frames.height() / 2 + 1, frameW, frames.height());
      p.drawPixmap(where, frames, frame);
      break;
    }
    default: break;
  }
}

// Only a top-level host whose skin has a transparent colour is shaped. The base picture is drawn
// as in painting, and its alpha, cleared at key-coloured pixels by loadPicture, becomes the window
// mask.
void SkinSurface::updateMask() {
  if (!loaded_ || !host_->isWindow()) return;
  if (!spec_.transparentColor) {
    host_->clearMask();
    return;
  }
  QPixmap shape(host_->size());
  shape.fill(Qt::transparent);
  {
    QPainter p(&shape);
    const QPixmap& base = picture(layout_, Look::Base);
    if (spec_.resizable && host_->size() != spec_.layouts[layout_].size)
      qDrawBorderPixmap(&p, shape.rect(), spec_.margins, base);
    else
      p.drawPixmap(0, 0, base);
  }
  host_->setMask(shape.mask());
}

// Inverse of the knob placement, taking the pointer as the knob's centre. For example, a
// horizontal 120 px area at x 0 with a 20 px frame has travel 100. A press at x 60 gives (60 - 10)
// / 100 = 0.5, which is value 100 on 0..200. Points beyond the track clamp to the ends.
int SkinSurface::sliderValueAt(const AreaSpec& a, const QPoint& pos) const {
  const QRect r = placed(a);
  const QPixmap& thumb = extras_[a.thumb];
  const int frameW = thumb.width() / a.thumbFrames;
  double at;
  if (a.vertical) {
    const int travel = std::max(1, r.height() - thumb.height());
    at = double(r.bottom() - thumb.height() / 2 - pos.y()) / travel;
  } else {
    const int travel = std::max(1, r.width() - frameW);
    at = double(pos.x() - r.left() - frameW / 2) / travel;
  }
  at = std::clamp(at, 0.0, 1.0);
  return a.minimum + int(at * (a.maximum - a.minimum) + 0.5);
}

void SkinSurface::updateHover(const QPoint& pos) {
  const QString now = areaAt(pos);
  if (now == hovered_) return;
  // hovered_ is cleared before areaLeave, so a handler reading the surface sees no hovered area.
  // Leave always comes before enter.
  if (!hovered_.isEmpty()) {
    const QString old = hovered_;
    hovered_.clear();
    emit areaLeave(old, areaRect(old), pos);
  }
  hovered_ = now;
  if (!now.isEmpty()) emit areaEnter(now, areaRect(now), pos);
  host_->update();
}

Qt::Edges SkinSurface::resizeEdges(const QPoint& pos) const {
  Qt::Edges edges;
  // Empty for fixed skins and for hosts that are not windows. A corner yields two edges.
  if (!spec_.resizable || !host_->isWindow()) return edges;
  if (pos.x() < kResizeBorder) edges |= Qt::LeftEdge;
  if (pos.x() >= host_->width() - kResizeBorder) edges |= Qt::RightEdge;
  if (pos.y() < kResizeBorder) edges |= Qt::TopEdge;
  if (pos.y() >= host_->height() - kResizeBorder) edges |= Qt::BottomEdge;
  return edges;
}

// Double clicks arrive here too, as another press. Inside the resize band no area is hit. An
// enabled area becomes pressed, a slider jumps to the pointer, and areaDown is emitted. Off the
// areas, a top-level host asks the platform to move it (from a drag rectangle) or resize it (from
// the band). When the platform refuses, mouseMove tracks the drag by hand.
void SkinSurface::mousePress(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint pos = e->position().toPoint();
  const Qt::Edges edges = resizeEdges(pos);
  const QString name = edges ? QString() : areaAt(pos);
  if (!name.isEmpty()) {
    // A press on a disabled area does nothing, yet the filter still consumes it.
    if (!states_.value(name).enabled) return;
    pressedArea_ = name;
    const AreaSpec* a = currentArea(name);
    if (a->kind == AreaKind::Slider) {
      const int v = sliderValueAt(*a, pos);
      if (v != states_[name].value) {
        states_[name].value = v;
        emit areaValueChanged(name, v);
      }
    }
    host_->update();
    emit areaDown(name, areaRect(name), pos);
    return;
  }
  if (!host_->isWindow()) return;
  const bool onDrag =
      std::any_of(spec_.layouts[layout_].dragRects.begin(), spec_.layouts[layout_].dragRects.end(),
                  [&](const QRect& r) { return r.contains(pos); });
  QWindow* window = host_->windowHandle();
  if (edges) {
    if (window && window->startSystemResize(edges)) return;
    drag_ = Drag::Resize;
    dragEdges_ = edges;
  } else if (onDrag) {
    if (window && window->startSystemMove()) return;
    drag_ = Drag::Move;
  } else {
    return;
  }
  // A manual drag is measured from the press point and the geometry at the press, so errors do not
  // add up over moves.
  dragStart_ = e->globalPosition().toPoint();
  dragGeometry_ = host_->geometry();
}

void SkinSurface::mouseMove(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  // A manual drag takes every move. A held slider follows the pointer even outside its area,
  // because pressedArea_ stays set until release.
  if (drag_ != Drag::None) {
    const QPoint delta = e->globalPosition().toPoint() - dragStart_;
    QRect g = dragGeometry_;
    if (drag_ == Drag::Move) {
      host_->move(g.topLeft() + delta);
    } else {
      if (dragEdges_ & Qt::LeftEdge) g.setLeft(g.left() + delta.x());
      if (dragEdges_ & Qt::RightEdge) g.setRight(g.right() + delta.x());
      if (dragEdges_ & Qt::TopEdge) g.setTop(g.top() + delta.y());
      if (dragEdges_ & Qt::BottomEdge) g.setBottom(g.bottom() + delta.y());
      // A resize that would go below the minimum size is dropped whole, not clamped.
      if (g.width() >= host_->minimumWidth() && g.height() >= host_->minimumHeight())
        host_->setGeometry(g);
    }
    return;
  }
  if (!pressedArea_.isEmpty()) {
    const AreaSpec* a = currentArea(pressedArea_);
    if (a && a->kind == AreaKind::Slider) {
      const int v = sliderValueAt(*a, pos);
      if (v != states_[pressedArea_].value) {
        states_[pressedArea_].value = v;
        host_->update();
        emit areaValueChanged(pressedArea_, v);
      }
    }
  }
  updateHover(pos);
  if (!hovered_.isEmpty())
    emit areaMove(hovered_, areaRect(hovered_), pos);
  else
    emit backgroundMove(pos);
  const Qt::Edges edges = resizeEdges(pos);
  if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
    host_->setCursor(Qt::SizeFDiagCursor);
  else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
    host_->setCursor(Qt::SizeBDiagCursor);
  else if (edges & (Qt::LeftEdge | Qt::RightEdge))
    host_->setCursor(Qt::SizeHorCursor);
  else if (edges)
    host_->setCursor(Qt::SizeVerCursor);
  else
    host_->unsetCursor();
}

// A release ends a manual drag without any area signal. Otherwise areaUp goes to the enabled area
// under the pointer, wherever the press was. Only a release on the pressed area flips a two-state
// button or steps a switch. For example, a 3-frame switch at 2 steps to 0, and a negative value
// counts as 0 and steps to 1.
void SkinSurface::mouseRelease(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  if (drag_ != Drag::None) {
    drag_ = Drag::None;
    return;
  }
  const QPoint pos = e->position().toPoint();
  const QString pressed = pressedArea_;
  pressedArea_.clear();
  const QString name = areaAt(pos);
  host_->update();
  if (name.isEmpty() || !states_.value(name).enabled) return;
  // A click flips two-state buttons and steps switches; the program may set them back. A switch
  // whose frames stand for texts shows what the program writes and is left alone.
  if (name == pressed) {
    const AreaSpec* a = currentArea(name);
    if (a->kind == AreaKind::TwoState) {
      states_[name].pressed = !states_[name].pressed;
      emit areaValueChanged(name, states_[name].pressed ? 1 : 0);
    } else if (a->kind == AreaKind::Switch && a->values.isEmpty()) {
      AreaState& s = states_[name];
      s.value = (std::max(s.value, 0) + 1) % std::max(1, a->frameCount);
      emit areaValueChanged(name, s.value);
    }
  }
  emit areaUp(name, areaRect(name), pos);
}

bool SkinSurface::eventFilter(QObject* watched, QEvent* event) {
  // Before a load, every event passes through untouched.
  if (watched != host_ || !loaded_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    // Painting is fully replaced. Left presses, left releases and all moves are consumed, so the
    // host does not also handle them; other buttons pass through.
    case QEvent::Paint: {
      QPainter p(host_);
      render(p);
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      mousePress(static_cast<QMouseEvent*>(event));
      return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::MouseMove: mouseMove(static_cast<QMouseEvent*>(event)); return true;
    case QEvent::MouseButtonRelease:
      mouseRelease(static_cast<QMouseEvent*>(event));
      return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::Leave:
      if (!hovered_.isEmpty()) {
        const QString old = hovered_;
        hovered_.clear();
        host_->update();
        // A Leave event carries no position, so the cursor's position is mapped into the host
        // instead.
        emit areaLeave(old, areaRect(old), host_->mapFromGlobal(QCursor::pos()));
      }
      break;
    // A shaped window redraws its mask at the new size.
    case QEvent::Resize: updateMask(); break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kv::skin
