#!/usr/bin/env python3
"""Presses keys on the X display named by DISPLAY through the XTest
extension, for the window tests:
xkeys.py [move X Y] [click X Y] [wait SECONDS] KEY ...
Key names are X keysym names (Down, Return, space, Escape, F1); "shift+s"
holds Shift for the key (an upper-case S). "click X Y" moves the pointer
there and presses and releases the left button. Exits 2 when the display or
the extension cannot be had."""
import ctypes
import ctypes.util
import sys
import time


def main(args):
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_ulong]
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    dpy = x11.XOpenDisplay(None)
    if not dpy:
        return 2
    i = 0
    while i < len(args):
        a = args[i]
        if a == "move":
            xtst.XTestFakeMotionEvent(dpy, -1, int(args[i + 1]), int(args[i + 2]), 0)
            i += 3
        elif a == "click":
            xtst.XTestFakeMotionEvent(dpy, -1, int(args[i + 1]), int(args[i + 2]), 0)
            x11.XFlush(dpy)
            time.sleep(0.15)
            xtst.XTestFakeButtonEvent(dpy, 1, 1, 0)
            xtst.XTestFakeButtonEvent(dpy, 1, 0, 0)
            x11.XFlush(dpy)
            time.sleep(0.15)
            i += 3
        elif a == "wait":
            x11.XFlush(dpy)
            time.sleep(float(args[i + 1]))
            i += 2
        else:
            shift = a.startswith("shift+")
            name = a[len("shift+"):] if shift else a
            code = x11.XKeysymToKeycode(dpy, x11.XStringToKeysym(name.encode()))
            shift_code = x11.XKeysymToKeycode(dpy, x11.XStringToKeysym(b"Shift_L"))
            if code == 0 or (shift and shift_code == 0):
                print("no key " + a, file=sys.stderr)
                return 2
            if shift:
                xtst.XTestFakeKeyEvent(dpy, shift_code, 1, 0)
            xtst.XTestFakeKeyEvent(dpy, code, 1, 0)
            xtst.XTestFakeKeyEvent(dpy, code, 0, 0)
            if shift:
                xtst.XTestFakeKeyEvent(dpy, shift_code, 0, 0)
            x11.XFlush(dpy)
            time.sleep(0.15)
            i += 1
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
