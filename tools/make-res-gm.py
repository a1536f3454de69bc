#!/usr/bin/env python3
"""Writes data/res-gm.mid: the file the GM reset button plays.

A format 0 Standard MIDI File, 96 ticks per quarter note, with one track
holding a General MIDI System On message (F0 7E 7F 09 01 F7) at time 0
and the End of Track. 34 bytes; tests/player/test_resGm.cpp checks them.
"""
import pathlib
import struct

track = bytes([0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,   # GM System On
               0x00, 0xFF, 0x2F, 0x00])                          # End of Track
data = (b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96)
        + b"MTrk" + struct.pack(">I", len(track)) + track)

out = pathlib.Path(__file__).resolve().parent.parent / "data" / "res-gm.mid"
out.write_bytes(data)
print(f"{out}: {len(data)} bytes")
