#!/usr/bin/env python3
"""Writes the hand-made seed files of the fuzz corpora.

Each seed is small and shows one shape a reader must survive; the names say
which. The faults once found in the readers each have a seed here (those of
file opening, names and exit statuses are bytes-independent and are tested
in tests/cli instead). bench/fuzz.sh adds the finds of real sessions beside
these. Run it again after changing a seed; it only writes files.

usage: fuzz/corpus/make_seeds.py
"""
import pathlib
import shutil
import struct

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent


def vlq(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.insert(0, 0x80 | (v & 0x7F))
        v >>= 7
    return bytes(out)


def header(fmt, tracks, div=b"\x00\x60", length=6, extra=b""):
    return b"MThd" + struct.pack(">IHH", length, fmt, tracks) + div + extra


def track(events):
    return b"MTrk" + struct.pack(">I", len(events)) + events


def meta(delta, kind, data):
    return vlq(delta) + bytes([0xFF, kind]) + vlq(len(data)) + data


def eot(delta=0):
    return meta(delta, 0x2F, b"")


def note(start, ticks, key=0x3C):
    return vlq(start) + bytes([0x90, key, 0x64]) + vlq(ticks) + bytes([0x80, key, 0x40])


def tempo(delta, us):
    return meta(delta, 0x51, us.to_bytes(3, "big"))


SONG = header(1, 2) + track(tempo(0, 500000) + meta(0, 0x03, b"Arrangement") + eot()) \
    + track(note(0, 96) + note(0, 192, 0x40) + eot())

MIDI = {
    "song-format1.mid": SONG,
    # Fault: the play length wrapped past 64 bits (division 1, tempo FFFFFFh).
    "fault1-tempo-overflow.mid": header(0, 1, b"\x00\x01") + track(tempo(0, 0xFFFFFF) + vlq(1 << 40) + b"\x90\x3C\x00" + eot()),
    # Just inside 64 bits of microseconds: a huge but exact length.
    "fault1-tempo-just-fits.mid": header(1, 2, b"\x00\x01") + track(tempo(0, 0xFFFFFF) + eot())
    + track(vlq(1 << 38) + b"\x90\x3C\x00" + eot(1 << 30)),
    # Fault: messages that misled.
    "fault6-empty.mid": b"",
    "fault6-ends-inside-header.mid": b"MThd\x00\x00\x00\x06\x00",
    "fault6-tag-only.mid": b"MThd",
    "fault6-rmid.mid": b"RIFF" + struct.pack("<I", 4 + 8 + len(SONG)) + b"RMIDdata" + struct.pack("<I", len(SONG)) + SONG,
    # A longer header chunk is honoured by the play length.
    "header-length-8.mid": header(0, 1, length=8, extra=b"\xAA\xBB") + track(note(0, 96) + eot()),
    "header-length-past-end.mid": header(0, 1, length=0x7FFFFFFF) + track(eot()),
    # Chunks of unknown types are stepped over, unless they run past the end.
    "unknown-chunks-around-tracks.mid": header(1, 2, length=10, extra=b"\x00\x00\x00\x00") + b"Junk\x00\x00\x00\x03abc"
    + track(tempo(0, 500000) + eot()) + b"XFIL\x00\x00\x00\x00" + track(note(0, 96) + eot()) + b"Junk\x00\x00\x01\x00ab",
    "unknown-chunk-cut-off.mid": header(0, 1) + b"Junk\x00\x00\x10\x00" + track(note(0, 96) + eot()),
    # Shapes of the grammar and of the scan.
    "running-status-across-tracks.mid": header(1, 2) + track(bytes([0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x3C, 0x00]))
    + track(bytes([0x00, 0x3E, 0x64, 0x87, 0x40, 0x3E, 0x00]) + eot()),
    # Data bytes after a meta event: whether a meta status becomes the
    # running status decides how they read.
    "running-status-after-meta.mid": header(0, 1, b"\x01\xE0") + track(
        bytes([0x00, 0x90, 0x3C, 0x64]) + meta(0, 0x01, b"") + bytes([0x00, 0x3C, 0x64, 0x83, 0x60, 0x3C, 0x00]) + eot()),
    "sysex-and-escapes.mid": header(0, 1) + track(vlq(0) + b"\xF0\x05\x7E\x7F\x09\x01\xF7" + vlq(10) + b"\xF7\x02\x01\x02" + note(0, 96) + eot()),
    "ff-inside-delta.mid": header(0, 1) + track(b"\xFF\x7F\x90\x3C\x64" + meta(0, 0x01, b"text") + eot()),
    "truncated-track.mid": header(0, 1) + b"MTrk\x00\x00\x10\x00" + note(0, 96),
    "missing-tracks.mid": header(1, 5) + track(eot()),
    "bad-track-tag.mid": header(1, 2) + track(eot()) + b"XTrk\x00\x00\x00\x00",
    "smpte-2997.mid": header(0, 1, b"\xE3\x04") + track(note(0, 1200) + eot()),
    "zero-division.mid": header(0, 1, b"\x00\x00") + track(note(0, 96) + eot()),
    "format2.mid": header(2, 1) + track(note(0, 96) + eot()),
    "format3.mid": header(3, 1) + track(eot()),
    "five-byte-vlq.mid": header(0, 1) + track(b"\x8F\xFF\xFF\xFF\x7F\x90\x3C\x64" + eot()),
    "tempo-zero.mid": header(0, 1) + track(tempo(0, 0) + note(0, 96) + eot()),
    "every-meta.mid": header(1, 2) + track(
        meta(0, 0x00, b"\x00\x01") + meta(0, 0x02, b"(c) Acme Music") + meta(0, 0x03, b"Song")
        + meta(0, 0x04, b"Piano") + meta(0, 0x05, b"Hel") + meta(0, 0x05, b"lo\r") + meta(0, 0x05, b"\n")
        + meta(0, 0x06, b"Verse") + meta(0, 0x07, b"Cue") + meta(0, 0x20, b"\x09") + meta(0, 0x21, b"\x00")
        + tempo(0, 400000) + meta(0, 0x54, b"\x60\x01\x02\x03\x04") + meta(0, 0x58, b"\x06\x03\x18\x08")
        + meta(0, 0x59, b"\x00\x00") + meta(0, 0x7F, b"\x00\x01") + eot())
    + track(meta(0, 0x03, b"Track") + meta(0, 0x20, b"") + meta(0, 0x54, b"\x01") + meta(0, 0x58, b"") + eot()),
    "karaoke.kar": header(1, 2) + track(
        meta(0, 0x01, b"@KMIDI KARAOKE FILE") + meta(0, 0x01, b"@V0100") + meta(0, 0x01, b"@TSong title")
        + meta(0, 0x01, b"@LENGL") + eot())
    + track(meta(0, 0x01, b"\\Hel") + meta(10, 0x01, b"lo") + meta(10, 0x01, b"/world") + eot()),
    "lyric-line-feeds.mid": header(0, 1) + track(meta(0, 0x05, b"\n" * 40 + b"\r\x0b\x0c") + eot()),
}

RTF = {
    "plain.rtf": rb"{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl;\red255\green0\blue0;}"
                 rb"\f0\fs24 Hello \b bold\b0 , \i italic\i0 , \cf1 red\cf0\par"
                 rb"\pard\qc\li720\fi-360 centred \tab tab \line break\par}",
    "escapes.rtf": rb"{\rtf1{\*\generator x;}\'e9\'fc \u8364? \uc2\u8364xx \emdash\bullet\lquote\rquote"
                   rb"{\pict\pngblip 0000}{\info{\title T}}\bin4 \x00\x01\x02\x03 after\par}",
    "tables.rtf": rb"{\rtf1\trowd\cellx1000\cellx2000 a\cell b\cell\row\super x\nosupersub\sub y\par}",
    "unbalanced.rtf": rb"{\rtf1{{{{\b deep\par",
    "cut-control-word.rtf": rb"{\rtf1 text\fs",
    "not-rtf.rtf": b"just text, no braces \\ at all",
    "huge-parameters.rtf": rb"{\rtf1\fs99999999999\li-2147483649\uc99999\u99999999 x\cf4294967296 y\par}",
}

# Files the repair tool must mend, one fault each; the other tools refuse
# them with a reason.
DAMAGED = {
    "junk-before-header.mid": b"garbage!" + SONG,
    "junk-between-chunks.mid": header(1, 2) + track(tempo(0, 500000) + eot()) + b"\x00\x01junk" + track(note(0, 96) + eot()),
    "wrong-chunk-length.mid": header(0, 1) + b"MTrk\x00\x00\x00\x02" + note(0, 96) + eot(),
    "missing-eot.mid": header(0, 1) + track(note(0, 96)),
    "no-header.mid": track(note(0, 96) + eot()),
    "data-before-status.mid": header(0, 1) + track(b"\x00\x3C\x64" + note(0, 96) + eot()),
    "broken-message.mid": header(0, 1) + track(b"\x00\x90\x3C\x80\x3C\x40" + note(0, 96) + eot()),
    "stray-system-bytes.mid": header(0, 1) + track(b"\x00\xF8" + note(0, 96) + eot()),
    "format0-two-tracks.mid": header(0, 2) + track(tempo(0, 500000) + eot()) + track(note(10, 96) + eot()),
    "other-chunk.mid": header(1, 1) + track(note(0, 96) + eot()) + b"XFIH\x00\x00\x00\x02ab",
    "silence-around.mid": header(1, 2) + track(tempo(0, 500000) + eot(2000))
    + track(bytes([0x00, 0xC0, 0x05]) + note(480, 96) + note(0, 96, 0x40) + eot(960)),
}

# Songs with lyrics in both conventions, with the breaks between lines and
# pages and the karaoke fields.
LYRICS = {
    "soft-karaoke-pages.kar": header(1, 3) + track(tempo(0, 600000) + meta(0, 0x03, b"Song name") + eot())
    + track(meta(0, 0x01, b"@KMIDI KARAOKE FILE") + meta(0, 0x01, b"@LENGL") + meta(0, 0x01, b"@TTitle")
            + meta(0, 0x01, b"@TSinger") + meta(0, 0x01, b"@Iinfo") + meta(96, 0x01, b"\\One ")
            + meta(48, 0x01, b"two") + meta(48, 0x01, b"/three") + meta(96, 0x01, b"\\four") + eot(96))
    + track(note(0, 480) + eot()),
    "lyric-events.mid": header(0, 1) + track(
        meta(0, 0x05, b"Hel") + meta(24, 0x05, b"lo\r") + meta(24, 0x05, b"world\n") + meta(24, 0x05, b"\n")
        + meta(24, 0x05, b"page two\r\n") + meta(0, 0x05, b"") + note(0, 96) + eot()),
    "lyrics-in-two-tracks.mid": header(1, 2) + track(meta(0, 0x05, b"a") + meta(10, 0x05, b"b") + eot())
    + track(meta(0, 0x05, b"x") + meta(5, 0x05, b"y") + meta(5, 0x05, b"z") + eot()),
    "karaoke-marks-only.kar": header(0, 1) + track(
        meta(0, 0x01, b"@KMIDI KARAOKE FILE") + meta(0, 0x01, b"\\") + meta(0, 0x01, b"/") + meta(0, 0x01, b"@T")
        + eot()),
}

# Texts as MIDI files carry them, in several code pages, and names of
# code pages as the batch tool takes them.
TEXTS = {
    "ascii.txt": b"Hello, world \\ and /",
    "cp1252.txt": b"Caf\xe9 \x80 \x81\x8d\x8f\x90\x9d \xff",
    "utf8.txt": "Привет, мир — 日本語".encode("utf-8"),
    "utf8-broken.txt": b"caf\xc3 \xe2\x82 \xf0\x9f\x98 \xed\xa0\x80 \xc0\xaf \xf4\x90\x80\x80",
    "shift-jis.txt": "カラオケの歌".encode("shift_jis") + b"\x81\x7f\xa0\xfd\x82",
    "gbk.txt": "卡拉OK".encode("gbk") + b"\x81",
    "euc-kr.txt": "노래방".encode("euc-kr") + b"\xc8",
    "cp1255.txt": "שלום".encode("cp1255") + b"\xca\xff",
    "name-auto.txt": b"auto",
    "name-cp1251.txt": b"cp1251",
    "name-windows.txt": b"WINDOWS-1257",
    "name-number.txt": b"932",
    "nul-bytes.txt": b"a\x00b\x00\x00",
}

SETTINGS = {
    "defaults-like.ini": b"[Main]\r\nDir = /home/user/midi\r\nInfoLock = 1 \r\nPlayerDisplayMode = R\r\n"
                         b"WindowPositionX = 120 \r\nWindowSplit = 1200 \r\nViewerFont = Arial\r\n"
                         b"ViewerBackColor = -2147483643 \r\n[Preferences]\r\nDirBold = True\r\n"
                         b"ColorDirF = 8454016 \r\n[Info]\r\nHeader = 1 \r\n[Index]\r\nDateFormat = MM/dd/yy\r\n"
                         b"PrefixData =_\r\nIndexExtension =lst\r\n[Tools]\r\nType0Copy = False\r\nType0Expand = Tp0\r\n",
    "odd-lines.ini": b"; comment\r\n[ main ]\r\n  dir=/tmp  \r\nINFOLOCK=2\r\n[Main\r\nAutoPlay = 1\r\n",
    "bad-values.ini": b"[Main]\r\nWindowPositionX = 1e40\r\nWindowSplit = 99999999999\r\n[Preferences]\r\nDirBold = maybe\r\n",
    "cp1252-texts.ini": b"[Main]\r\nViewerFont = Caf\xe9 \x80\x81\x8d\r\n[Index]\r\nStandardFileData =ind\xe9x\r\n",
    "lf-only.ini": b"[Info]\nTempo = 1\nText = 0\n",
}


def packed_places(places, layout=1):
    """A folder's packed places, as the catalogue stores them: [(name, id, size, mtime, inode, inode_known)]."""
    names, records = b"", b""
    for name, *numbers in places:
        records += struct.pack("<IIqQqQB", len(names), len(name), *numbers)
        names += name
    return bytes([layout]) + struct.pack("<I", len(places)) + records + names


PLACES = {
    "three-names.bin": packed_places([(b"a.mid", 1, 10, 1700000000, 5, 1), (b"b\xff.kar", 2, 20, 1700000001, 6, 1),
                                      (b"\xe9t\xe9.mid", 3, 30, -1, 0, 0)]),
    "no-places.bin": packed_places([]),
    "names-out-of-order.bin": packed_places([(b"b.mid", 1, 1, 1, 1, 1), (b"a.mid", 2, 2, 2, 2, 1)]),
    "same-name-twice.bin": packed_places([(b"a.mid", 1, 1, 1, 1, 1), (b"a.mid", 2, 2, 2, 2, 1)]),
    "other-layout.bin": packed_places([(b"a.mid", 1, 1, 1, 1, 1)], layout=2),
}


def write(target, files):
    folder = HERE / target
    folder.mkdir(exist_ok=True)
    for name, data in files.items():
        (folder / name).write_bytes(data)


def main():
    samples = [ROOT / "tests" / "data" / n for n in ("01-StartWithMiddleC.mid", "04-FrereJacques.mid")]
    real = {p.name: p.read_bytes() for p in samples}
    for target in ("smf_reader", "play_length", "summary"):
        write(target, {**MIDI, **real})
    song = {k: MIDI[k] for k in ("song-format1.mid", "every-meta.mid", "karaoke.kar", "fault1-tempo-overflow.mid",
                                 "fault6-empty.mid", "fault6-ends-inside-header.mid", "fault6-rmid.mid",
                                 "header-length-8.mid", "unknown-chunks-around-tracks.mid", "unknown-chunk-cut-off.mid",
                                 "running-status-after-meta.mid", "sysex-and-escapes.mid",
                                 "truncated-track.mid", "smpte-2997.mid")}
    write("listing", {**song, **{k: MIDI[k] for k in ("ff-inside-delta.mid", "five-byte-vlq.mid",
                                                       "bad-track-tag.mid", "format3.mid")}, **real})
    write("index_line", {**song, **{k: MIDI[k] for k in ("fault1-tempo-just-fits.mid", "zero-division.mid",
                                                          "missing-tracks.mid")}})
    write("track_split", {**song, **{k: MIDI[k] for k in ("missing-tracks.mid", "bad-track-tag.mid",
                                                           "running-status-across-tracks.mid")},
                          "04-FrereJacques.mid": real["04-FrereJacques.mid"]})
    write("kv_tools", {**song, **DAMAGED, **{k: MIDI[k] for k in ("format2.mid", "zero-division.mid",
                                                                   "running-status-across-tracks.mid")},
                       "01-StartWithMiddleC.mid": real["01-StartWithMiddleC.mid"]})
    kar = ROOT / "tests" / "data" / "city-light-made.kar"
    write("lyrics", {**{k: MIDI[k] for k in ("karaoke.kar", "lyric-line-feeds.mid", "every-meta.mid",
                                              "fault1-tempo-just-fits.mid", "fault6-empty.mid")},
                     **LYRICS, kar.name: kar.read_bytes()})
    write("text_codec", TEXTS)
    write("rtf_reader", {**RTF, "version.rtf": (ROOT / "data" / "CVT version.rtf").read_bytes()})
    write("settings", SETTINGS)
    write("places_copy", PLACES)


if __name__ == "__main__":
    main()
