// Separation of a multi-track MIDI file into one file per track. Each file
// holds the source's first track (the conductor track with tempo and
// signatures) and one further track, copied byte for byte:
//
//   "MThd" 00 00 00 06  00 01  00 02  <the source's two division bytes>
//   <chunk 1 as in the source>  <chunk n as in the source>  0D 0A
//
// and is named base + "-" + expansion + number [+ "-" + track name] + ".mid"
// beside the source, where the number counts the tracks after the first,
// padded to two digits for 10 to 99 tracks and to three from 100 on.
#pragma once

#include "common/progress.h"
#include "common/replaceChoice.h"

#include <QString>
#include <QStringList>

#include <string>

namespace convert {

struct TrackSplit {
    std::string pane;      // messages for the information pane (Windows-1252, CR LF); empty when all went well
    QStringList written;   // the files written, in track order
    QString failure;       // why nothing (or not everything) was written; empty on success
};

// Writes the track files of `source`; `expansion` is the track separation's
// name expansion. Nothing is written unless every announced chunk could be
// read. A track file whose name is taken is asked about (`ask`) before
// anything is written; a Cancel, or no `ask`, writes nothing.
TrackSplit separateTracks(const QString& source, const QString& expansion, Progress& progress,
                          const AskReplace& ask = {});

} // namespace convert
