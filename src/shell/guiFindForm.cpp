#include "shell/guiFindForm.h"

#include "index/frmIndexSettings.h"
#include "shell/frmForms.h"
#include "shell/frmInfSettings.h"
#include "shell/frmMain.h"
#include "shell/frmPreferences.h"
#include "viewer/frmTxtView.h"

#include <QApplication>

namespace findform {

namespace {
// The registry's entry for the windows this part of the program uses.
QWidget* registered(const QString& name)
{
    const Forms& f = forms();
    if (name == QLatin1String("frmMain"))
        return f.main;
    if (name == QLatin1String("frmIndexSettings"))
        return f.indexSettings;
    if (name == QLatin1String("frmInfSettings"))
        return f.infSettings;
    if (name == QLatin1String("frmPreferences"))
        return f.preferences;
    if (name == QLatin1String("frmTxtView"))
        return f.txtView;
    return nullptr;
}
} // namespace

QWidget* window(const QString& objectName)
{
    if (QWidget* w = registered(objectName))
        return w;
    // Not registered (yet): any live window of that name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName)
            return w;
    return nullptr;
}

} // namespace findform
