#!/usr/bin/env python3
"""Times the real Vikanto7 under its own Xvfb by watching the screen's pixels,
and abook (when installed) on the same contacts.

    scripts/mat-start.py [--poster 32767] [--varv 5] [--program build/vikanto7]
                         [--bench build-bench/bench/vikanto_bench] [--filter gus]
                         [--golv build-bench/bench/vikanto_golvdialog]
                         [--jämför PROGRAM] [--jämför-bench BENCH]

For Vikanto7, each run measures:
  - exec -> About painted: from starting the program until the About box's
    pixels are those of a finished About box, and as a ratio to the floor: a
    bare Qt dialog (bench/golvdialog, QtWidgets alone) timed the same way, one
    start of it after each of Vikanto7's (the goal is at most 1.15);
  - Return -> list shown: from the Return key (sent through XTest) until the
    main window's pixels (without its status bar, which shows the clock) are
    those of the finished window with the register's list;
  - HTML export, click -> done: from the key on "Skapa dokument" until the
    page's file is in place;
  - peak memory (VmHWM): after the list is shown, after the export, and for
    the same start without a register;
  - with --filter, typing in the filter box: from each key of a word (sent
    through XTest, the box emptied by Esc between rounds) until the window's
    list, detail pane and record count in the status bar are those of the
    finished, filtered list. The box's own rows, where the text cursor
    blinks, and the clock are left out of the picture.
And, in a process of its own (the benchmark program's --minne-import), the
memory of "Importera alla" of the same register into an empty one, the
import window closed, an undo and a redo: the peak (VmHWM) and what stays
resident, above the empty program, as multiples of the file (the goal for
the peak is at most 6), and the history's own bytes.
The finished pixels are taken from a first, untimed run (waiting until the
screen stays still), so the timed runs wait for exactly the same picture.

For abook, each run measures exec -> first record drawn (the first record's
e-mail address, at the end of its line, written to abook's terminal, a pseudo-terminal of 80x24), and
`abook --convert` of the same contacts to an HTML page, with its VmHWM. Its
runs come in turn with Vikanto7's, one after each.

The register is the benchmark program's generated one (--skriv-register).
Nothing here asserts a time; it prints the medians.
"""

import argparse
import ctypes
import ctypes.util
import os
import pty
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# --- X11 through ctypes: the root window's pixels and XTest keys ------------

class XImage(ctypes.Structure):
    pass


class _Funcs(ctypes.Structure):
    _fields_ = [
        ("create_image", ctypes.c_void_p),
        ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(XImage))),
        ("get_pixel", ctypes.c_void_p),
        ("put_pixel", ctypes.c_void_p),
        ("sub_image", ctypes.c_void_p),
        ("add_pixel", ctypes.c_void_p),
    ]


XImage._fields_ = [
    ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
    ("data", ctypes.POINTER(ctypes.c_char)), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
    ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
    ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
    ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong), ("obdata", ctypes.c_void_p), ("f", _Funcs),
]


class Skärm:
    ZPixmap = 2
    AllPlanes = ctypes.c_ulong(0xFFFFFFFF)

    def __init__(self, display):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)
        self.rot = self.x.XDefaultRootWindow(self.dpy)

    def bild(self, ruta):
        """The pixels of a rectangle (x, y, w, h) of the screen, as bytes."""
        x, y, w, h = ruta
        im = self.x.XGetImage(self.dpy, self.rot, x, y, w, h, self.AllPlanes, self.ZPixmap)
        if not im:
            return b""
        data = ctypes.string_at(im.contents.data, im.contents.bytes_per_line * h)
        im.contents.f.destroy_image(im)
        return data

    def tangent(self, keysym):
        kod = self.x.XKeysymToKeycode(self.dpy, keysym)
        self.xtst.XTestFakeKeyEvent(self.dpy, kod, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, kod, 0, 0)
        self.x.XSync(self.dpy, 0)


Return = 0xFF0D
Mellanslag = 0x0020
Escape = 0xFF1B


def starta_x():
    läs, skriv = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(skriv), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(skriv,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(skriv)
    nummer = b""
    while not nummer.endswith(b"\n"):
        del_ = os.read(läs, 16)
        if not del_:
            raise RuntimeError("Xvfb did not start")
        nummer += del_
    os.close(läs)
    return xvfb, ":" + nummer.decode().strip()


def xdotool(env, *argument):
    return subprocess.run(["xdotool", *argument], env=env, capture_output=True, text=True).stdout.strip()


def vänta_fönster(env, mönster, tidsgräns=20.0):
    slut = time.monotonic() + tidsgräns
    while time.monotonic() < slut:
        ut = xdotool(env, "search", "--onlyvisible", "--name", mönster)
        if ut:
            return ut.splitlines()[-1]
        time.sleep(0.02)
    raise RuntimeError("no window matching " + mönster)


def geometri(env, fönster):
    värden = {}
    for rad in xdotool(env, "getwindowgeometry", "--shell", fönster).splitlines():
        namn, _, värde = rad.partition("=")
        värden[namn] = int(värde)
    return värden["X"], värden["Y"], värden["WIDTH"], värden["HEIGHT"]


def bild_av(skärm, ruta):
    """The pixels of a rectangle (x, y, w, h), or a Mask's picture."""
    return ruta.bild(skärm) if isinstance(ruta, Mask) else skärm.bild(ruta)


def stilla(skärm, ruta, vila=0.6, tidsgräns=20.0):
    """Waits until the rectangle's (or Mask's) pixels stay the same for `vila` seconds."""
    slut = time.monotonic() + tidsgräns
    förra, sedan = bild_av(skärm, ruta), time.monotonic()
    while time.monotonic() < slut:
        time.sleep(0.05)
        nu = bild_av(skärm, ruta)
        if nu != förra:
            förra, sedan = nu, time.monotonic()
        elif time.monotonic() - sedan >= vila:
            return nu
    raise RuntimeError("the screen did not settle")


def vänta_bild(skärm, ruta, mål, tidsgräns=20.0):
    """Polls the rectangle (or Mask) until its pixels are the target's; the time it happened."""
    slut = time.monotonic() + tidsgräns
    while time.monotonic() < slut:
        if bild_av(skärm, ruta) == mål:
            return time.monotonic()
    raise RuntimeError("the expected picture did not appear")


class Mask:
    """A rectangle's picture without some of its rows, and beside it the
    status bar's picture without some of its columns (those of the clock)."""

    def __init__(self, ruta, rader, status=None, kolumner=range(0)):
        self.ruta, self.rader = ruta, sorted(rader)
        self.status, self.kolumner = status, kolumner

    def bild(self, skärm):
        data = skärm.bild(self.ruta)
        h = self.ruta[3]
        if data and self.rader:
            bpl = len(data) // h
            delar, förra = [], 0
            for r in self.rader:
                delar.append(data[förra * bpl:r * bpl])
                förra = r + 1
            delar.append(data[förra * bpl:])
            data = b"".join(delar)
        if self.status:
            rad = skärm.bild(self.status)
            bpl = len(rad) // self.status[3]
            bpp = bpl // self.status[2] if self.status[2] else 4
            a, b = self.kolumner.start * bpp, self.kolumner.stop * bpp
            data += b"".join(rad[i:i + a] + rad[i + b:i + bpl] for i in range(0, len(rad), bpl))
        return data


def bilder_under(skärm, ruta, tid, steg):
    """The rectangle's pictures, one each `steg` seconds for `tid` seconds."""
    bilder = []
    slut = time.monotonic() + tid
    while time.monotonic() < slut:
        bilder.append(skärm.bild(ruta))
        time.sleep(steg)
    return bilder


def klockans_kolumner(skärm, ruta, tid=2.2):
    """The columns of the status bar where the clock shows: from a little
    left of what changes each second (hours and minutes) to its end."""
    x, y, w, h = ruta
    bilder = bilder_under(skärm, ruta, tid, 0.1)
    bpl = len(bilder[0]) // h
    bpp = bpl // w
    ändrade = {k for b in bilder[1:] for r in range(h) for k in range(w)
               if b[r * bpl + k * bpp:r * bpl + (k + 1) * bpp] != bilder[0][r * bpl + k * bpp:r * bpl + (k + 1) * bpp]}
    if not ändrade:
        return range(0)
    return range(max(0, min(ändrade) - 60), min(w, max(ändrade) + 10))


def blinkande_rader(skärm, ruta, tid=1.3, marginal=6):
    """The rows of the rectangle that change while nothing happens (a text
    cursor blinking), widened by a margin; empty when none does."""
    x, y, w, h = ruta
    bilder = bilder_under(skärm, ruta, tid, 0.05)
    bpl = len(bilder[0]) // h
    ändrade = {r for r in range(h) for b in bilder[1:] if b[r * bpl:(r + 1) * bpl] != bilder[0][r * bpl:(r + 1) * bpl]}
    if not ändrade:
        return set()
    return set(range(max(0, min(ändrade) - marginal), min(h, max(ändrade) + marginal + 1)))


def vmhwm_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for rad in f:
            if rad.startswith("VmHWM:"):
                return int(rad.split()[1])
    return 0


def stäng(proc):
    if proc.poll() is None:
        proc.kill()
        proc.wait()


# --- Vikanto7 ---------------------------------------------------------------

class Vikanto:
    def __init__(self, program, register, hem):
        self.program, self.register, self.hem = program, register, hem
        self.xvfb, self.display = starta_x()
        self.env = dict(os.environ, HOME=hem, DISPLAY=self.display, XDG_CONFIG_HOME=os.path.join(hem, ".config"),
                        XDG_DATA_HOME=os.path.join(hem, ".local", "share"), XDG_RUNTIME_DIR=os.path.join(hem, "run"))
        self.env.pop("QT_QPA_PLATFORM", None)
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        # A session bus, as every desktop session has: without one, each start
        # would launch a bus of its own, which no user's start does.
        self.dbus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.dbus.stdout.readline().strip()
        self.skärm = Skärm(self.display)
        self.about = self.lista = None  # (rectangle, pixels) of the finished pictures
        self.felbild = None

    def bild(self, fel):
        """Stops the measurement, leaving a picture of the screen when asked for one."""
        if self.felbild:
            subprocess.run(["import", "-window", "root", self.felbild], env=self.env)
        raise RuntimeError(fel)

    def avsluta(self):
        for proc in (self.dbus, self.xvfb):
            proc.terminate()
            proc.wait()

    def starta(self, med_register=True):
        argument = [self.program] + ([self.register] if med_register else [])
        t0 = time.monotonic()
        return subprocess.Popen(argument, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL), t0

    def kalibrera(self):
        """An untimed run: the finished About box and the finished list."""
        proc, _ = self.starta()
        try:
            about = vänta_fönster(self.env, "^Vikanto7$")
            ruta = geometri(self.env, about)
            self.about = (ruta, stilla(self.skärm, ruta))
            xdotool(self.env, "windowfocus", "--sync", about)
            self.skärm.tangent(Return)
            huvud = vänta_fönster(self.env, "^Vikanto7 - ")
            x, y, w, h = geometri(self.env, huvud)
            ruta = (x, y, w, h - 40)  # the status bar shows the clock
            self.lista = (ruta, stilla(self.skärm, ruta))
        finally:
            stäng(proc)

    def varv(self, mapp, export=True):
        """One timed run; the times in ms and the peaks in KiB."""
        ut = {}
        proc, t0 = self.starta()
        try:
            ruta, mål = self.about
            ut["about_ms"] = (vänta_bild(self.skärm, ruta, mål) - t0) * 1000
            about = vänta_fönster(self.env, "^Vikanto7$")
            xdotool(self.env, "windowfocus", "--sync", about)
            ruta, mål = self.lista
            t1 = time.monotonic()
            self.skärm.tangent(Return)
            ut["lista_ms"] = (vänta_bild(self.skärm, ruta, mål) - t1) * 1000
            ut["hwm_register_kib"] = vmhwm_kib(proc.pid)
            if export:
                huvud = vänta_fönster(self.env, "^Vikanto7 - ")
                xdotool(self.env, "windowfocus", "--sync", huvud)
                xdotool(self.env, "key", "ctrl+h")
                dialog = vänta_fönster(self.env, "^Skapa HTMLdokument$")
                xdotool(self.env, "windowfocus", "--sync", dialog)
                # The file name, the folder, the title; then past the three
                # colour samples and the slider to "Skapa dokument".
                xdotool(self.env, "type", "--delay", "5", "sida")
                xdotool(self.env, "key", "Tab")
                xdotool(self.env, "type", "--delay", "5", mapp)
                xdotool(self.env, "key", "Tab", "Tab")
                xdotool(self.env, "type", "--delay", "5", "adressbok")
                xdotool(self.env, "key", "Tab", "Tab", "Tab", "Tab", "Tab")
                for gammal in os.listdir(mapp):
                    os.remove(os.path.join(mapp, gammal))
                time.sleep(0.3)
                t2 = time.monotonic()
                self.skärm.tangent(Mellanslag)
                slut = t2 + 30
                # The page appears whole under its name (whatever case the box gave it).
                while not (sidor := [f for f in os.listdir(mapp) if f.lower() == "sida.html"]):
                    if time.monotonic() > slut:
                        self.bild("the page was not written")
                sida = os.path.join(mapp, sidor[0])
                ut["export_ms"] = (time.monotonic() - t2) * 1000
                vänta_fönster(self.env, "^Vikanto7$")  # the message that the page is done
                ut["hwm_export_kib"] = vmhwm_kib(proc.pid)
                ut["sida_bytes"] = os.path.getsize(sida)
        finally:
            stäng(proc)
        return ut

    def öppna_för_filter(self, storlek):
        """A start with the register, its window at this size in the corner
        and the focus in the filter box; the process and the window's
        rectangles (without and with its status bar)."""
        proc, _ = self.starta()
        about = vänta_fönster(self.env, "^Vikanto7$")
        stilla(self.skärm, geometri(self.env, about))
        xdotool(self.env, "windowfocus", "--sync", about)
        self.skärm.tangent(Return)
        huvud = vänta_fönster(self.env, "^Vikanto7 - ")
        # A window of a good size: more rows of the list to paint.
        xdotool(self.env, "windowsize", "--sync", huvud, str(storlek[0]), str(storlek[1]))
        xdotool(self.env, "windowmove", "--sync", huvud, "0", "0")
        xdotool(self.env, "windowfocus", "--sync", huvud)
        x, y, w, h = geometri(self.env, huvud)
        ruta = (x, y, w, h - 40)
        stilla(self.skärm, ruta)
        return proc, ruta, (x, y + h - 40, w, 40)

    def filtrera(self, ord_, varv, storlek=(1000, 700)):
        """Typing ord_ into the filter box: per letter, the key -> filtered
        list shown times in ms over varv rounds of one run, and the first
        letter's time as the first key after an open, over varv starts."""
        proc, ruta, status = self.öppna_för_filter(storlek)
        try:
            # The status bar counts the records shown ("Poster: 1814 av
            # 32767"), which tells two lists apart whose first rows are the
            # same; its clock is left out.
            kolumner = klockans_kolumner(self.skärm, status)
            xdotool(self.env, "key", "ctrl+l")
            time.sleep(0.3)
            mask = Mask(ruta, blinkande_rader(self.skärm, ruta), status, kolumner)
            if not mask.rader:
                self.bild("no text cursor blinks in the filter box")
            # The first letter after the open, untimed: its finished picture.
            self.skärm.tangent(ord(ord_[0]))
            kall_mål = stilla(self.skärm, mask)

            def tillbaka():
                # Esc empties the box and gives the list the focus, keeping
                # the record chosen; Ctrl+L brings the focus back to the box.
                self.skärm.tangent(Escape)
                time.sleep(0.3)
                xdotool(self.env, "key", "ctrl+l")

            # An untimed round: after it the window is as it is before every
            # timed round (the record the word found stays chosen).
            for tecken in ord_[1:]:
                self.skärm.tangent(ord(tecken))
            stilla(self.skärm, mask)
            tillbaka()
            hela = stilla(self.skärm, mask)
            # The finished picture after each letter, untimed.
            mål = []
            for tecken in ord_:
                self.skärm.tangent(ord(tecken))
                mål.append(stilla(self.skärm, mask))
            if len(set(mål + [hela])) != len(mål) + 1:
                self.bild("a letter of the word did not change the list; take a word that narrows it at each letter")
            tider = [[] for _ in ord_]
            for _ in range(varv):
                tillbaka()
                try:
                    vänta_bild(self.skärm, mask, hela, tidsgräns=5)
                except RuntimeError:
                    self.bild("the emptied filter box did not bring the same list back")
                for i, tecken in enumerate(ord_):
                    time.sleep(0.2)
                    t0 = time.monotonic()
                    self.skärm.tangent(ord(tecken))
                    tider[i].append((vänta_bild(self.skärm, mask, mål[i]) - t0) * 1000)
        finally:
            stäng(proc)
        kall = []
        for _ in range(varv):
            proc, _, _ = self.öppna_för_filter(storlek)
            try:
                xdotool(self.env, "key", "ctrl+l")
                time.sleep(0.3)
                t0 = time.monotonic()
                self.skärm.tangent(ord(ord_[0]))
                try:
                    kall.append((vänta_bild(self.skärm, mask, kall_mål, tidsgräns=10) - t0) * 1000)
                except RuntimeError:
                    self.bild("the first letter after an open did not give the same list as before")
            finally:
                stäng(proc)
        return tider, kall

    def tomt_program_kib(self):
        """VmHWM of the same start with no register: About, Return, the empty window."""
        proc, _ = self.starta(med_register=False)
        try:
            about = vänta_fönster(self.env, "^Vikanto7$")
            stilla(self.skärm, geometri(self.env, about))
            xdotool(self.env, "windowfocus", "--sync", about)
            self.skärm.tangent(Return)
            huvud = vänta_fönster(self.env, "^Vikanto7 - ")
            stilla(self.skärm, geometri(self.env, huvud))
            return vmhwm_kib(proc.pid)
        finally:
            stäng(proc)


class Golvdialog:
    """The floor of exec -> About painted: a bare Qt dialog under the same X
    server, session bus and home, from exec to its finished picture."""

    def __init__(self, program, vikanto):
        self.program, self.v = program, vikanto
        self.mål = None

    def starta(self):
        t0 = time.monotonic()
        return subprocess.Popen([self.program], env=self.v.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL), t0

    def kalibrera(self):
        proc, _ = self.starta()
        try:
            ruta = geometri(self.v.env, vänta_fönster(self.v.env, "^Golvdialog$"))
            self.mål = (ruta, stilla(self.v.skärm, ruta))
        finally:
            stäng(proc)

    def varv(self):
        proc, t0 = self.starta()
        try:
            ruta, mål = self.mål
            return (vänta_bild(self.v.skärm, ruta, mål) - t0) * 1000
        finally:
            stäng(proc)


def minne_import(bench, register):
    """The benchmark program's --minne-import of the register: its figures, as numbers."""
    ut = subprocess.run([bench, "--minne-import", register], capture_output=True, text=True,
                        env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    if ut.returncode != 0:
        raise RuntimeError(f"{bench} --minne-import failed: {ut.stderr.strip()}")
    return {k: float(v) for k, v in (del_.split("=") for del_ in ut.stdout.split())}


# --- abook ------------------------------------------------------------------

def abookfil(register, utfil):
    """The register's records in abook's own file format, in the same order; the
    text that shows when abook has drawn the first record."""
    data = open(register, "rb").read().decode("cp1252")
    rader = data.split("\r\n")
    with open(utfil, "w", encoding="utf-8") as ut:
        ut.write("# abook addressbook file\n\n[format]\nprogram=abook\nversion=0.6.1\n\n")
        for i in range(len(rader) // 17):
            (efternamn, förnamn, smeknamn, telhem, telarb, mobil, fax, email, hemsida, _personnr, adress,
             postnr, ort, land, _box, not1, not2) = [("" if v == "-" else v) for v in rader[i * 17:i * 17 + 17]]
            fält = [("name", (förnamn + " " + efternamn).strip()), ("email", email), ("address", adress),
                    ("city", ort), ("zip", postnr), ("country", land), ("phone", telhem), ("workphone", telarb),
                    ("fax", fax), ("mobile", mobil), ("nick", smeknamn), ("url", hemsida),
                    ("notes", " ".join(v for v in (not1, not2) if v))]
            ut.write(f"[{i}]\n")
            for namn, värde in fält:
                if värde:
                    ut.write(f"{namn}={värde}\n")
            ut.write("\n")
    # abook cuts the name to its column; the first e-mail address stands whole.
    return rader[7]


def abook_start(fil, första, hem):
    """exec -> the first record's e-mail address written to abook's terminal, in ms, and its VmHWM in KiB."""
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(HOME=hem, TERM="xterm", LINES="24", COLUMNS="80", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        os.execvp("abook", ["abook", "--datafile", fil])
    t0 = time.monotonic()
    fcntl_storlek(fd)
    mål, sett, tid = första.encode("utf-8"), b"", None
    slut = t0 + 20
    while time.monotonic() < slut:
        r, _, _ = select.select([fd], [], [], 0.5)
        if r:
            try:
                del_ = os.read(fd, 65536)
            except OSError:
                break
            sett += del_
            if mål in sett:
                tid = (time.monotonic() - t0) * 1000
                break
    time.sleep(0.2)
    hwm = vmhwm_kib(pid)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)
    return tid, hwm


def fcntl_storlek(fd):
    import fcntl
    import struct
    import termios
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))


def abook_html(fil, ut, hem):
    """abook --convert to HTML: the time in ms, its VmHWM in KiB, the page's size."""
    t0 = time.monotonic()
    proc = subprocess.Popen(["abook", "--convert", "--informat", "abook", "--infile", fil, "--outformat", "html",
                             "--outfile", ut], env=dict(os.environ, HOME=hem, LANG="C.UTF-8", LC_ALL="C.UTF-8"),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, användning = os.wait4(proc.pid, 0)
    tid = (time.monotonic() - t0) * 1000
    proc.returncode = os.waitstatus_to_exitcode(status)
    return tid, användning.ru_maxrss, os.path.getsize(ut) if os.path.exists(ut) else 0


# --- the report -------------------------------------------------------------

def median(värden):
    värden = [v for v in värden if v is not None]
    return statistics.median(värden) if värden else float("nan")


def main():
    tolk = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    tolk.add_argument("--poster", type=int, default=32767)
    tolk.add_argument("--varv", type=int, default=5)
    tolk.add_argument("--program", default=os.path.join(ROT, "build", "vikanto7"))
    tolk.add_argument("--bench", default=os.path.join(ROT, "build-bench", "bench", "vikanto_bench"))
    tolk.add_argument("--golv", default=os.path.join(ROT, "build-bench", "bench", "vikanto_golvdialog"),
                      help="the bare Qt dialog whose start is the About box's floor (make bench builds it)")
    tolk.add_argument("--utan-export", action="store_true", help="skip the HTML export")
    tolk.add_argument("--filter", metavar="ORD",
                      help="also time typing ORD into the filter box, letter by letter, --varv rounds"
                           " (each letter must narrow the list)")
    tolk.add_argument("--felbild", help="a PNG of the screen is left here when a run fails")
    tolk.add_argument("--jämför", metavar="PROGRAM",
                      help="another build (an older one, say) whose exec -> About painted and Return -> list shown"
                           " are timed in turn with this one's, each under its own X server and home folder")
    tolk.add_argument("--jämför-bench", metavar="BENCH",
                      help="another build's benchmark program, whose --minne-import runs in turn with this one's")
    a = tolk.parse_args()

    for fil in (a.program, a.bench, a.golv):
        if not os.access(fil, os.X_OK):
            sys.exit(f"mat-start: {fil} is missing (make build, make bench)")

    with tempfile.TemporaryDirectory(prefix="mat-start-") as tmp:
        hem = os.path.join(tmp, "hem")
        os.makedirs(hem)
        register = os.path.join(hem, "bench.rgr")
        subprocess.run([a.bench, "--skriv-register", str(a.poster), register], check=True,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        storlek = os.path.getsize(register)
        mapp = os.path.join(hem, "ut")
        os.makedirs(mapp)

        v = Vikanto(a.program, register, hem)
        v.felbild = a.felbild and os.path.abspath(a.felbild)
        andra, andra_about = None, []
        try:
            if a.jämför:
                # Its own home: a start writes the per-user icon and its cache there.
                hem2 = os.path.join(tmp, "hem2")
                os.makedirs(hem2)
                andra = Vikanto(os.path.abspath(a.jämför), register, hem2)
                andra.kalibrera()
            v.kalibrera()
            golv = Golvdialog(a.golv, v)
            golv.kalibrera()
            golvtider, importminne, andra_importminne = [], [], []
            # abook's runs come in turn with Vikanto7's, so that both see the
            # same load of the machine.
            abook = shutil.which("abook") is not None
            if abook:
                afil = os.path.join(hem, "addressbook")
                första = abookfil(register, afil)
            varv, starter, html = [], [], []
            for _ in range(a.varv):
                varv.append(v.varv(mapp, export=not a.utan_export))
                golvtider.append(golv.varv())
                if andra:
                    andra_about.append(andra.varv(mapp, export=False))
                if abook:
                    starter.append(abook_start(afil, första, hem))
                    html.append(abook_html(afil, os.path.join(hem, "abook.html"), hem))
                importminne.append(minne_import(a.bench, register))
                if a.jämför_bench:
                    andra_importminne.append(minne_import(a.jämför_bench, register))
            tomt = median([v.tomt_program_kib() for _ in range(3)])
            filtertider = v.filtrera(a.filter, a.varv) if a.filter else None
        finally:
            v.avsluta()
            if andra:
                andra.avsluta()

        def m(nyckel):
            return median([r.get(nyckel) for r in varv])

        print(f"Vikanto7, {a.poster} records ({storlek / 1e6:.2f} MB), median of {a.varv} runs:")
        print(f"  exec -> About painted          {m('about_ms'):8.1f} ms"
              f"  ({m('about_ms') / median(golvtider):.2f} x the floor; goal at most 1.15)")
        print(f"  floor: a bare Qt dialog        {median(golvtider):8.1f} ms  (exec -> painted, in turn with these)")
        print(f"  Return -> list shown           {m('lista_ms'):8.1f} ms")
        if not a.utan_export:
            print(f"  HTML export, click -> done     {m('export_ms'):8.1f} ms  ({m('sida_bytes') / 1e6:.1f} MB page)")
        print(f"  VmHWM, empty program           {tomt / 1024:8.1f} MiB")
        print(f"  VmHWM, register open           {m('hwm_register_kib') / 1024:8.1f} MiB"
              f"  (adds {(m('hwm_register_kib') - tomt) / 1024:.1f} MiB,"
              f" {(m('hwm_register_kib') - tomt) * 1024 / storlek:.2f} x the file)")
        if not a.utan_export:
            print(f"  VmHWM, after the export        {m('hwm_export_kib') / 1024:8.1f} MiB"
                  f"  (the export adds {(m('hwm_export_kib') - m('hwm_register_kib')) / 1024:.1f} MiB)")
        for namn, mätt in (("this build", importminne), (a.jämför_bench, andra_importminne)):
            if not mätt:
                continue
            def im(nyckel):
                return median([r[nyckel] for r in mätt])
            print(f"  \"Importera alla\" into an empty register, window closed, undo, redo ({namn}, {len(mätt)} runs):")
            print(f"    peak above the empty program   {im('topp_kib') / 1024:8.1f} MiB"
                  f"  ({im('topp_kib') * 1024 / storlek:.2f} x the file; goal at most 6)")
            for nyckel, text in (("efter_import_kib", "held after the import"), ("efter_angra_kib", "held after the undo"),
                                 ("efter_gorom_kib", "held after the redo")):
                print(f"    {text:30} {im(nyckel) / 1024:8.1f} MiB  ({im(nyckel) * 1024 / storlek:.2f} x the file)")
            print(f"    the history's own bytes        {im('historik_b') / 1048576:8.1f} MiB"
                  f"  ({im('historik_b') / storlek:.2f} x the file)")
        if filtertider:
            tider, kall = filtertider
            print(f"  filter box, key -> list shown, median of {a.varv} rounds (window 1000x700):")
            print(f"    [{a.filter[0]}], first key after the open".ljust(33) + f"{median(kall):8.1f} ms"
                  f"  (max {max(kall):.1f}; {a.varv} starts)")
            for i, t in enumerate(tider):
                print(f"    {a.filter[:i]}[{a.filter[i]}]".ljust(33) + f"{median(t):8.1f} ms  (max {max(t):.1f})")
        if andra:
            print(f"{a.jämför}, in turn with these runs:")
            for nyckel, namn in (("about_ms", "exec -> About painted"), ("lista_ms", "Return -> list shown")):
                den = median([r[nyckel] for r in andra_about])
                golvkvot = f", {den / median(golvtider):.2f} x the floor" if nyckel == "about_ms" else ""
                print(f"  {namn:30} {den:8.1f} ms  (this one / that one {m(nyckel) / den:.2f}{golvkvot})")
        print("  floor runs: " + ", ".join(f"{t:.1f}" for t in golvtider))
        print("  runs: " + "; ".join(
            ", ".join(f"{k}={r[k]:.1f}" for k in ("about_ms", "lista_ms", "export_ms") if k in r) for r in varv))

        if abook:
            print(f"abook, the same contacts, median of {a.varv} runs in turn with those above:")
            print(f"  exec -> first record drawn     {median([s[0] for s in starter]):8.1f} ms,"
                  f" VmHWM {median([s[1] for s in starter]) / 1024:.1f} MiB")
            print(f"  --convert html                 {median([h[0] for h in html]):8.1f} ms"
                  f"  ({html[0][2] / 1e6:.1f} MB page), VmHWM {median([h[1] for h in html]) / 1024:.1f} MiB")
            print("Ratios in this run:")
            print(f"  Return -> list shown / abook's first record   {m('lista_ms') / median([s[0] for s in starter]):6.2f}")
            if not a.utan_export:
                print(f"  HTML export / abook --convert html            "
                      f"{m('export_ms') / median([h[0] for h in html]):6.2f}")
        else:
            print("abook is not installed (bash scripts/install-deps.sh --bench): no comparison")


if __name__ == "__main__":
    main()
