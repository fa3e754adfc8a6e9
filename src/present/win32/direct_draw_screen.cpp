/*
 * Draws through one DirectDraw object, a primary surface and an off-screen surface, reached from a
 * library loaded at run time. Set-up is a chain of small steps, each returning a raw result code
 * with 0 for success. A step uses what earlier ones made without testing it, so the order is
 * library, creation function, object, cooperative level, then surfaces; several steps share
 * description_. A frame is then composed in the off-screen surface by filling or locking, and
 * CopyToScreen brings rectangles of it to the primary, where text is also written.
 */
#include "present/win32/direct_draw_screen.h"

#include "present/win32/gdi_display.h"

namespace lumio {
namespace {

// Cooperative level for the saver: full screen, exclusive, reboot allowed (19).
constexpr DWORD kSaverCooperation = DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT;
// A colour fill that waits until the blitter is free (0x01000400).
constexpr DWORD kWaitingColourFill = DDBLT_COLORFILL | DDBLT_WAIT;

uint32_t Code(HRESULT result) { return static_cast<uint32_t>(result); }

template <typename Record>
Record EmptyRecord() {
  // DirectDraw tells a record's version by dwSize and rejects a size it does not know, so every
  // record starts here: zeroed, then sized.
  Record record{};
  record.dwSize = sizeof record;
  return record;
}

uint32_t FillBlack(IDirectDrawSurface* surface, RECT* area) {
  DDBLTFX effects = EmptyRecord<DDBLTFX>();
  // Zero is black under any RGB masks, so the colour needs no conversion to the surface's format.
  effects.dwFillColor = 0;
  return Code(surface->Blt(area, nullptr, nullptr, kWaitingColourFill, &effects));
}

template <typename Interface>
void Release(Interface*& object) {
  // Nulling the caller's pointer through the reference makes a second release a no-op, which lets
  // the destructor run after ReleaseForGdi.
  if (object != nullptr) object->Release();
  object = nullptr;
}

// A device context of a surface for the length of one drawing call.
class SurfaceDc {
 public:
  // GetDC keeps the surface locked until ReleaseDC, so blits to it fail while this object lives;
  // keep its scope to the drawing call.
  explicit SurfaceDc(IDirectDrawSurface* surface) : surface_(surface) {
    if (surface_ == nullptr || FAILED(surface_->GetDC(&dc_))) dc_ = nullptr;
  }
  ~SurfaceDc() {
    if (dc_ != nullptr) surface_->ReleaseDC(dc_);
  }
  SurfaceDc(const SurfaceDc&) = delete;
  SurfaceDc& operator=(const SurfaceDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  IDirectDrawSurface* surface_;
  HDC dc_ = nullptr;
};

struct ModeVisit {
  const std::function<void(const DisplayMode&)>* visit;
};

HRESULT CALLBACK VisitMode(LPDDSURFACEDESC description, LPVOID context) {
  const auto* v = static_cast<const ModeVisit*>(context);
  (*v->visit)(
      {description->dwWidth, description->dwHeight, description->ddpfPixelFormat.dwRGBBitCount});
  return DDENUMRET_OK;  // always ask for more
}

}  // namespace

DirectDrawScreen::DirectDrawScreen(HWND window)
    : window_(window), description_(EmptyRecord<DDSURFACEDESC>()) {}

DirectDrawScreen::~DirectDrawScreen() {
  // The order matters: the mode is restored while the object still exists, surfaces go before the
  // object that made them, and the library goes last because the code behind the Release calls
  // lives in it.
  if (object_ != nullptr) object_->RestoreDisplayMode();
  Release(back_);
  Release(primary_);
  Release(object_);
  if (library_ != nullptr) FreeLibrary(library_);
}

uint32_t DirectDrawScreen::LoadDirectDrawLibrary() {
  library_ = LoadLibraryA("DDRAW.DLL");
  return library_ != nullptr ? 0 : GetLastError();
}

uint32_t DirectDrawScreen::FindCreateFunction() {
  create_ = reinterpret_cast<CreateFunction>(
      reinterpret_cast<void*>(GetProcAddress(library_, "DirectDrawCreate")));
  return create_ != nullptr ? 0 : GetLastError();
}

uint32_t DirectDrawScreen::CreateDirectDraw() { return Code(create_(nullptr, &object_, nullptr)); }

uint32_t DirectDrawScreen::SetCooperativeLevel() {
  return Code(object_->SetCooperativeLevel(window_, kSaverCooperation));
}

uint32_t DirectDrawScreen::GetCaps(uint32_t& caps) {
  // The DirectX 3 record (316 bytes), the driver's capabilities only.
  DDCAPS_DX3 driver = EmptyRecord<DDCAPS_DX3>();
  const HRESULT result = object_->GetCaps(reinterpret_cast<LPDDCAPS>(&driver), nullptr);
  caps = driver.dwCaps;
  return Code(result);
}

uint32_t DirectDrawScreen::GetDisplayMode(DisplayMode& mode) {
  const HRESULT result = object_->GetDisplayMode(&description_);
  mode = {description_.dwWidth, description_.dwHeight, description_.ddpfPixelFormat.dwRGBBitCount};
  return Code(result);
}

uint32_t DirectDrawScreen::EnumDisplayModes(const std::function<void(const DisplayMode&)>& visit) {
  ModeVisit context{&visit};
  return Code(object_->EnumDisplayModes(0, nullptr, &context, VisitMode));
}

uint32_t DirectDrawScreen::SetDisplayMode(const DisplayMode& mode) {
  return Code(object_->SetDisplayMode(mode.width, mode.height, mode.bits));
}

uint32_t DirectDrawScreen::CreatePrimarySurface() {
  // DDSD_CAPS marks the capabilities as the only valid field, so the width and height
  // GetDisplayMode left in the shared record are ignored.
  description_.dwFlags = DDSD_CAPS;
  description_.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  return Code(object_->CreateSurface(&description_, &primary_, nullptr));
}

uint32_t DirectDrawScreen::GetPrimaryFormat(PixelMasks& masks) {
  const HRESULT result = primary_->GetSurfaceDesc(&description_);
  const DDPIXELFORMAT& format = description_.ddpfPixelFormat;
  // On a 5-6-5 display these are 0xF800, 0x07E0 and 0x001F.
  masks = {format.dwRBitMask, format.dwGBitMask, format.dwBBitMask};
  return Code(result);
}

uint32_t DirectDrawScreen::FillPrimarySurface() { return lumio::FillBlack(primary_, nullptr); }

uint32_t DirectDrawScreen::CreateBackSurface(uint32_t width, uint32_t height) {
  // No pixel format is flagged, so the surface takes the display's format and CopyToScreen needs
  // no colour conversion.
  description_.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  description_.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  description_.dwWidth = width;
  description_.dwHeight = height;
  return Code(object_->CreateSurface(&description_, &back_, nullptr));
}

uint32_t DirectDrawScreen::FillBackSurface() { return lumio::FillBlack(back_, nullptr); }

uint32_t DirectDrawScreen::GetBackSurfaceCaps(uint32_t& caps) {
  description_.dwFlags = DDSD_CAPS;
  const HRESULT result = back_->GetSurfaceDesc(&description_);
  caps = description_.ddsCaps.dwCaps;
  return Code(result);
}

void DirectDrawScreen::ReleaseForGdi() {
  if (object_ != nullptr) object_->RestoreDisplayMode();
  Release(primary_);
  Release(object_);
}

uint32_t DirectDrawScreen::FillBack(const Rect& rect) {
  RECT area{rect.left, rect.top, rect.right, rect.bottom};
  return lumio::FillBlack(back_, &area);
}

uint32_t DirectDrawScreen::LockBack(SurfaceMemory& memory) {
  DDSURFACEDESC locked = EmptyRecord<DDSURFACEDESC>();
  // A null rectangle locks the whole surface. After a success the surface must be handed back with
  // UnlockBack before any fill or copy; after a failure memory is left untouched.
  const HRESULT result = back_->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr);
  if (FAILED(result)) return Code(result);
  memory = {static_cast<uint8_t*>(locked.lpSurface), static_cast<int>(locked.lPitch),
            static_cast<int>(locked.dwWidth), static_cast<int>(locked.dwHeight)};
  return Code(result);
}

uint32_t DirectDrawScreen::UnlockBack() { return Code(back_->Unlock(nullptr)); }

uint32_t DirectDrawScreen::WaitForVerticalBlank() {
  return Code(object_->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr));
}

uint32_t DirectDrawScreen::CopyToScreen(const Rect& rect) {
  RECT area{rect.left, rect.top, rect.right, rect.bottom};
  // The same rectangle serves as source and destination: {100, 50, 300, 200} copies a block of 200
  // by 150 pixels to (100, 50). BltFast does no clipping, so the rectangle must lie inside both
  // surfaces.
  return Code(primary_->BltFast(static_cast<DWORD>(rect.left), static_cast<DWORD>(rect.top), back_,
                                &area, DDBLTFAST_WAIT));
}

TextSize DirectDrawScreen::MeasureText(std::string_view text) {
  SurfaceDc dc(primary_);
  return dc.Get() != nullptr ? MeasureTextOn(dc.Get(), text) : TextSize{};
}

void DirectDrawScreen::WriteText(int x, int y, std::string_view text) {
  SurfaceDc dc(primary_);
  if (dc.Get() != nullptr) WriteTextOn(dc.Get(), x, y, text);
}

}  // namespace lumio
