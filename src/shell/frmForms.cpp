/*
 * Holds the single window registry and creates the please-wait window lazily.
 */
#include "shell/frmForms.h"

#include "shell/frmAction.h"

Forms& forms()
{
    static Forms registry;
    return registry;
}

FrmAction* formAction()
{
    Forms& f = forms();
    if (!f.action)
        f.action = new FrmAction;
    return f.action;
}
