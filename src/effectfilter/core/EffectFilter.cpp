#include "core/EffectFilter.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "pixel/Snapshot.h"

namespace kv::efl {

using namespace kvefl;

EffectFilter* EffectFilter::create() { return new EffectFilter; }

EffectFilter::EffectFilter() = default;

EffectFilter::~EffectFilter() {
  clearHeldFrame();
  // The overlay list deletes its items with it.
}

HRESULT EffectFilter::QueryInterface(const IID& riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IEffectControl) {
    *ppv = static_cast<IEffectControl*>(this);
  } else if (riid == IID_IEffectSnapshot) {
    *ppv = static_cast<IEffectSnapshot*>(&snapshot_);
  } else {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG EffectFilter::AddRef() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

ULONG EffectFilter::Release() {
  const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

// --- overlays ---

bool EffectFilter::redraw(OverlayItem& item, HDC hdc, int width, int height) {
  if (!hdc || width == 0 || height == 0) return false;
  if (!item.picture.resize(width, height)) return false;
  item.picture.copyFrom(*hdc);
  return true;
}

HRESULT EffectFilter::AddOverlay(HDC hdc, int x, int y, int width, int height, int zOrder,
                                 int* id) {
  if (!hdc || width == 0 || height == 0) return E_INVALIDARG;
  if (!id) return E_POINTER;
  std::lock_guard overlayLock(overlayLock_);
  OverlayItem* item = overlays_.add(zOrder, width, height);
  if (!item) {
    *id = 0;
    return E_UNEXPECTED;
  }
  {
    std::lock_guard itemLock(item->lock);
    item->picture.copyFrom(*hdc);
    item->x = x;
    item->y = y;
    item->visible = 0;
    item->picture.convertToPairedYuva();
  }
  *id = item->id;
  overlays_.sort();
  return S_OK;
}

HRESULT EffectFilter::SetOverlayPosition(int id, int x, int y) {
  std::lock_guard overlayLock(overlayLock_);
  OverlayItem* item = overlays_.find(id);
  if (!item) return E_INVALIDARG;
  std::lock_guard itemLock(item->lock);
  item->x = x;
  item->y = y;
  return S_OK;
}

HRESULT EffectFilter::GetOverlayRect(int id, int* x, int* y, int* width, int* height) {
  std::lock_guard overlayLock(overlayLock_);
  OverlayItem* item = overlays_.find(id);
  if (!item) return E_INVALIDARG;
  std::lock_guard itemLock(item->lock);
  if (x) *x = item->x;
  if (y) *y = item->y;
  if (width) *width = item->picture.width;
  if (height) *height = item->picture.height;
  return S_OK;
}

HRESULT EffectFilter::SetOverlayZOrder(int id, int zOrder) {
  std::lock_guard overlayLock(overlayLock_);
  OverlayItem* item = overlays_.find(id);
  if (!item) return E_INVALIDARG;
  item->zOrder = zOrder;
  overlays_.sort();
  return S_OK;
}

HRESULT EffectFilter::GetOverlayZOrder(int id, int* zOrder) {
  std::lock_guard overlayLock(overlayLock_);
  OverlayItem* item = overlays_.find(id);
  if (!item) return E_INVALIDARG;
  if (!zOrder) return E_POINTER;
  *zOrder = item->zOrder;
  return S_OK;
}

HRESULT EffectFilter::SetOverlayVisible(int id, int visible) {
  std::lock_guard overlayLock(overlayLock_);
  OverlayItem* item = overlays_.find(id);
  if (!item) return E_INVALIDARG;
  item->visible = visible;
  return S_OK;
}

HRESULT EffectFilter::GetOverlayVisible(int id, int* visible) {
  std::lock_guard overlayLock(overlayLock_);
  OverlayItem* item = overlays_.find(id);
  if (!item) return E_INVALIDARG;
  if (!visible) return E_POINTER;
  *visible = item->visible;
  return S_OK;
}

HRESULT EffectFilter::UpdateOverlayBitmap(int id, HDC hdc, int width, int height, int alpha) {
  std::lock_guard overlayLock(overlayLock_);
  OverlayItem* item = overlays_.find(id);
  if (!item) return E_INVALIDARG;
  std::lock_guard itemLock(item->lock);
  if (redraw(*item, hdc, width, height)) item->picture.convertToPairedYuva();
  item->picture.setAlpha(static_cast<std::uint8_t>(alpha));
  return S_OK;
}

HRESULT EffectFilter::SetOverlayAlpha(int id, int alpha) {
  std::lock_guard overlayLock(overlayLock_);
  OverlayItem* item = overlays_.find(id);
  if (!item) return E_INVALIDARG;
  std::lock_guard itemLock(item->lock);
  item->picture.setAlpha(static_cast<std::uint8_t>(alpha));
  return S_OK;
}

HRESULT EffectFilter::SetOverlayAlphaMask(int id, const BYTE* mask, int pitch, int rows,
                                          int scale) {
  std::lock_guard overlayLock(overlayLock_);
  OverlayItem* item = overlays_.find(id);
  if (!item) return E_INVALIDARG;
  if (!mask) return E_POINTER;
  std::lock_guard itemLock(item->lock);
  item->picture.applyAlphaMask(mask, pitch, rows, scale);
  return S_OK;
}

HRESULT EffectFilter::GetOverlayCount(int* count) {
  if (!count) return E_POINTER;
  std::lock_guard overlayLock(overlayLock_);
  *count = overlays_.count();
  return S_OK;
}

HRESULT EffectFilter::GetOverlayId(int index, int* id) {
  if (!id) return E_POINTER;
  std::lock_guard overlayLock(overlayLock_);
  *id = 0;
  if (index < 0 || index >= overlays_.count()) return E_INVALIDARG;
  *id = overlays_.at(index)->id;
  return S_OK;
}

HRESULT EffectFilter::RemoveOverlay(int id) {
  std::lock_guard overlayLock(overlayLock_);
  return overlays_.remove(id) ? S_OK : E_INVALIDARG;
}

HRESULT EffectFilter::GetVideoSize(int* width, int* height) {
  std::lock_guard overlayLock(overlayLock_);
  if (width) *width = inputHeader_.width;
  if (height) *height = std::abs(inputHeader_.height);
  return S_OK;
}

HRESULT EffectFilter::SetVerticalFlip(int value) {
  flip_.store(value != 0 ? 1 : 0, std::memory_order_relaxed);
  return S_OK;
}

HRESULT EffectFilter::GetVerticalFlip(int* value) {
  if (!value) return E_POINTER;
  *value = flip_.load(std::memory_order_relaxed);
  return S_OK;
}

HRESULT EffectFilter::GetFrameRate(double* rate) {
  if (rate) *rate = frameRate_.load(std::memory_order_relaxed);
  return S_OK;
}

HRESULT EffectFilter::UpdateOverlay(int id, HDC hdc, int x, int y, int width, int height, int alpha,
                                    int visible) {
  std::lock_guard overlayLock(overlayLock_);
  OverlayItem* item = overlays_.find(id);
  if (!item) return E_INVALIDARG;
  std::lock_guard itemLock(item->lock);
  if (redraw(*item, hdc, width, height)) item->picture.convertToPairedYuva();
  item->picture.setAlpha(static_cast<std::uint8_t>(alpha));
  item->x = x;
  item->y = y;
  item->visible = visible;
  return S_OK;
}

HRESULT EffectFilter::UpdateOverlayMasked(int id, HDC hdc, int x, int y, int width, int height,
                                          const BYTE* mask, int pitch, int scale, int visible) {
  std::lock_guard overlayLock(overlayLock_);
  OverlayItem* item = overlays_.find(id);
  if (!item) return E_INVALIDARG;
  if (!mask) return E_POINTER;
  std::lock_guard itemLock(item->lock);
  if (redraw(*item, hdc, width, height)) item->picture.convertToPairedYuva();
  item->picture.applyAlphaMask(mask, pitch, height, scale);
  item->x = x;
  item->y = y;
  item->visible = visible;
  return S_OK;
}

// --- snapshot ---

HRESULT EffectFilter::SnapshotPart::GetVideoSize(int* width, int* height) {
  if (!owner_.inputConnected_.load()) return E_FAIL;
  if (width) *width = owner_.inputWidth_.load(std::memory_order_relaxed);
  if (height) *height = owner_.inputHeight_.load(std::memory_order_relaxed);
  return S_OK;
}

HRESULT EffectFilter::SnapshotPart::GetCurrentImage(HDC hdc) {
  if (!hdc) return E_POINTER;
  // The held frame and the headers, taken under the locks (sample lock first, then the overlay
  // lock); the frame is converted after they are let go, so the streaming thread never waits
  // for a conversion. The held frame's owner keeps its pixels alive meanwhile.
  HeldFrame held;
  int width = 0, height = 0;
  {
    std::lock_guard sampleLock(owner_.sampleLock_);
    std::lock_guard overlayLock(owner_.overlayLock_);
    held = owner_.held_;
    width = owner_.inputHeader_.width;
    height = std::abs(owner_.inputHeader_.height);
  }
  if (!held.data) return E_FAIL;
  const std::vector<std::uint8_t> picture =
      snapshotPicture(held.data, held.size, held.stride, width, height);
  if (picture.empty()) return E_FAIL;
  paintPicture(picture, width, height, *hdc);
  return S_OK;
}

// --- streaming side ---

std::size_t EffectFilter::inputStride() const {
  if (inputStride_ != 0) return inputStride_;
  return static_cast<std::size_t>(std::abs((inputHeader_.bitCount / 8) * inputHeader_.width));
}

void EffectFilter::setInputFormat(const PictureHeader& header, std::size_t stride) {
  std::lock_guard sampleLock(sampleLock_);
  {
    std::lock_guard overlayLock(overlayLock_);
    inputHeader_ = header;
    inputStride_ = stride;
    inputWidth_.store(header.width, std::memory_order_relaxed);
    inputHeight_.store(header.height, std::memory_order_relaxed);
  }
  held_ = {};
}

void EffectFilter::setOutputFormat(const PictureHeader& header, const Rect& target) {
  std::lock_guard sampleLock(sampleLock_);
  outputHeader_ = header;
  outputTarget_ = target;
  std::lock_guard overlayLock(overlayLock_);
  overlays_.setBytesPerPixel(2);
}

void EffectFilter::completeInputConnect() {
  std::lock_guard sampleLock(sampleLock_);
  estimator_.reset();
  frameRate_.store(0.0, std::memory_order_relaxed);
  inputConnected_.store(true);
}

void EffectFilter::breakInputConnect() {
  std::lock_guard sampleLock(sampleLock_);
  held_ = {};
  inputConnected_.store(false);
}

void EffectFilter::clearHeldFrame() {
  std::lock_guard sampleLock(sampleLock_);
  held_ = {};
}

void EffectFilter::copyHeldFrame() {
  std::lock_guard sampleLock(sampleLock_);
  if (!held_.data) return;
  try {
    auto copy = std::make_shared<std::vector<std::uint8_t>>(held_.data, held_.data + held_.size);
    held_.data = copy->data();
    held_.owner = std::move(copy);
  } catch (const std::bad_alloc&) {
    held_ = {};  // without memory for a copy the snapshot reports no frame
  }
}

bool EffectFilter::hasHeldFrame() {
  std::lock_guard sampleLock(sampleLock_);
  return held_.data != nullptr;
}

OutputGeometry EffectFilter::currentOutputGeometry() {
  std::lock_guard sampleLock(sampleLock_);
  return outputGeometry(outputHeader_, outputTarget_);
}

void EffectFilter::noteStartTime(const InputFrame& in) {
  if (!in.hasStartTime) return;
  estimator_.update(in.startTime);
  frameRate_.store(estimator_.rate(), std::memory_order_relaxed);
}

bool EffectFilter::passesUnchanged(std::size_t inStride, std::size_t inSize) {
  if (flip()) return false;
  std::lock_guard sampleLock(sampleLock_);
  const OutputGeometry out = outputGeometry(outputHeader_, outputTarget_);
  const std::size_t stride = inStride != 0 ? inStride : inputStride();
  const auto rows = static_cast<std::size_t>(std::abs(inputHeader_.height));
  // A short (damaged) frame is copied as far as it goes instead of passed on short.
  if (out.stride == 0 || out.stride != stride || out.rowBytes != out.stride || out.rows != rows ||
      inSize < out.stride * out.rows)
    return false;
  std::lock_guard overlayLock(overlayLock_);
  return !hasVisibleOverlays(overlays_);
}

void EffectFilter::passThrough(const InputFrame& in) {
  std::lock_guard sampleLock(sampleLock_);
  noteStartTime(in);
  held_ = HeldFrame{in.owner, in.data, in.size, in.stride != 0 ? in.stride : inputStride()};
}

std::size_t EffectFilter::transform(const InputFrame& in, std::uint8_t* out, std::size_t outSize) {
  std::lock_guard sampleLock(sampleLock_);
  noteStartTime(in);
  const bool flip = flip_.load(std::memory_order_relaxed) != 0;  // once per frame
  const std::size_t stride = in.stride != 0 ? in.stride : inputStride();
  HeldFrame frame{in.owner, in.data, in.size, stride};
  {
    std::lock_guard overlayLock(overlayLock_);
    if (in.data && hasVisibleOverlays(overlays_)) {
      std::uint8_t* target = in.data;
      if (!in.writable) {
        // Someone else shares the input: blend into a copy of our own instead.
        try {
          auto copy = std::make_shared<std::vector<std::uint8_t>>(in.data, in.data + in.size);
          target = copy->data();
          frame.data = target;
          frame.owner = std::move(copy);
        } catch (const std::bad_alloc&) {
          target = nullptr;
        }
      }
      if (target) compositeOverlays(target, in.size, stride, inputHeader_.height, flip, overlays_);
    }
  }
  held_ = std::move(frame);
  return copyFrame(held_.data, held_.size, stride, out, outSize,
                   outputGeometry(outputHeader_, outputTarget_), flip);
}

std::size_t EffectFilter::transformNewOutputType(const PictureHeader& header, const Rect& target,
                                                 std::uint8_t* out, std::size_t outSize) {
  setOutputFormat(header, target);
  // The whole buffer goes black, so rows past row bytes x rows at a wider stride show no
  // stale memory either.
  if (out) fillBlack(out, outSize);
  return outputGeometry(header, target).length();
}

}  // namespace kv::efl
