// The saver window: its two ways of being created, its window procedure and the default
// handling that ends the saver on user input.
#pragma once

#include <windows.h>

#include "shell/win32/saver_module.h"

namespace lumio {

// Full-screen mode: a topmost popup over the whole screen, cursor hidden, and the other
// monitors covered as the "monitors" setting says. 1 on success.
int CreateSaverWindow(SaverModule& module, int showState);
// Window mode: the configuration dialog, then an ordinary overlapped window. 1 on success; 0
// when the dialog was cancelled or the window could not be made.
int CreateWindowedSaver(SaverModule& module, int showState);

// Stops the 50 ms timer that drives the slide show.
void StopTickTimer(HWND window);

// Turns the engine's wish to end (the End command, a failed presenter step) into a close
// request of the window.
void PostCloseIfRequested(SaverModule& module, HWND window);

// Closes the saver on buttons, keys and mouse movement; swallows the screen-saver and close
// system commands; ends the message loop when the window goes.
LRESULT DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace lumio

// The window procedure of the saver window class, exported under this name.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
