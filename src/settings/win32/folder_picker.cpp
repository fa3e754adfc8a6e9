#include "settings/win32/folder_picker.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <optional>

#include "platform/win32/wide_text.h"
#include "resource_ids.h"
#include "settings/settings.h"

namespace lumio {
namespace {

// The data of one tree item: enough to bind to the folder again and to ask for its names.
struct TreeFolder {
  IShellFolder* parent;   // holds a reference
  LPITEMIDLIST relative;  // relative to parent
  LPITEMIDLIST full;      // from the desktop
};

// What the dialog works with while it is open. Everything obtained from the shell is given
// back when the picker returns.
struct PickerState {
  PickerState() = default;
  PickerState(const PickerState&) = delete;
  PickerState& operator=(const PickerState&) = delete;
  ~PickerState() {
    if (desktop != nullptr) desktop->Release();
    if (allocator != nullptr) allocator->Release();
  }

  IMalloc* allocator = nullptr;  // the shell's task allocator
  IShellFolder* desktop = nullptr;
  std::wstring result;  // the last file-system path selected
};

// A name the shell gave in the ANSI code page.
std::wstring AnsiText(const char* text) {
  const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (units <= 1) return {};
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), units);
  wide.pop_back();
  return wide;
}

// The text of a name the shell handed out; a name the shell allocated is freed here.
std::wstring TakeName(IMalloc& allocator, STRRET& name, LPCITEMIDLIST item) {
  switch (name.uType) {
    case STRRET_WSTR: {
      std::wstring text = name.pOleStr;
      allocator.Free(name.pOleStr);
      return text;
    }
    case STRRET_OFFSET:
      return AnsiText(reinterpret_cast<const char*>(item) + name.uOffset);
    case STRRET_CSTR:
      return AnsiText(name.cStr);
    default:
      return {};
  }
}

std::optional<std::wstring> DisplayName(IMalloc& allocator, IShellFolder& parent, LPCITEMIDLIST item,
                                       SHGDNF flags) {
  STRRET name{};
  if (FAILED(parent.GetDisplayNameOf(item, flags, &name))) return std::nullopt;
  return TakeName(allocator, name, item);
}

SFGAOF AttributesOf(IShellFolder& parent, LPCITEMIDLIST item, SFGAOF wanted) {
  SFGAOF attributes = wanted;
  if (FAILED(parent.GetAttributesOf(1, &item, &attributes))) return 0;
  return attributes;
}

// Index in the system's small-icon list of the item, or of its open form with SHGFI_OPENICON.
int SmallIconIndex(LPCITEMIDLIST full, UINT extraFlags) {
  SHFILEINFOW info{};
  SHGetFileInfoW(reinterpret_cast<LPCWSTR>(full), 0, &info, sizeof info,
                 SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | extraFlags);
  return info.iIcon;
}

// The folder object of item, or null when the shell cannot bind to it. The caller releases it.
IShellFolder* BindFolder(IShellFolder& parent, LPCITEMIDLIST item) {
  IShellFolder* folder = nullptr;
  if (FAILED(parent.BindToObject(item, nullptr, IID_IShellFolder,
                                 reinterpret_cast<void**>(&folder)))) {
    return nullptr;
  }
  return folder;
}

// Calls visit(child) for every item folder enumerates with flags, until visit answers false.
// Each child's identifier list is freed after its visit.
template <typename Visit>
void ForEachChild(IMalloc& allocator, HWND owner, IShellFolder& folder, SHCONTF flags,
                  Visit visit) {
  IEnumIDList* items = nullptr;
  if (folder.EnumObjects(owner, flags, &items) != S_OK || items == nullptr) return;
  LPITEMIDLIST child = nullptr;
  while (items->Next(1, &child, nullptr) == S_OK) {
    const bool more = visit(child);
    allocator.Free(child);
    if (!more) break;
  }
  items->Release();
}

void FreeTreeFolder(IMalloc& allocator, TreeFolder* data) {
  data->parent->Release();
  allocator.Free(data->relative);
  allocator.Free(data->full);
  delete data;
}

// Inserts every child folder of folder (whose own full list is folderFull) under the tree item
// under, at the position order (TVI_LAST or TVI_SORT).
void InsertChildFolders(HWND dialog, PickerState& state, IShellFolder& folder,
                        LPCITEMIDLIST folderFull, HTREEITEM under, HTREEITEM order) {
  HWND tree = GetDlgItem(dialog, IDC_FOLDER_TREE);
  IMalloc& allocator = *state.allocator;
  ForEachChild(allocator, dialog, folder, SHCONTF_FOLDERS, [&](LPITEMIDLIST child) {
    const SFGAOF attributes = AttributesOf(folder, child, SFGAO_FOLDER | SFGAO_HASSUBFOLDER);
    if ((attributes & SFGAO_FOLDER) == 0) return true;
    std::wstring name = DisplayName(allocator, folder, child, SHGDN_INFOLDER).value_or(L"");
    auto* data = new TreeFolder{&folder, ILClone(child), ILCombine(folderFull, child)};
    folder.AddRef();
    TVINSERTSTRUCTW insert{};
    insert.hParent = under;
    insert.hInsertAfter = order;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = name.data();
    insert.item.iImage = SmallIconIndex(data->full, 0);
    insert.item.iSelectedImage = SmallIconIndex(data->full, SHGFI_OPENICON);
    insert.item.cChildren = (attributes & SFGAO_HASSUBFOLDER) != 0 ? 1 : 0;
    insert.item.lParam = reinterpret_cast<LPARAM>(data);
    if (SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)) == 0) {
      FreeTreeFolder(allocator, data);
    }
    return true;
  });
}

// Shows the folder's parsing name in the path edit and takes it as the result, when the folder
// has a file-system path; otherwise the edit stays empty and the result unchanged.
void ShowFolderPath(HWND dialog, PickerState& state, const TreeFolder& data) {
  SetDlgItemTextW(dialog, IDC_PICKED_PATH, L"");
  wchar_t path[MAX_PATH] = {};
  if (!SHGetPathFromIDListW(data.full, path)) return;
  std::wstring chosen = path;
  if (auto name = DisplayName(*state.allocator, *data.parent, data.relative, SHGDN_FORPARSING)) {
    chosen = name->substr(0, kPathBufferSize - 1);
    SetDlgItemTextW(dialog, IDC_PICKED_PATH, chosen.c_str());
  }
  state.result = chosen;
}

// Lists every non-folder child of folder with its name and small icon.
void ShowFolderFiles(HWND dialog, PickerState& state, IShellFolder& folder,
                     LPCITEMIDLIST folderFull) {
  HWND list = GetDlgItem(dialog, IDC_FILE_LIST);
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  IMalloc& allocator = *state.allocator;
  int index = 0;
  ForEachChild(allocator, dialog, folder, SHCONTF_NONFOLDERS, [&](LPITEMIDLIST child) {
    std::wstring name = DisplayName(allocator, folder, child, SHGDN_INFOLDER).value_or(L"");
    LPITEMIDLIST full = ILCombine(folderFull, child);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = index;
    item.pszText = name.data();
    item.iImage = full != nullptr ? SmallIconIndex(full, 0) : 0;
    allocator.Free(full);
    if (SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) == -1) {
      return false;
    }
    ++index;
    return true;
  });
}

void OnFolderSelected(HWND dialog, PickerState& state, const TreeFolder& data) {
  IShellFolder* folder = BindFolder(*data.parent, data.relative);
  if (folder == nullptr) return;
  ShowFolderPath(dialog, state, data);
  ShowFolderFiles(dialog, state, *folder, data.full);
  folder->Release();
}

void OnFirstExpansion(HWND dialog, PickerState& state, HTREEITEM item, const TreeFolder& data) {
  IShellFolder* folder = BindFolder(*data.parent, data.relative);
  if (folder == nullptr) return;
  ShowFolderPath(dialog, state, data);
  InsertChildFolders(dialog, state, *folder, data.full, item, TVI_SORT);
  folder->Release();
}

// The tree's top level: the child folders of every folder on the desktop (the drives of the
// computer folder, for example), not the desktop's own items.
void FillRootFolders(HWND dialog, PickerState& state) {
  HWND tree = GetDlgItem(dialog, IDC_FOLDER_TREE);
  HWND list = GetDlgItem(dialog, IDC_FILE_LIST);
  SHFILEINFOW info{};
  const auto smallIcons = static_cast<LPARAM>(
      SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  const auto largeIcons = static_cast<LPARAM>(
      SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_LARGEICON));
  SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, smallIcons);
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_NORMAL, largeIcons);
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, smallIcons);
  SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));

  if (FAILED(SHGetMalloc(&state.allocator)) || FAILED(SHGetDesktopFolder(&state.desktop))) {
    return;
  }
  IShellFolder& desktop = *state.desktop;
  ForEachChild(*state.allocator, dialog, desktop,
               SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN,
               [&](LPITEMIDLIST item) {
                 if ((AttributesOf(desktop, item, SFGAO_FOLDER) & SFGAO_FOLDER) == 0) return true;
                 if (IShellFolder* folder = BindFolder(desktop, item)) {
                   InsertChildFolders(dialog, state, *folder, item, TVI_ROOT, TVI_LAST);
                   folder->Release();
                 }
                 return true;
               });
}

void OnTreeNotify(HWND dialog, PickerState& state, const NMHDR& header) {
  const auto& change = reinterpret_cast<const NMTREEVIEWA&>(header);
  switch (header.code) {
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDINGW:
      if ((change.itemNew.state & TVIS_EXPANDEDONCE) == 0 && change.itemNew.lParam != 0) {
        OnFirstExpansion(dialog, state, change.itemNew.hItem,
                         *reinterpret_cast<const TreeFolder*>(change.itemNew.lParam));
      }
      break;
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
      if (change.itemNew.lParam != 0) {
        OnFolderSelected(dialog, state,
                         *reinterpret_cast<const TreeFolder*>(change.itemNew.lParam));
      }
      break;
    case TVN_DELETEITEMA:
    case TVN_DELETEITEMW:
      if (change.itemOld.lParam != 0) {
        FreeTreeFolder(*state.allocator, reinterpret_cast<TreeFolder*>(change.itemOld.lParam));
      }
      break;
    default:
      break;
  }
}

INT_PTR CALLBACK PickerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    FillRootFolders(dialog, *reinterpret_cast<PickerState*>(lParam));
    return TRUE;
  }
  auto* state = reinterpret_cast<PickerState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (state == nullptr) return FALSE;
  switch (message) {
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      if (header.idFrom == IDC_FOLDER_TREE) OnTreeNotify(dialog, *state, header);
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      // The items' data needs the allocator, which the picker gives back after the dialog.
      SendMessageA(GetDlgItem(dialog, IDC_FOLDER_TREE), TVM_DELETEITEM, 0,
                   reinterpret_cast<LPARAM>(TVI_ROOT));
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void RemoveTrailingBackslash(std::wstring& path) {
  if (!path.empty() && path.back() == L'\\') path.pop_back();
}

int PickFolder(HINSTANCE instance, HWND owner, std::string& path) {
  // The shell namespace needs COM on this thread. An apartment the thread already has is used
  // as it is (S_FALSE still counts and is balanced); one of the other kind is left alone.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  // The dialog's tree and list view classes must exist before its template is created.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  INT_PTR answer = 0;
  std::wstring chosen;
  {
    // Everything the picker obtained from the shell is released before COM is.
    PickerState state;
    answer = DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_PICK_FOLDER), owner, PickerDialogProc,
                             reinterpret_cast<LPARAM>(&state));
    chosen = std::move(state.result);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  if (answer != 1) return 0;
  RemoveTrailingBackslash(chosen);
  path = Utf8FromWide(chosen);
  return 1;
}

}  // namespace lumio
