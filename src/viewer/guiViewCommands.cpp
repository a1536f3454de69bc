/*
 * Wires the main window's menu actions to methods of the text viewer. Each action goes through
 * on(), whose handler looks at m_viewer each time it fires, so actions triggered before setViewer
 * do nothing and actions triggered after it reach the viewer. "Delete error log" removes the log
 * file and then shows the log view again.
 */
#include "viewer/guiViewCommands.h"

#include "common/fileSystem.h"
#include "common/programFolder.h"
#include "convert/plugInRunner.h"
#include "viewer/frmTxtView.h"

#include <QAction>

template <class Open>
void ViewCommands::on(QAction* action, Open open)
{
    // open is captured by value, so each connection keeps its own copy of the lambda.
    connect(action, &QAction::triggered, this, [this, open] {
        if (m_viewer)
            open(*m_viewer);
    });
}

ViewCommands::ViewCommands(const Menu& menu, QObject* parent)
    : QObject(parent)
{
    on(menu.menIndexView, [](FrmTxtView& v) { v.viewAnyFile(); });
    on(menu.menMainIndexView, [](FrmTxtView& v) { v.viewMainIndex(); });
    on(menu.menMidiTextView, [](FrmTxtView& v) { v.viewMidiText(); });
    on(menu.menErrorView, [](FrmTxtView& v) { v.viewErrorLog(); });
    on(menu.menCopyrightSignatures, [](FrmTxtView& v) { v.viewCopyright(); });
    on(menu.menAboutHelp, [](FrmTxtView& v) { v.viewHelp(); });
    on(menu.menAboutDevelopment, [](FrmTxtView& v) { v.viewDevelopment(); });
    connect(menu.menErrorClear, &QAction::triggered, this, &ViewCommands::menErrorClear_Click);

    // "About KV PlugIns": each conversion tool's own document.
    for (size_t i = 1; i < menu.menAboutKVP.size(); ++i) {
        // Index 0 of menAboutKVP is never connected; the loop starts at 1, matching the "indexes 1
        // to 4" of the header. The index is captured by value for each action.
        const int index = int(i);
        on(menu.menAboutKVP[i], [index](FrmTxtView& v) {
            v.viewToolDocument(documentFile(convert::plugInDocumentName(index)), convert::plugInDocumentCaption(index));
        });
    }
}

void ViewCommands::menErrorClear_Click()
{
    // The result of removeFile is not checked, and the viewer is refreshed either way, so it shows
    // whatever log remains.
    fsys::removeFile(programFile(QStringLiteral("CVT Errors.txt")));
    if (m_viewer)
        m_viewer->viewErrorLog();
}
