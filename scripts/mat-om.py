#!/usr/bin/env python3
"""Times the real program from exec to its About box painted, under an Xvfb of its own.

    python3 scripts/mat-om.py [--utan-ikoncache] [-n N] PROGRAM

PROGRAM is started once in a fresh home (that first start registers the file
type there); the About box's picture, once it has settled, is kept. Then PROGRAM
is started N more times (default 21), each time measuring from exec until the
About box is viewable with exactly that picture, polling the X server through
Xlib (ctypes, no other module). --utan-ikoncache removes the user's icon-theme
cache before every start. Prints the median, the fastest and the slowest start
and the picture's hash, so that runs of two builds can be compared for the same
pixels. Needs Xvfb.
"""
import argparse
import ctypes
import ctypes.util
import hashlib
import os
import shutil
import subprocess
import tempfile
import time

X = ctypes.CDLL(ctypes.util.find_library('X11'))
ULONG = ctypes.c_ulong


class Attr(ctypes.Structure):
    _fields_ = [('x', ctypes.c_int), ('y', ctypes.c_int), ('width', ctypes.c_int), ('height', ctypes.c_int),
                ('border_width', ctypes.c_int), ('depth', ctypes.c_int), ('visual', ctypes.c_void_p),
                ('root', ULONG), ('class_', ctypes.c_int), ('bit_gravity', ctypes.c_int),
                ('win_gravity', ctypes.c_int), ('backing_store', ctypes.c_int), ('backing_planes', ULONG),
                ('backing_pixel', ULONG), ('save_under', ctypes.c_int), ('colormap', ULONG),
                ('map_installed', ctypes.c_int), ('map_state', ctypes.c_int), ('all_event_masks', ctypes.c_long),
                ('your_event_mask', ctypes.c_long), ('do_not_propagate_mask', ctypes.c_long),
                ('override_redirect', ctypes.c_int), ('screen', ctypes.c_void_p)]


class Image(ctypes.Structure):
    _fields_ = [('width', ctypes.c_int), ('height', ctypes.c_int), ('xoffset', ctypes.c_int),
                ('format', ctypes.c_int), ('data', ctypes.c_void_p), ('byte_order', ctypes.c_int),
                ('bitmap_unit', ctypes.c_int), ('bitmap_bit_order', ctypes.c_int), ('bitmap_pad', ctypes.c_int),
                ('depth', ctypes.c_int), ('bytes_per_line', ctypes.c_int), ('bits_per_pixel', ctypes.c_int)]


X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = ULONG
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XQueryTree.argtypes = [ctypes.c_void_p, ULONG, ctypes.POINTER(ULONG), ctypes.POINTER(ULONG),
                         ctypes.POINTER(ctypes.POINTER(ULONG)), ctypes.POINTER(ctypes.c_uint)]
X.XFetchName.argtypes = [ctypes.c_void_p, ULONG, ctypes.POINTER(ctypes.c_char_p)]
X.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ULONG, ctypes.POINTER(Attr)]
X.XGetImage.restype = ctypes.POINTER(Image)
X.XGetImage.argtypes = [ctypes.c_void_p, ULONG, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ULONG,
                        ctypes.c_int]
X.XFree.argtypes = [ctypes.c_void_p]
X.XSetErrorHandler.argtypes = [ctypes.c_void_p]
# A window that goes away between two calls is no error worth ending for.
_IGNORE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
X.XSetErrorHandler(ctypes.cast(_IGNORE, ctypes.c_void_p))
IS_VIEWABLE, Z_PIXMAP = 2, 2


class Skarm:
    def __init__(self, display):
        self.d = X.XOpenDisplay(display.encode())
        if not self.d:
            raise SystemExit('cannot open display ' + display)
        self.root = X.XDefaultRootWindow(self.d)

    def om_rutan(self):
        """The viewable top-level window titled exactly 'Vikanto7' (the About box), or None."""
        r, p, n = ULONG(), ULONG(), ctypes.c_uint()
        kids = ctypes.POINTER(ULONG)()
        X.XQueryTree(self.d, self.root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(kids), ctypes.byref(n))
        found = None
        for i in range(n.value):
            name = ctypes.c_char_p()
            if X.XFetchName(self.d, kids[i], ctypes.byref(name)) and name.value == b'Vikanto7':
                a = Attr()
                if X.XGetWindowAttributes(self.d, kids[i], ctypes.byref(a)) and a.map_state == IS_VIEWABLE:
                    found = (kids[i], a.width, a.height)
        if n.value:
            X.XFree(kids)
        return found

    def bild(self, w, width, height):
        img = X.XGetImage(self.d, w, 0, 0, width, height, 0xFFFFFFFF, Z_PIXMAP)
        if not img:
            return None
        im = img.contents
        h = hashlib.sha1(ctypes.string_at(im.data, im.bytes_per_line * im.height)).hexdigest()
        X.XFree(im.data)
        X.XFree(img)
        return h


def start(skarm, program, env, ref):
    """Seconds from exec to the About box showing the picture ref; with ref None, the settled picture."""
    t0 = time.perf_counter()
    proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    last, result = None, None
    try:
        while time.perf_counter() - t0 < 30:
            f = skarm.om_rutan()
            if not f:
                continue
            h = skarm.bild(*f)
            if ref is None:
                if h is not None and h == last:
                    result = h
                    break
                last = h
                time.sleep(0.3)
            elif h == ref:
                result = time.perf_counter() - t0
                break
    finally:
        proc.kill()
        proc.wait()
    if result is None:
        raise SystemExit('the About box did not appear with the expected picture')
    return result


def main():
    a = argparse.ArgumentParser(description='exec -> About box painted')
    a.add_argument('program')
    a.add_argument('-n', type=int, default=21)
    a.add_argument('--utan-ikoncache', action='store_true', help='remove the icon-theme cache before every start')
    args = a.parse_args()
    program = os.path.abspath(args.program)

    hem = tempfile.mkdtemp(prefix='mat-om-')
    env = dict(os.environ, HOME=hem, XDG_CONFIG_HOME=hem + '/.config', XDG_DATA_HOME=hem + '/.local/share',
               XDG_CACHE_HOME=hem + '/.cache', XDG_RUNTIME_DIR=hem + '/run', LC_ALL='C.UTF-8')
    env.pop('QT_QPA_PLATFORM', None)
    os.makedirs(hem + '/run', mode=0o700)
    lasa, skriva = os.pipe()
    xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(skriva), '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                            pass_fds=[skriva], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(skriva)
    try:
        env['DISPLAY'] = ':' + os.read(lasa, 64).decode().strip()
        skarm = Skarm(env['DISPLAY'])
        cache = hem + '/.local/share/icons/hicolor/icon-theme.cache'
        ref = start(skarm, program, env, None)
        time.sleep(1)  # the desktop's cache tools that the first start began are done
        times = []
        for _ in range(args.n):
            if args.utan_ikoncache and os.path.exists(cache):
                os.remove(cache)
            times.append(start(skarm, program, env, ref))
        times.sort()
        print('%s: exec -> About painted, %d starts%s: median %.1f ms, fastest %.1f ms, slowest %.1f ms; picture %s'
              % (program, args.n, ' without the icon cache' if args.utan_ikoncache else '',
                 times[len(times) // 2] * 1000, times[0] * 1000, times[-1] * 1000, ref[:12]))
    finally:
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(hem, ignore_errors=True)


if __name__ == '__main__':
    main()
