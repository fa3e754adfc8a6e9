// The folder picker: a tree of the shell namespace's folders, the files of the selected one,
// and its file-system path.
#pragma once

#include <windows.h>

#include <string>

namespace lumio {

// Runs dialog 101 modally over owner. On OK answers 1 and puts the last file-system folder
// selected into path (one trailing backslash removed, so a drive root reads "C:"); otherwise
// answers 0 and leaves path alone.
int PickFolder(HINSTANCE instance, HWND owner, std::string& path);

// Removes one trailing backslash from path. The picker works on wide text, where no other
// character holds a backslash (as the second byte of a code page 932 character may).
void RemoveTrailingBackslash(std::wstring& path);

}  // namespace lumio
