#!/usr/bin/env python3
"""Covers an X window whole with another: an override-redirect window (no window manager needed) 10 px larger on
every side, raised above it, on the display named by DISPLAY. Prints "covered" once the server has it, and keeps
it there until SIGTERM or the time given is up, then takes it away and exits.

Needs only Python 3 and libX11 (ctypes). Usage: bench/cover_window.py WINDOW_ID [SECONDS]  (at most 600 s)
"""
import ctypes
import signal
import sys
import time


class SetWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
        ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
        ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
        ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong), ("cursor", ctypes.c_ulong),
    ]


CW_BACK_PIXEL = 1 << 1
CW_OVERRIDE_REDIRECT = 1 << 9
INPUT_OUTPUT = 1


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: cover_window.py WINDOW_ID [SECONDS]")
    try:
        target = int(sys.argv[1], 0)
        seconds = min(600.0, float(sys.argv[2])) if len(sys.argv) > 2 else 600.0
    except ValueError:
        sys.exit("cover_window.py: the window is a number (decimal or 0x...), the time in seconds")
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    u, i = ctypes.c_uint, ctypes.c_int
    x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(i),
                                 ctypes.POINTER(i), ctypes.POINTER(u), ctypes.POINTER(u), ctypes.POINTER(u),
                                 ctypes.POINTER(u)]
    x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, i, i, ctypes.POINTER(i),
                                          ctypes.POINTER(i), ctypes.POINTER(ctypes.c_ulong)]
    x11.XCreateWindow.restype = ctypes.c_ulong
    x11.XCreateWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, i, i, u, u, u, i, u, ctypes.c_void_p,
                                  ctypes.c_ulong, ctypes.POINTER(SetWindowAttributes)]
    for name in ("XMapRaised", "XUnmapWindow", "XDestroyWindow"):
        getattr(x11, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
    failed = []
    on_error = handler_type(lambda dpy, ev: failed.append(1) or 0)
    x11.XSetErrorHandler.argtypes = [handler_type]
    x11.XSetErrorHandler(on_error)

    dpy = x11.XOpenDisplay(None)
    if not dpy:
        sys.exit("cover_window.py: cannot open the display")
    root = x11.XDefaultRootWindow(dpy)
    wroot, gx, gy = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
    w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    child = ctypes.c_ulong()
    if not x11.XGetGeometry(dpy, target, ctypes.byref(wroot), ctypes.byref(gx), ctypes.byref(gy), ctypes.byref(w),
                            ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth)) or failed:
        sys.exit("cover_window.py: no window %s" % sys.argv[1])
    x11.XTranslateCoordinates(dpy, target, root, 0, 0, ctypes.byref(gx), ctypes.byref(gy), ctypes.byref(child))
    attrs = SetWindowAttributes(background_pixel=0, override_redirect=1)
    cover = x11.XCreateWindow(dpy, root, gx.value - 10, gy.value - 10, w.value + 20, h.value + 20, 0, 0,
                              INPUT_OUTPUT, None, CW_BACK_PIXEL | CW_OVERRIDE_REDIRECT, ctypes.byref(attrs))
    x11.XMapRaised(dpy, cover)
    x11.XSync(dpy, 0)
    if failed:
        sys.exit("cover_window.py: the cover could not be made")
    print("covered", flush=True)
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    end = time.monotonic() + seconds
    while not stop and time.monotonic() < end:
        time.sleep(0.1)
    x11.XUnmapWindow(dpy, cover)
    x11.XDestroyWindow(dpy, cover)
    x11.XSync(dpy, 0)
    x11.XCloseDisplay(dpy)


if __name__ == "__main__":
    main()
