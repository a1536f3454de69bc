// Which parts of a file the information scan reports: the thirteen check
// boxes of the info settings window, with their designed defaults. The
// settings store keeps them and the scanner (smf/infoScan.h) reads them, so
// the plain values live here, below both.
#pragma once

struct InfoFilters {
    bool header = false;         // chkInfHeader
    bool copyright = true;       // chkInfCopy
    bool smpte = false;          // chkInfSMPTE
    bool timeSig = false;        // chkInfTimeSig
    bool tempo = false;          // chkInfTempo
    bool text = true;            // chkInfText
    bool tracks = true;          // chkInfTrack
    bool instruments = true;     // chkInfInstr
    bool lyrics = true;          // chkInfLyric
    bool markers = true;         // chkInfMarker
    bool cuePoints = false;      // chkInfCue
    bool channelPrefix = false;  // chkInfPrefix
    bool copyrightAlert = true;  // chkInfCopyAlert

    static constexpr InfoFilters allOn()
    {
        return InfoFilters{true, true, true, true, true, true, true, true, true, true, true, true, true};
    }
    static constexpr InfoFilters allOff()
    {
        return InfoFilters{false, false, false, false, false, false, false,
                           false, false, false, false, false, false};
    }
};
