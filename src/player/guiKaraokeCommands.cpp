/*
 * The menu action and the button both lead to menKaraoke_Click, which brings forward the window
 * given by setWindow.
 */
#include "player/guiKaraokeCommands.h"

#include <QAction>
#include <QPushButton>

KaraokeCommands::KaraokeCommands(const Controls& controls, QObject* parent)
    : QObject(parent)
{
    connect(controls.menKaraoke, &QAction::triggered, this, &KaraokeCommands::menKaraoke_Click);
    connect(controls.cmdKaraoke, &QPushButton::clicked, this, &KaraokeCommands::menKaraoke_Click);
}

void KaraokeCommands::menKaraoke_Click()
{
    // QPointer is null before setWindow and after the window is destroyed; clicks then do nothing.
    if (!m_window)
        return;
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
