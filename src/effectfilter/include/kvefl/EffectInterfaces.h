#pragma once
// Public interfaces of the Korvane effect filter (plugin libgstkvefl.so, element
// "kveffectfilter"). Header-only: the player includes it and never links the plugin.
//
// The interfaces are COM-style: abstract classes without a virtual destructor, so that the
// vtable slots are exactly IUnknown's three followed by the methods in declaration order
// (callers may rely on slot positions, e.g. IEffectControl::SetVerticalFlip is slot 17).
// Every method returns an HRESULT and never throws. Objects are reference counted; Release
// the pointers you receive.
//
// A "device context" is a surface owned by the caller: 32-bit pixels in memory order
// B, G, R, A, rows top to bottom, `stride` bytes apart. The filter only copies from or into it
// during the call and keeps no pointer to it.

#include <cstdint>
#include <cstring>

namespace kvefl {

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT VFW_S_NO_MORE_ITEMS = static_cast<HRESULT>(0x00040103u);
constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216u);
constexpr HRESULT VFW_E_TYPE_NOT_ACCEPTED = static_cast<HRESULT>(0x8004022Au);

constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool Failed(HRESULT hr) { return hr < 0; }

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;

inline bool operator==(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {72FF5658-FE58-1226-8168-FFA722413143}
inline constexpr CLSID CLSID_EffectFilter = {
    0x72FF5658, 0xFE58, 0x1226, {0x81, 0x68, 0xFF, 0xA7, 0x22, 0x41, 0x31, 0x43}};
// {E4ADCB7C-AFBB-4BD3-8515-ADCA1FC87960}
inline constexpr IID IID_IEffectControl = {
    0xE4ADCB7C, 0xAFBB, 0x4BD3, {0x85, 0x15, 0xAD, 0xCA, 0x1F, 0xC8, 0x79, 0x60}};
// {8A011F6B-ED8B-4D3F-B952-836525F53503}
inline constexpr IID IID_IEffectSnapshot = {
    0x8A011F6B, 0xED8B, 0x4D3F, {0xB9, 0x52, 0x83, 0x65, 0x25, 0xF5, 0x35, 0x03}};

inline constexpr const char* kEffectFilterClassId = "{72FF5658-FE58-1226-8168-FFA722413143}";
inline constexpr const char* kEffectFilterName = "Korvane Effect Filter";
inline constexpr const char* kEffectFilterFactory = "kveffectfilter";

// Caller-owned 32-bit BGRA surface, rows top to bottom.
struct DeviceContext {
  std::uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes from one row to the next
};
using HDC = DeviceContext*;
using BYTE = std::uint8_t;

class IUnknown {
 public:
  virtual HRESULT QueryInterface(const IID& riid, void** ppv) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IEffectControl : public IUnknown {
 public:
  virtual HRESULT AddOverlay(HDC hdc, int x, int y, int width, int height, int zOrder,
                             int* id) = 0;                                              // 3
  virtual HRESULT SetOverlayPosition(int id, int x, int y) = 0;                         // 4
  virtual HRESULT GetOverlayRect(int id, int* x, int* y, int* width, int* height) = 0;  // 5
  virtual HRESULT SetOverlayZOrder(int id, int zOrder) = 0;                             // 6
  virtual HRESULT GetOverlayZOrder(int id, int* zOrder) = 0;                            // 7
  virtual HRESULT SetOverlayVisible(int id, int visible) = 0;                           // 8
  virtual HRESULT GetOverlayVisible(int id, int* visible) = 0;                          // 9
  virtual HRESULT UpdateOverlayBitmap(int id, HDC hdc, int width, int height,
                                      int alpha) = 0;      // 10
  virtual HRESULT SetOverlayAlpha(int id, int alpha) = 0;  // 11
  virtual HRESULT SetOverlayAlphaMask(int id, const BYTE* mask, int pitch, int rows,
                                      int scale) = 0;         // 12
  virtual HRESULT GetOverlayCount(int* count) = 0;            // 13
  virtual HRESULT GetOverlayId(int index, int* id) = 0;       // 14
  virtual HRESULT RemoveOverlay(int id) = 0;                  // 15
  virtual HRESULT GetVideoSize(int* width, int* height) = 0;  // 16
  virtual HRESULT SetVerticalFlip(int value) = 0;             // 17
  virtual HRESULT GetVerticalFlip(int* value) = 0;            // 18
  virtual HRESULT GetFrameRate(double* rate) = 0;             // 19
  virtual HRESULT UpdateOverlay(int id, HDC hdc, int x, int y, int width, int height, int alpha,
                                int visible) = 0;  // 20
  virtual HRESULT UpdateOverlayMasked(int id, HDC hdc, int x, int y, int width, int height,
                                      const BYTE* mask, int pitch, int scale,
                                      int visible) = 0;  // 21

 protected:
  ~IEffectControl() = default;
};

class IEffectSnapshot : public IUnknown {
 public:
  virtual HRESULT GetVideoSize(int* width, int* height) = 0;  // 3
  virtual HRESULT GetCurrentImage(HDC hdc) = 0;               // 4

 protected:
  ~IEffectSnapshot() = default;
};

}  // namespace kvefl
