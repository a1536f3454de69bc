// The main window's commands that open the text viewer, the preferences and
// the error log.
#include "shell/frmMain.h"

#include "shell/frmPreferences.h"
#include "common/programFolder.h"
#include "viewer/frmTxtView.h"
#include "shell/guiFindForm.h"

#include <QFile>

namespace {

// The window of that name; created (hidden, owned by the main window) when
// start-up has not created it, so the commands work in every set-up.
template <typename Form>
Form* formOf(FrmMain* main, const char* name)
{
    if (auto* form = qobject_cast<Form*>(findform::window(QLatin1String(name))))
        return form;
    return new Form(main);
}

} // namespace

void FrmMain::connectViewHandlers()
{
    auto viewer = [this] { return formOf<FrmTxtView>(this, "frmTxtView"); };
    auto on = [this](QAction* action, auto handler) {
        if (action)
            connect(action, &QAction::triggered, this, handler);
    };

    on(menIndexView, [viewer] { viewer()->viewAnyFile(); });
    on(menMainIndexView, [viewer] { viewer()->viewMainIndex(); });
    on(menMidiTextView, [viewer] { viewer()->viewMidiText(); });
    on(menErrorView, [viewer] { viewer()->viewErrorLog(); });
    on(menCopyrightSignatures, [viewer] { viewer()->viewCopyright(); });
    on(menAboutHelp, [viewer] { viewer()->viewHelp(); });
    on(menAboutDevelopment, [viewer] { viewer()->viewDevelopment(); });

    // "Delete error log": no question, and a log that cannot be deleted (or
    // does not exist) is no error; the viewer then shows what is left.
    on(menErrorClear, [viewer] {
        QFile::remove(programFile(QStringLiteral("CVT Errors.txt")));
        viewer()->viewErrorLog();
    });

    // "About KV PlugIns": each conversion tool's own document.
    const char* toolDocs[] = {nullptr, "DORU0ZI1.DOC", "DERO1ZE0.DOC", "ZARUVOZ.DOC", "DEDURARA.DOC"};
    for (size_t i = 1; i < menAboutKVP.size() && i < std::size(toolDocs); ++i) {
        const QString doc = QLatin1String(toolDocs[i]);
        on(menAboutKVP[i], [viewer, doc] {
            viewer()->viewToolDocument(programFile(doc), QStringLiteral("About Kesto Varns' MIDI Tools: ") + doc);
        });
    }

    on(menProgramPreferences, [this] {
        FrmPreferences* prefs = formOf<FrmPreferences>(this, "frmPreferences");
        prefs->show();
        prefs->raise();
        prefs->activateWindow();
    });
}
