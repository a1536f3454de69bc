// The whole program on a private program folder, with the browser showing
// a folder "songs" inside it: for tests that drive the main window's
// commands on real files. The player stays silent and nothing plays or is
// scanned on selection.
#pragma once

#include "shell/frmMain.h"
#include "widgets/guiBrowser.h"
#include "shell/guiStartProgram.h"
#include "support/guiTestSupport.h"
#include "support/testSupport.h"

#include <QCheckBox>
#include <QDir>

#include <string_view>

namespace testsupport {

class SongsProgram {
public:
    SongsProgram()
    {
        qputenv("CORVATUNE_AUDIO_DRIVER", "none");
        QDir(home.path()).mkdir(QStringLiteral("songs"));
        testProgramStart();
        child<QCheckBox>(main(), "chkMoreInfo")->setChecked(false);
        child<QCheckBox>(main(), "chkAutoPlay")->setChecked(false);
        child<DirListBox>(main(), "Dir1")->setPath(songs());
    }
    ~SongsProgram()
    {
        testProgramStop();
        qunsetenv("CORVATUNE_AUDIO_DRIVER");
    }
    SongsProgram(const SongsProgram&) = delete;
    SongsProgram& operator=(const SongsProgram&) = delete;

    FrmMain* main() const { return forms().main; }
    FileListBox* File1() const { return child<FileListBox>(main(), "File1"); }
    QString songs() const { return home.file(QStringLiteral("songs")); }
    QString song(const QString& name) const { return songs() + QLatin1Char('/') + name; }

    // Writes a song into the folder and shows it in the file list.
    bool add(const QString& name, std::string_view bytes)
    {
        if (!writeFile(song(name), bytes))
            return false;
        File1()->refresh();
        return true;
    }
    // Selects a file of the list as a click does; false when it is not listed.
    bool select(const QString& name)
    {
        FileListBox* files = File1();
        for (int i = 0; i < files->count(); ++i)
            if (files->item(i)->text() == name) {
                files->setListIndex(i);
                return true;
            }
        return false;
    }
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < File1()->count(); ++i)
            names << File1()->item(i)->text();
        return names;
    }

    TempHome home;
};

} // namespace testsupport
