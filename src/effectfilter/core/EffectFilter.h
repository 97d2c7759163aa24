#pragma once
// The effect filter object: the state, locks and interface methods of the filter, free of any
// media framework. The GStreamer element (gst/) is a thin caller: it feeds formats, connection
// events and frames in, and hands the object out through its interfaces.
//
// Locks, always taken in this order and never another: the sample lock (the held frame, the
// headers; held by the transform for a whole frame), the overlay lock (the overlay list and
// every interface method), an item's lock (its picture while it is used).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "kvefl/EffectInterfaces.h"
#include "pixel/FrameOps.h"
#include "pixel/FrameRate.h"
#include "pixel/OverlayList.h"

namespace kv::efl {

// One input frame as the streaming side hands it over. `owner` keeps `data` alive and
// unchanged for as long as the filter holds on to it (it becomes the held frame).
struct InputFrame {
  std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t stride = 0;  // bytes between rows; 0: the input header's (bitCount / 8) * width
  bool writable = false;   // overlays may be blended into `data` in place
  std::shared_ptr<const void> owner;
  bool hasStartTime = false;
  std::int64_t startTime = 0;  // 100 ns units
};

class EffectFilter final : public kvefl::IEffectControl {
 public:
  // A new object with one reference, which the creator releases.
  static EffectFilter* create();

  // IUnknown (the identity of the object is its IEffectControl pointer).
  kvefl::HRESULT QueryInterface(const kvefl::IID& riid, void** ppv) override;
  kvefl::ULONG AddRef() override;
  kvefl::ULONG Release() override;

  // IEffectControl
  kvefl::HRESULT AddOverlay(kvefl::HDC hdc, int x, int y, int width, int height, int zOrder,
                            int* id) override;
  kvefl::HRESULT SetOverlayPosition(int id, int x, int y) override;
  kvefl::HRESULT GetOverlayRect(int id, int* x, int* y, int* width, int* height) override;
  kvefl::HRESULT SetOverlayZOrder(int id, int zOrder) override;
  kvefl::HRESULT GetOverlayZOrder(int id, int* zOrder) override;
  kvefl::HRESULT SetOverlayVisible(int id, int visible) override;
  kvefl::HRESULT GetOverlayVisible(int id, int* visible) override;
  kvefl::HRESULT UpdateOverlayBitmap(int id, kvefl::HDC hdc, int width, int height,
                                     int alpha) override;
  kvefl::HRESULT SetOverlayAlpha(int id, int alpha) override;
  kvefl::HRESULT SetOverlayAlphaMask(int id, const kvefl::BYTE* mask, int pitch, int rows,
                                     int scale) override;
  kvefl::HRESULT GetOverlayCount(int* count) override;
  kvefl::HRESULT GetOverlayId(int index, int* id) override;
  kvefl::HRESULT RemoveOverlay(int id) override;
  kvefl::HRESULT GetVideoSize(int* width, int* height) override;
  kvefl::HRESULT SetVerticalFlip(int value) override;
  kvefl::HRESULT GetVerticalFlip(int* value) override;
  kvefl::HRESULT GetFrameRate(double* rate) override;
  kvefl::HRESULT UpdateOverlay(int id, kvefl::HDC hdc, int x, int y, int width, int height,
                               int alpha, int visible) override;
  kvefl::HRESULT UpdateOverlayMasked(int id, kvefl::HDC hdc, int x, int y, int width, int height,
                                     const kvefl::BYTE* mask, int pitch, int scale,
                                     int visible) override;

  kvefl::IEffectSnapshot* snapshot() { return &snapshot_; }

  // --- streaming side ---
  // Input format set: copies the header (and the real row stride of the frames; 0 means
  // (bitCount / 8) * width) and clears the held frame.
  void setInputFormat(const PictureHeader& header, std::size_t stride = 0);
  // Output format set: copies the header and target rectangle; overlays blend from now on.
  void setOutputFormat(const PictureHeader& header, const Rect& target);
  // The input connection completed (the estimate restarts) or was broken (held frame cleared).
  void completeInputConnect();
  void breakInputConnect();
  void clearHeldFrame();  // flush start, stopped to paused, teardown
  // Replaces the held frame by a copy of its own, letting go of the input's buffer (when
  // streaming stops, so upstream can take its buffers back). The snapshot stays the same.
  void copyHeldFrame();

  // One frame: overlays, held frame, (flipped) row copy into `out`. Returns the actual output
  // length.
  std::size_t transform(const InputFrame& in, std::uint8_t* out, std::size_t outSize);
  // True when the transform would write the input out unchanged: no flip, no visible overlay,
  // and the output laid out as the input frame (rows `inStride` apart, 0: the input format's,
  // `inSize` bytes). The glue then hands downstream the input buffer itself.
  bool passesUnchanged(std::size_t inStride, std::size_t inSize);
  // The transform of a frame that passes unchanged: held for snapshots and counted for the
  // frame rate, nothing copied.
  void passThrough(const InputFrame& in);
  // A frame for which downstream asked for a new output format: adopts it and fills `out`
  // black; nothing else happens for this frame. Returns the actual output length.
  std::size_t transformNewOutputType(const PictureHeader& header, const Rect& target,
                                     std::uint8_t* out, std::size_t outSize);

  // Read-outs for the element and tests.
  bool hasHeldFrame();
  bool flip() const { return flip_.load(std::memory_order_relaxed) != 0; }
  double frameRate() const { return frameRate_.load(std::memory_order_relaxed); }
  OutputGeometry currentOutputGeometry();

 private:
  EffectFilter();
  ~EffectFilter();

  // IEffectSnapshot lives in a part of its own: both interfaces have a GetVideoSize with
  // different answers. Its IUnknown forwards to the filter.
  class SnapshotPart final : public kvefl::IEffectSnapshot {
   public:
    explicit SnapshotPart(EffectFilter& owner) : owner_(owner) {}
    kvefl::HRESULT QueryInterface(const kvefl::IID& riid, void** ppv) override {
      return owner_.QueryInterface(riid, ppv);
    }
    kvefl::ULONG AddRef() override { return owner_.AddRef(); }
    kvefl::ULONG Release() override { return owner_.Release(); }
    kvefl::HRESULT GetVideoSize(int* width, int* height) override;
    kvefl::HRESULT GetCurrentImage(kvefl::HDC hdc) override;

   private:
    EffectFilter& owner_;
  };

  struct HeldFrame {
    std::shared_ptr<const void> owner;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t stride = 0;
  };

  // Redraw step shared by the update methods: true when the picture was redrawn (and so must be
  // converted again).
  static bool redraw(OverlayItem& item, kvefl::HDC hdc, int width, int height);
  std::size_t inputStride() const;
  void noteStartTime(const InputFrame& in);

  std::atomic<kvefl::ULONG> refs_{1};
  SnapshotPart snapshot_{*this};

  std::mutex sampleLock_;
  std::mutex overlayLock_;

  // Guarded by the sample lock (written also under the overlay lock where methods read them).
  PictureHeader outputHeader_;
  Rect outputTarget_;
  PictureHeader inputHeader_;
  std::size_t inputStride_ = 0;
  HeldFrame held_;
  FrameRateEstimator estimator_;

  OverlayList overlays_;  // guarded by the overlay lock

  // Read without a lock.
  std::atomic<int> flip_{0};
  std::atomic<double> frameRate_{0.0};
  std::atomic<bool> inputConnected_{false};
  std::atomic<int> inputWidth_{0};
  std::atomic<int> inputHeight_{0};
};

}  // namespace kv::efl
